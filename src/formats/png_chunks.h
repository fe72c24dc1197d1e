// The framing of a PNG file: the signature, chunks with their CRC-32, and a writer that gathers
// the small pieces (chunk heads, CRCs, header chunks) so that the sink sees few, large writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/byte_sink.h"

namespace velmora::png {

// A chunk's length field is 31 bits.
constexpr std::size_t kLargestChunk = 0x7FFFFFFF;
constexpr std::size_t kSignatureBytes = 8;
constexpr std::size_t kChunkFrameBytes = 12;  // length, type and CRC around a chunk's data
constexpr std::size_t kHeaderDataBytes = 13;  // IHDR's data

inline void PutBigEndian32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 24);
  p[1] = static_cast<std::uint8_t>(v >> 16);
  p[2] = static_cast<std::uint8_t>(v >> 8);
  p[3] = static_cast<std::uint8_t>(v);
}

// The CRC-32 of a chunk's type and data, as the chunk ends with it.
std::uint32_t ChunkCrc(std::string_view type, std::span<const std::uint8_t> data);

class ChunkWriter {
 public:
  explicit ChunkWriter(ByteSink& sink) : sink_(sink) {}

  void Signature();
  // type is four letters; data at most kLargestChunk bytes.
  void Chunk(std::string_view type, std::span<const std::uint8_t> data) {
    ChunkWithCrc(type, data, ChunkCrc(type, data));
  }
  // A chunk whose CRC the caller computed already.
  void ChunkWithCrc(std::string_view type, std::span<const std::uint8_t> data, std::uint32_t crc);
  // Hands over what is still gathered.
  void Flush();

 private:
  void Put(std::span<const std::uint8_t> bytes);

  ByteSink& sink_;
  std::vector<std::uint8_t> pending_;
};

}  // namespace velmora::png
