// What the framework's box says for an error that ends an event handler: the framework's own
// text for its cause, whatever detail the error carries.
#pragma once

#include <string>

#include "platform/errors.h"

namespace velmora {

std::string FrameworkText(const Error& error);

}  // namespace velmora
