// The colour strip: six stripes of the map colours in black frames, and a click that edits one.
#include <memory>

#include "platform/errors.h"
#include "window/velmora.h"

namespace velmora {

namespace {

constexpr std::int32_t kStripWidth = 57;
constexpr std::int32_t kStripHeight = 97;
constexpr std::int32_t kStripeRows = 16;

}  // namespace

void TVelmora::DefaultColorsClick() {
  MapColors = ::velmora::MapColors::Defaults();
  RedrawSampleColors();
}

void TVelmora::RedrawSampleColors() {
  if (!SampleColors.Picture()) {
    SampleColors.SetPicture(std::make_shared<Bitmap>(Bitmap::Create(kStripWidth, kStripHeight)));
  }
  Bitmap& strip = *SampleColors.Picture();
  // Stripe i is a rectangle (0, 16(i-1)) to (57, 16i+1) with a black pen over a fill of its
  // colour: its frame covers columns 0 and 56 and rows 16(i-1) and 16i, shared with the next.
  for (int i = 1; i <= 6; ++i) {
    const Color fill = MapColors[i];
    const std::int32_t top = kStripeRows * (i - 1);
    const std::int32_t bottom = kStripeRows * i;  // inclusive frame row
    for (std::int32_t y = top; y <= bottom && y < strip.Height(); ++y) {
      for (std::int32_t x = 0; x < kStripWidth && x < strip.Width(); ++x) {
        const bool frame = y == top || y == bottom || x == 0 || x == kStripWidth - 1;
        strip.SetPixel(x, y, frame ? Color{0} : fill);
      }
    }
  }
  SampleColors.PictureChanged();
}

void TVelmora::SampleColorsMouseDown(MouseButton Button, ShiftState /*Shift*/,
                                     std::int32_t /*X*/, std::int32_t Y) {
  if (Button != MouseButton::Left) return;
  int n = Y / kStripeRows + 1;  // truncates towards zero
  // The bottom row is the sixth stripe's lower frame: it edits the sky colour.
  if (Y == kStripHeight - 1) n = 6;
  SetColorDialog.Color = MapColors[n];  // an index outside 1 to 6 is the range error
  if (!desktop_.Execute(SetColorDialog)) return;
  MapColors[n] = SetColorDialog.Color;
  RedrawSampleColors();
}

}  // namespace velmora
