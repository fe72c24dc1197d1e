#include "describe_error.h"

namespace velmora::request {

std::string DescribeError(const Error& error, Language language) {
  // The framework's texts have one form for now, in either language.
  (void)language;
  return Describe(error);
}

}  // namespace velmora::request
