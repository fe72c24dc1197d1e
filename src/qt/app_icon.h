// The program's icon, from the same PNGs that are installed for the desktop (rendered from
// data/icons/io.github.velmora.Velmora.svg) and embedded as a Qt resource.
#pragma once

#include <QIcon>
#include <QImage>
#include <vector>

namespace velmora {

struct IconImage {
  QImage Image;  // Format_Indexed8
  int Colours;   // the palette the picture is limited to: 16 or 256
};

// The three images of the icon: 32 x 32 in 16 colours, 32 x 32 in 256 colours, 16 x 16 in 256
// colours. Each is an indexed image whose colour table holds at most that many entries; the
// 16-colour one uses the classic 16-colour VGA palette.
std::vector<IconImage> AppIconImages();

// All three in one icon; Qt picks the size it needs, and of the two 32 x 32 images the
// 256-colour one, added first.
QIcon AppIcon();

}  // namespace velmora
