#include "window/velmora.h"

namespace velmora {

void TVelmora::FormCreate(const std::vector<std::string>& arguments) {
  Guarded([&] {
    DefaultColorsClick();
    Scale = kDefaultScale;
    // Exactly one argument is a file to open; none, or two and more, open nothing.
    if (arguments.size() == 1) FileOpened(arguments.front());
  });
}

void TVelmora::FormCanResize(std::int32_t NewWidth, std::int32_t NewHeight, bool& Resize) {
  // Never smaller than the design size; a refusal keeps both width and height.
  if (NewWidth < 641) Resize = false;
  if (NewHeight < 510) Resize = false;
}

void TVelmora::FormResize(std::int32_t client_width, std::int32_t client_height) {
  SetClientSize(client_width, client_height);
  // The map area keeps a margin of 8 pixels to the right and below.
  ScrollBox1.SetWidth(client_width - 152);
  ScrollBox1.SetHeight(client_height - 52);
}

}  // namespace velmora
