// A framework error as text in a language: the one place the request layer's describers turn
// an Error into words.
#pragma once

#include <string>

#include "platform/errors.h"
#include "request/language.h"

namespace velmora::request {

std::string DescribeError(const Error& error, Language language);

}  // namespace velmora::request
