#include "svg_canvas.h"

#include <algorithm>
#include <charconv>

#include "render/line_runs.h"

namespace velmora {

namespace {

// The text is sent on in pieces about this large, so the document is never held whole.
constexpr std::size_t kPieceBytes = 64 * 1024;

}  // namespace

SvgCanvas::SvgCanvas(std::int32_t width, std::int32_t height, ByteSink& out)
    : width_(std::max<std::int32_t>(width, 0)),
      height_(std::max<std::int32_t>(height, 0)),
      out_(out) {
  text_.reserve(kPieceBytes + 256);
}

void SvgCanvas::Begin() {
  Text("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"");
  Attribute("width", width_);
  Attribute("height", height_);
  // A viewBox lets the map be shown at any size; one of zero size would hide nothing anyway.
  if (width_ > 0 && height_ > 0) {
    Text(" viewBox=\"0 0 ");
    Number(width_);
    Text(" ");
    Number(height_);
    Text("\"");
  }
  // Round joins and ends put no stroke beyond the pixel blocks the bitmap paints at a vertex.
  Text(" shape-rendering=\"crispEdges\" stroke-linejoin=\"round\" stroke-linecap=\"round\">\n");
}

void SvgCanvas::Finish() {
  SetOffset(0);
  Text("</svg>\n");
  Send();
}

void SvgCanvas::FillRect(std::int32_t left, std::int32_t top, std::int32_t right,
                         std::int32_t bottom) {
  if (brush_clear_ || left >= right || top >= bottom) return;
  SetOffset(0);
  Text("<rect");
  Attribute("x", left);
  Attribute("y", top);
  Attribute("width", static_cast<std::int64_t>(right) - left);
  Attribute("height", static_cast<std::int64_t>(bottom) - top);
  ColourAttribute("fill", brush_);
  Text("/>\n");
  SendIfFull();
}

void SvgCanvas::Polygon(std::span<const Point> points) {
  if (points.size() < 2) return;
  // The fill samples pixel points, which sit half a pixel in from their squares; a pen's
  // block is centred half its width in. With the usual 1-pixel pen both are the same.
  if (pen_width_ == 1) {
    SetOffset(1);
    OutlinePath(points, !brush_clear_, true);
    return;
  }
  if (!brush_clear_) {
    SetOffset(1);
    OutlinePath(points, true, false);
  }
  SetOffset(pen_width_);
  OutlinePath(points, false, true);
}

void SvgCanvas::OutlinePath(std::span<const Point> points, bool fill, bool stroke) {
  Text("<path d=\"M");
  for (std::size_t i = 0; i < points.size(); ++i) {
    Text(i == 1 ? " L " : " ");
    Number(points[i].X);
    Text(" ");
    Number(points[i].Y);
    SendIfFull();
  }
  Text(" Z\"");
  if (fill) {
    ColourAttribute("fill", brush_);
    Text(" fill-rule=\"evenodd\"");
  } else {
    Text(" fill=\"none\"");
  }
  if (stroke) {
    ColourAttribute("stroke", pen_);
    Attribute("stroke-width", pen_width_);
  }
  Text("/>\n");
  SendIfFull();
}

void SvgCanvas::Polyline(std::span<const Point> points) {
  if (points.size() < 2) return;
  SetOffset(pen_width_);
  Text("<polyline points=\"");
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i > 0) Text(" ");
    Number(points[i].X);
    Text(",");
    Number(points[i].Y);
    SendIfFull();
  }
  Text("\" fill=\"none\"");
  ColourAttribute("stroke", pen_);
  Attribute("stroke-width", pen_width_);
  Text("/>\n");
  SendIfFull();
}

void SvgCanvas::LineTo(std::int32_t x, std::int32_t y) {
  // The pixels of the one line rasteriser, each widened to the pen's block as the bitmap does.
  const std::int64_t w = pen_width_;
  ClipBox box{0, 0, width_, height_};
  box.Left -= w - 1;
  box.Top -= w - 1;
  ForEachLineRun(current_.X, current_.Y, x, y, box,
                 [&](std::int64_t row, std::int64_t xa, std::int64_t xb) {
                   AddPixels(xa, row, xb + w - 1, row + w);
                 });
  current_ = Point{x, y};
}

void SvgCanvas::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  const std::int64_t l = std::min(x1, x2);
  const std::int64_t r = std::max(x1, x2);
  const std::int64_t t = std::min(y1, y2);
  const std::int64_t b = std::max(y1, y2);
  if (l == r || t == b) return;
  if (!brush_clear_ && r - l > 2 && b - t > 2) {
    SetOffset(0);
    Text("<rect");
    Attribute("x", l + 1);
    Attribute("y", t + 1);
    Attribute("width", r - l - 2);
    Attribute("height", b - t - 2);
    ColourAttribute("fill", brush_);
    Text("/>\n");
  }
  // The frame's pixels are columns l..r-1 and rows t..b-1, each widened to the pen's block;
  // what they leave uncovered inside is the hole.
  const std::int64_t w = pen_width_;
  AddFrame(l, t, r - 1 + w, b - 1 + w, l + w, t + w, r - 1, b - 1);
}

void SvgCanvas::AddPixels(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) {
  if (l >= r || t >= b) return;
  OpenPixelPath();
  if (pending_ && l == pl_ && r == pr_ && t == pb_) {
    pb_ = b;  // the next row of a column, as a vertical line gives them
    return;
  }
  WritePendingPixels();
  pending_ = true;
  pl_ = l;
  pt_ = t;
  pr_ = r;
  pb_ = b;
}

void SvgCanvas::AddFrame(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b,
                         std::int64_t il, std::int64_t it, std::int64_t ir, std::int64_t ib) {
  if (il >= ir || it >= ib) {
    AddPixels(l, t, r, b);
    return;
  }
  OpenPixelPath();
  WritePendingPixels();
  // Outside clockwise, the hole anticlockwise: nonzero filling leaves the hole to what lies
  // beneath, yet another piece over it still paints it.
  Text("M");
  Number(l);
  Text(" ");
  Number(t);
  Text("H");
  Number(r);
  Text("V");
  Number(b);
  Text("H");
  Number(l);
  Text("ZM");
  Number(il);
  Text(" ");
  Number(it);
  Text("V");
  Number(ib);
  Text("H");
  Number(ir);
  Text("V");
  Number(it);
  Text("Z");
  SendIfFull();
}

void SvgCanvas::OpenPixelPath() {
  if (pixel_path_open_ && pixel_colour_ == pen_) return;
  ClosePixelPath();
  SetOffset(0);
  Text("<path");
  ColourAttribute("fill", pen_);
  Text(" d=\"");
  pixel_path_open_ = true;
  pixel_colour_ = pen_;
}

void SvgCanvas::WritePendingPixels() {
  if (!pending_) return;
  pending_ = false;
  Text("M");
  Number(pl_);
  Text(" ");
  Number(pt_);
  Text("H");
  Number(pr_);
  Text("V");
  Number(pb_);
  Text("H");
  Number(pl_);
  Text("Z");
  SendIfFull();
}

void SvgCanvas::ClosePixelPath() {
  if (!pixel_path_open_) return;
  WritePendingPixels();
  Text("\"/>\n");
  pixel_path_open_ = false;
  SendIfFull();
}

void SvgCanvas::SetOffset(int half_units) {
  ClosePixelPath();
  if (half_units == offset_) return;
  if (offset_ != 0) Text("</g>\n");
  offset_ = half_units;
  if (offset_ == 0) return;
  char shift[24];
  char* end = std::to_chars(shift, shift + sizeof shift - 2, offset_ / 2).ptr;
  if (offset_ % 2 != 0) {
    *end++ = '.';
    *end++ = '5';
  }
  const std::string_view s(shift, static_cast<std::size_t>(end - shift));
  Text("<g transform=\"translate(");
  Text(s);
  Text(" ");
  Text(s);
  Text(")\">\n");
}

void SvgCanvas::Text(std::string_view text) { text_.append(text); }

void SvgCanvas::Number(std::int64_t value) {
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  text_.append(digits, static_cast<std::size_t>(end - digits));
}

void SvgCanvas::Colour(Color color) {
  static constexpr char kHex[] = "0123456789abcdef";
  const std::uint8_t channels[3] = {RedOf(color), GreenOf(color), BlueOf(color)};
  char text[7] = {'#'};
  for (int i = 0; i < 3; ++i) {
    text[1 + 2 * i] = kHex[channels[i] >> 4];
    text[2 + 2 * i] = kHex[channels[i] & 0xF];
  }
  text_.append(text, sizeof text);
}

void SvgCanvas::Attribute(std::string_view name, std::int64_t value) {
  Text(" ");
  Text(name);
  Text("=\"");
  Number(value);
  Text("\"");
}

void SvgCanvas::ColourAttribute(std::string_view name, Color color) {
  Text(" ");
  Text(name);
  Text("=\"");
  Colour(color);
  Text("\"");
}

void SvgCanvas::SendIfFull() {
  if (text_.size() >= kPieceBytes) Send();
}

void SvgCanvas::Send() {
  out_.Write(text_.data(), text_.size());
  text_.clear();
}

}  // namespace velmora
