// Reading a map's SVG document back for tests: its elements in document order, parsed by expat
// (so the text must be well-formed XML), each with its attributes and the translation of the
// groups around it; and the pixels that its marker paths fill.
#pragma once

#include <expat.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "render/bitmap.h"
#include "render/canvas.h"

namespace velmora::test {

struct SvgElement {
  std::string Name;
  std::map<std::string, std::string> Attributes;
  double ShiftX = 0;  // the sum of the translations of the groups it lies in
  double ShiftY = 0;

  bool Has(const std::string& name) const { return Attributes.count(name) != 0; }
  const std::string& At(const std::string& name) const {
    static const std::string none;
    const auto it = Attributes.find(name);
    return it == Attributes.end() ? none : it->second;
  }
};

struct SvgDocument {
  SvgElement Root;
  std::vector<SvgElement> Elements;  // everything below the root except groups, in order
  int Groups = 0;

  std::vector<const SvgElement*> Named(std::string_view name) const {
    std::vector<const SvgElement*> out;
    for (const SvgElement& e : Elements)
      if (e.Name == name) out.push_back(&e);
    return out;
  }
};

namespace svg_detail {

struct Parse {
  SvgDocument doc;
  std::vector<std::pair<double, double>> shifts{{0.0, 0.0}};
  int depth = 0;
};

inline std::pair<double, double> Translation(const std::string& transform) {
  double x = 0, y = 0;
  if (std::sscanf(transform.c_str(), "translate(%lf %lf)", &x, &y) != 2)
    throw std::runtime_error("unexpected transform: " + transform);
  return {x, y};
}

inline void Start(void* data, const XML_Char* name, const XML_Char** attrs) {
  auto& p = *static_cast<Parse*>(data);
  SvgElement e;
  e.Name = name;
  for (int i = 0; attrs[i] != nullptr; i += 2) e.Attributes[attrs[i]] = attrs[i + 1];
  auto shift = p.shifts.back();
  if (e.Name == "g" && e.Has("transform")) {
    const auto t = Translation(e.At("transform"));
    shift.first += t.first;
    shift.second += t.second;
  }
  e.ShiftX = shift.first;
  e.ShiftY = shift.second;
  p.shifts.push_back(shift);
  if (p.depth++ == 0)
    p.doc.Root = std::move(e);
  else if (e.Name == "g")
    ++p.doc.Groups;
  else
    p.doc.Elements.push_back(std::move(e));
}

inline void End(void* data, const XML_Char*) {
  auto& p = *static_cast<Parse*>(data);
  p.shifts.pop_back();
  --p.depth;
}

}  // namespace svg_detail

// Throws std::runtime_error for text that is not well-formed.
inline SvgDocument ParseSvg(std::string_view text) {
  svg_detail::Parse p;
  XML_Parser parser = XML_ParserCreate("UTF-8");
  XML_SetUserData(parser, &p);
  XML_SetElementHandler(parser, svg_detail::Start, svg_detail::End);
  const bool ok = XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
  std::string error = ok ? "" : XML_ErrorString(XML_GetErrorCode(parser));
  XML_ParserFree(parser);
  if (!ok) throw std::runtime_error("not well-formed: " + error);
  return std::move(p.doc);
}

inline std::int64_t ToInt(std::string_view s) {
  std::int64_t v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size())
    throw std::runtime_error("not an integer: " + std::string(s));
  return v;
}

inline Color ToColour(const std::string& s) {
  if (s.size() != 7 || s[0] != '#') throw std::runtime_error("not a #rrggbb colour: " + s);
  const auto byte = [&](int i) {
    return static_cast<std::uint8_t>(
        std::stoi(s.substr(static_cast<std::size_t>(1 + 2 * i), 2), nullptr, 16));
  };
  return MakeColor(byte(0), byte(1), byte(2));
}

// The points of a polygon path "M x y L x y x y ... Z", or of a polyline's "x,y x,y ...".
inline std::vector<Point> PathPoints(const std::string& d) {
  std::vector<Point> points;
  std::string_view rest(d);
  std::vector<std::int64_t> numbers;
  std::string token;
  for (char c : rest) {
    if (c == ' ' || c == ',') {
      if (!token.empty()) numbers.push_back(ToInt(token));
      token.clear();
    } else if (c == 'M' || c == 'L' || c == 'Z') {
      if (!token.empty()) throw std::runtime_error("command inside a number: " + d);
    } else {
      token += c;
    }
  }
  if (!token.empty()) numbers.push_back(ToInt(token));
  if (numbers.size() % 2 != 0) throw std::runtime_error("odd coordinate count: " + d);
  for (std::size_t i = 0; i < numbers.size(); i += 2)
    points.push_back(
        Point{static_cast<std::int32_t>(numbers[i]), static_cast<std::int32_t>(numbers[i + 1])});
  return points;
}

// Paints a path made of axis-aligned closed outlines (M x y, then H x and V y, each ended by
// Z) onto the bitmap in the colour, by the nonzero rule sampled at pixel centres, clipped.
inline void PaintRectilinearPath(const std::string& d, Color colour, Bitmap& target) {
  struct Outline {
    std::vector<std::pair<std::int64_t, std::int64_t>> v;
  };
  std::vector<Outline> outlines;
  std::int64_t x = 0, y = 0;
  std::size_t i = 0;
  auto number = [&] {
    std::size_t j = i;
    if (j < d.size() && d[j] == '-') ++j;
    while (j < d.size() && d[j] >= '0' && d[j] <= '9') ++j;
    const std::int64_t v = ToInt(std::string_view(d).substr(i, j - i));
    i = j;
    return v;
  };
  while (i < d.size()) {
    const char c = d[i++];
    if (c == 'M') {
      x = number();
      if (d[i++] != ' ') throw std::runtime_error("M needs x y: " + d);
      y = number();
      outlines.push_back({{{x, y}}});
    } else if (c == 'H') {
      x = number();
      outlines.back().v.push_back({x, y});
    } else if (c == 'V') {
      y = number();
      outlines.back().v.push_back({x, y});
    } else if (c != 'Z') {
      throw std::runtime_error(std::string("unexpected command ") + c + " in " + d);
    }
  }
  std::int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool any = false;
  for (const Outline& o : outlines)
    for (auto [px, py] : o.v) {
      if (!any) x0 = x1 = px, y0 = y1 = py, any = true;
      x0 = std::min(x0, px), x1 = std::max(x1, px), y0 = std::min(y0, py), y1 = std::max(y1, py);
    }
  for (std::int64_t py = std::max<std::int64_t>(y0, 0);
       py < std::min<std::int64_t>(y1, target.Height()); ++py)
    for (std::int64_t px = std::max<std::int64_t>(x0, 0);
         px < std::min<std::int64_t>(x1, target.Width()); ++px) {
      // Winding number of the centre (px + 1/2, py + 1/2): crossings of the vertical edges
      // to its right.
      int winding = 0;
      for (const Outline& o : outlines)
        for (std::size_t k = 0; k < o.v.size(); ++k) {
          const auto [ax, ay] = o.v[k];
          const auto [bx, by] = o.v[(k + 1) % o.v.size()];
          if (ax != bx || ax <= px) continue;
          if (ay <= py && by > py) ++winding;
          if (by <= py && ay > py) --winding;
        }
      if (winding != 0)
        target.SetPixel(static_cast<std::int32_t>(px), static_cast<std::int32_t>(py), colour);
    }
}

}  // namespace velmora::test
