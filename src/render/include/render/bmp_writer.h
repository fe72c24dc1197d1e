// The map file: a Windows bitmap of the drawn map, exactly its pixels.
#pragma once

#include <filesystem>

#include "render/bitmap.h"

namespace velmora {

// Writes a 24-bit bottom-up bitmap with a 40-byte info header. The file is written beside the
// target under a unique temporary name and renamed into place, so a failed save leaves no
// half-written map and keeps the file it was to replace. Failure: the FileCreate error, with
// the temporary file removed.
void SaveBitmapFile(const Bitmap& bitmap, const std::filesystem::path& path);

}  // namespace velmora
