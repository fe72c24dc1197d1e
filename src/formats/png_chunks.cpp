#include "png_chunks.h"

#include <zlib.h>

namespace velmora::png {

namespace {

// Pieces below this are gathered; larger ones go to the sink as they are, without a copy.
constexpr std::size_t kGatherBytes = std::size_t{64} << 10;

}  // namespace

std::uint32_t ChunkCrc(std::string_view type, std::span<const std::uint8_t> data) {
  uLong crc = crc32(0, nullptr, 0);
  crc = crc32_z(crc, reinterpret_cast<const Bytef*>(type.data()), type.size());
  // zlib takes a null buffer as the request for the initial value, never as empty data.
  if (!data.empty()) crc = crc32_z(crc, data.data(), data.size());
  return static_cast<std::uint32_t>(crc);
}

void ChunkWriter::Signature() {
  static constexpr std::uint8_t kSignature[kSignatureBytes] = {0x89, 'P',  'N',  'G',
                                                               '\r', '\n', 0x1A, '\n'};
  Put(kSignature);
}

void ChunkWriter::ChunkWithCrc(std::string_view type, std::span<const std::uint8_t> data,
                               std::uint32_t crc) {
  std::uint8_t head[8];
  PutBigEndian32(head, static_cast<std::uint32_t>(data.size()));
  for (std::size_t i = 0; i < 4; ++i) head[4 + i] = static_cast<std::uint8_t>(type[i]);
  Put(head);
  Put(data);
  std::uint8_t tail[4];
  PutBigEndian32(tail, crc);
  Put(tail);
}

void ChunkWriter::Put(std::span<const std::uint8_t> bytes) {
  if (bytes.size() >= kGatherBytes) {
    Flush();
    sink_.Write(bytes.data(), bytes.size());
    return;
  }
  if (pending_.size() + bytes.size() > kGatherBytes) Flush();
  pending_.insert(pending_.end(), bytes.begin(), bytes.end());
}

void ChunkWriter::Flush() {
  if (pending_.empty()) return;
  sink_.Write(pending_.data(), pending_.size());
  pending_.clear();
}

}  // namespace velmora::png
