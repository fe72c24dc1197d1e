// Refusals and warnings as text for a person, one describer per language. The English texts are
// velmora-render's messages; the Russian ones are the window's words where it has them.
#pragma once

#include <string>

#include "request/language.h"
#include "request/outcome.h"

namespace velmora::request {

// One line, beginning with the file it is about.
std::string Describe(const Refusal& refusal, Language language);
std::string Describe(const Warning& warning, Language language);

}  // namespace velmora::request
