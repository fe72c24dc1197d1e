// The languages the request layer's describers speak.
#pragma once

namespace velmora::request {

enum class Language { English, Russian };

}  // namespace velmora::request
