// A framework error as text in a language: the one place the request layer's describers turn an
// Error into words. One line: the file, what the error met and where, and the framework's own
// text for the cause (the window shows that text alone). English is velmora-render's.
#pragma once

#include <string>

#include "platform/errors.h"
#include "request/language.h"

namespace velmora::request {

std::string DescribeError(const Error& error, Language language);

}  // namespace velmora::request
