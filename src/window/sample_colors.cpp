// The colour strip: six stripes of the map colours in black frames, and a click that edits one.
#include <memory>

#include "render/raster_canvas.h"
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
  RasterCanvas canvas(*SampleColors.Picture());
  canvas.SetPenColor(0);  // black, solid, one pixel wide
  canvas.SetPenWidth(1);
  // Stripe i is the rectangle (0, 16(i-1)) to (57, 16i+1): its frame covers columns 0 and 56
  // and rows 16(i-1) and 16i, the last shared with the next stripe, around a fill of colour i.
  for (int i = 1; i <= 6; ++i) {
    canvas.SetBrushColor(MapColors[i]);
    canvas.Rectangle(0, kStripeRows * (i - 1), kStripWidth, kStripeRows * i + 1);
  }
  canvas.Flush();
  SampleColors.PictureChanged();
}

void TVelmora::SampleColorsMouseDown(MouseButton Button, ShiftState /*Shift*/, std::int32_t /*X*/,
                                     std::int32_t Y) {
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
