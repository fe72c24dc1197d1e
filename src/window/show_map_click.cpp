#include <memory>

#include "render/bitmap.h"
#include "render/map_renderer.h"
#include "render/raster_canvas.h"
#include "window/velmora.h"

namespace velmora {

void TVelmora::ShowMapClick() {
  // The width goes to the control before the height is checked: a height that fails leaves
  // the new width and the previous picture.
  Map.SetWidth(MapWidth(Level, Scale));
  Map.SetHeight(MapHeight(Level, Scale));

  // The previous picture is discarded before the new bitmap is made; a size that cannot be
  // made leaves an empty picture.
  auto picture = std::make_shared<Bitmap>();
  Map.SetPicture(picture);
  *picture = Bitmap::Create(Map.Width(), Map.Height());

  // The picture is the map's before anything is drawn, so a drawing that stops with an error
  // shows what was drawn up to then.
  struct ShowWhatWasDrawn {
    Image& map;
    ~ShowWhatWasDrawn() { map.PictureChanged(); }
  } show{Map};
  RasterCanvas canvas(*picture);
  const MapStyle style{Scale, MapColors, ArrowApples.Checked()};
  DrawMap(Level, style, canvas);
  canvas.Flush();
  SaveMap.SetEnabled(true);
}

}  // namespace velmora
