// The window's own messages that the page shows too (Windows-1251 texts as UTF-8).
#pragma once

namespace velmora::request {

// A file that is read as no level.
inline constexpr const char* kNotALevelMessage =
    "Файл не соответствует ни одному из поддерживаемых форматов уровней.";

// A scale above 24, replaced by 24.
inline constexpr const char* kScaleTooLarge =
    "Установленный масштаб необоснованно велик и может привести к неработоспособности программы";

}  // namespace velmora::request
