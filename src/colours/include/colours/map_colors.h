// The six map colours, indices 1 to 6 (there is no index 0). Indices 1 to 4 are also the object
// kinds, so an object's colour is MapColors[Kind]; the replay path uses colour 1 unless given
// its own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace velmora {

// 0x00BBGGRR, red in the lowest byte.
using Color = std::uint32_t;

constexpr std::uint8_t RedOf(Color c) { return static_cast<std::uint8_t>(c & 0xFF); }
constexpr std::uint8_t GreenOf(Color c) { return static_cast<std::uint8_t>((c >> 8) & 0xFF); }
constexpr std::uint8_t BlueOf(Color c) { return static_cast<std::uint8_t>((c >> 16) & 0xFF); }
constexpr Color MakeColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<Color>(r) | (static_cast<Color>(g) << 8) | (static_cast<Color>(b) << 16);
}

// A second rider's path: a gold none of the six default colours is, bright on the dark ground and
// the blue sky alike.
constexpr Color kSecondRiderColor = MakeColor(255, 200, 0);

// The riders' path colours as asked for; none: rider 1 in colour 1, rider 2 kSecondRiderColor.
struct RiderColors {
  std::optional<Color> First;
  std::optional<Color> Second;
  bool operator==(const RiderColors&) const = default;
};

enum ColorIndex : int { kFlower = 1, kApple = 2, kKiller = 3, kBike = 4, kGround = 5, kSky = 6 };

class MapColors {
 public:
  static constexpr int kLow = 1;
  static constexpr int kHigh = 6;

  MapColors();  // the defaults

  static MapColors Defaults() { return MapColors(); }

  // An index outside 1 to 6 is a Range error.
  Color& operator[](int index);
  Color operator[](int index) const;

  bool operator==(const MapColors&) const = default;

 private:
  std::array<Color, 6> colors_;
};

}  // namespace velmora
