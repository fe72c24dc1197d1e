// The SVG map's document: its size, its elements in drawing order with the bitmap's integer
// coordinates, its colours, the markers' pixels, the maps it refuses, and how it is streamed.
#include "formats/svg_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "examples/synthetic_level.h"
#include "level/nesting.h"
#include "map_test_helpers.h"
#include "piece_sink.h"
#include "platform/errors.h"
#include "render/map_renderer.h"
#include "render/raster_canvas.h"
#include "svg_document.h"

namespace velmora {
namespace {

using test::ParseSvg;
using test::PathPoints;
using test::PieceSink;
using test::SvgDocument;
using test::SvgElement;
using test::ToColour;
using test::ToInt;

// The document, each piece it goes out in handed to `piece`.
template <class Function>
void WriteSvgPieces(const LevelModel& level, const MapStyle& style, Function piece) {
  // The callable is moved into the sink, so a caller that wants a result, such as a count or the
  // joined text, has to capture it by reference.
  PieceSink sink(std::move(piece));
  WriteSvgMap(level, style, sink);
}

// Collects the whole document in memory, for tests that check its content rather than how it is
// cut into pieces.
std::string Svg(const LevelModel& level, const MapStyle& style) {
  MemorySink text;
  WriteSvgMap(level, style, text);
  return text.Bytes();
}

using test::Poly;

using test::Obj;

// Each High field is the index of the last element, not a count: two objects give ObjectHigh 1 and
// an empty list gives -1. Call this after the lists are filled, and again after any of them
// changes length, because the highs do not follow the lists. The vertex highs inside the polygons
// are not touched.
void SetHighs(LevelModel& m) {
  m.PolygonHigh = static_cast<std::int32_t>(m.Polygons.size()) - 1;
  m.ObjectHigh = static_cast<std::int32_t>(m.Objects.size()) - 1;
  m.PathHigh = static_cast<std::int32_t>(m.ReplayPath.size()) - 1;
}

// Six colours with distinct bytes, so that a swapped channel or index shows.
MapColors DistinctColours() {
  // The bytes run blue, green, red from the high end down, so kFlower is red 33, green 22, blue
  // 11. No colour equals another or reads the same with red and blue swapped.
  MapColors c;
  c[kFlower] = 0x00112233;
  c[kApple] = 0x00445566;
  c[kKiller] = 0x00778899;
  c[kBike] = 0x00AABBCC;
  c[kGround] = 0x00DDEEF0;
  c[kSky] = 0x00010203;
  return c;
}

// A level whose products at scale 2 include halves, which round to even.
LevelModel SmallLevel() {
  // Several tests depend on these exact counts: three polygons of 4, 4 and 3 vertices, three path
  // points and two objects. The damage cases of the refusal test index into them.
  LevelModel m;
  m.LevelWidth = 20;
  m.LevelHeight = 10;
  // The second argument is the nesting, which selects the fill: 0 gives sky and 1 gives ground.
  m.Polygons = {Poly({{0.25, 0.75}, {19.75, 0.25}, {19, 9.75}, {1.25, 9}}, 0),
                Poly({{5, 3}, {10, 3}, {10, 7}, {5, 7}}, 1), Poly({{6, 4}, {9, 4}, {7.5, 6}}, 0)};
  // At scale 2 the x of 3.25 becomes 6.5 and rounds to the even 6, where rounding halves up would
  // give 7.
  m.ReplayPath = {{1, 1}, {3.25f, 2}, {3.25f, 5}};
  // The arguments are kind, gravity, x and y. Kinds 1 and 3 have different colours, so the two
  // markers cannot share one path element.
  m.Objects = {Obj(1, 0, 15, 5), Obj(3, 0, 17, 5)};
  SetHighs(m);
  return m;
}

TEST(SvgMap, DrawsTheBitmapsElementsInItsCoordinates) {
  MapStyle style;
  style.Scale = 2;
  style.Colors = DistinctColours();
  const LevelModel level = SmallLevel();
  const SvgDocument doc = ParseSvg(Svg(level, style));

  // The bitmap is rendered only for its size, which ties the literal numbers below to the
  // renderer: 20 * 2 + 1 = 41 columns and 10 * 2 + 1 = 21 rows.
  const Bitmap bitmap = RenderMap(level, style, 1);
  ASSERT_EQ(bitmap.Width(), 41);
  ASSERT_EQ(bitmap.Height(), 21);
  EXPECT_EQ(doc.Root.Name, "svg");
  EXPECT_EQ(doc.Root.At("xmlns"), "http://www.w3.org/2000/svg");
  EXPECT_EQ(doc.Root.At("width"), "41");
  EXPECT_EQ(doc.Root.At("height"), "21");
  EXPECT_EQ(doc.Root.At("viewBox"), "0 0 41 21");
  EXPECT_EQ(doc.Root.At("shape-rendering"), "crispEdges");

  // Background, three polygons, the path, one marker path per object (their colours differ).
  std::vector<std::string> names;
  for (const SvgElement& e : doc.Elements) names.push_back(e.Name);
  // This must stop the test on a mismatch, since the checks below index the elements by position,
  // up to 6.
  ASSERT_EQ(names,
            (std::vector<std::string>{"rect", "path", "path", "path", "polyline", "path", "path"}));

  const SvgElement& back = doc.Elements[0];
  EXPECT_EQ(back.At("x"), "0");
  EXPECT_EQ(back.At("y"), "0");
  EXPECT_EQ(back.At("width"), "41");
  EXPECT_EQ(back.At("height"), "21");
  EXPECT_EQ(back.At("fill"), "#f0eedd") << "ground 0x00DDEEF0 is red f0, green ee, blue dd";
  EXPECT_EQ(back.ShiftX, 0);

  const std::vector<std::vector<Point>> outlines = {
      {{0, 2}, {40, 0}, {38, 20}, {2, 18}},  // 0.5 -> 0, 1.5 -> 2, 39.5 -> 40, 2.5 -> 2
      {{10, 6}, {20, 6}, {20, 14}, {10, 14}},
      {{12, 8}, {18, 8}, {15, 12}}};
  const Color fills[] = {style.Colors[kSky], style.Colors[kGround], style.Colors[kSky]};
  for (std::size_t i = 0; i < 3; ++i) {
    const SvgElement& p = doc.Elements[1 + i];
    EXPECT_EQ(PathPoints(p.At("d")), outlines[i]) << i << ": " << p.At("d");
    // The closing command makes the stroke run from the last vertex back to the first, as the
    // polygon's outline does.
    EXPECT_EQ(p.At("d").back(), 'Z') << i;
    EXPECT_EQ(ToColour(p.At("fill")), fills[i]) << i;
    EXPECT_EQ(p.At("fill-rule"), "evenodd") << i;
    EXPECT_EQ(ToColour(p.At("stroke")), style.Colors[kGround]) << i;
    EXPECT_EQ(p.At("stroke-width"), "1") << i;
    // Through the pixel centres of the bitmap's integer points.
    EXPECT_EQ(p.ShiftX, 0.5) << i;
    EXPECT_EQ(p.ShiftY, 0.5) << i;
  }

  const SvgElement& path = doc.Elements[4];
  EXPECT_EQ(PathPoints(path.At("points")), (std::vector<Point>{{2, 2}, {6, 4}, {6, 10}}));
  EXPECT_EQ(path.At("fill"), "none");
  EXPECT_EQ(ToColour(path.At("stroke")), style.Colors[kFlower]);
  EXPECT_EQ(path.At("stroke-width"), "2");
  // The bitmap's 2-pixel pen paints the block right of and below each line pixel.
  EXPECT_EQ(path.ShiftX, 1);
  EXPECT_EQ(path.ShiftY, 1);

  EXPECT_EQ(ToColour(doc.Elements[5].At("fill")), style.Colors[kFlower]);
  EXPECT_EQ(ToColour(doc.Elements[6].At("fill")), style.Colors[kKiller]);
  // Markers are not shifted because they fill whole pixels, whose edges lie on integer
  // coordinates. PaintMarkers relies on this to tell them from the outlines, which are shifted by
  // half a pixel.
  EXPECT_EQ(doc.Elements[5].ShiftX, 0);
}

TEST(SvgMap, DrawsNothingWhereTheBitmapDrawsNothing) {
  struct Case {
    const char* name;
    LevelModel level;
    std::vector<std::string> elements;
  };
  LevelModel one_vertex, two_vertices, one_point, empty;
  one_vertex.LevelWidth = one_vertex.LevelHeight = 10;
  one_vertex.Polygons = {Poly({{1, 1}}, 0)};
  // The copies are taken before any highs are set; the loop below sets them for each model from
  // its own lists. The empty model keeps its default highs.
  two_vertices = one_vertex;
  two_vertices.Polygons = {Poly({{1, 1}, {5, 5}}, 0)};
  one_point = one_vertex;
  one_point.Polygons.clear();
  one_point.ReplayPath = {{2, 2}};
  for (LevelModel* m : {&one_vertex, &two_vertices, &one_point}) SetHighs(*m);
  const std::vector<Case> cases = {
      {"a polygon of one vertex", one_vertex, {"rect"}},
      {"a polygon of two vertices is a segment", two_vertices, {"rect", "path"}},
      {"a path of one point", one_point, {"rect"}},
      {"the empty model is one ground pixel", empty, {"rect"}},
  };
  for (const Case& c : cases) {
    const SvgDocument doc = ParseSvg(Svg(c.level, MapStyle{}));
    std::vector<std::string> names;
    for (const SvgElement& e : doc.Elements) names.push_back(e.Name);
    EXPECT_EQ(names, c.elements) << c.name;
  }
  // With no width the formula still gives round(0) + 1 = 1 column, so the smallest ordinary
  // document is one pixel and not zero.
  const SvgDocument pixel = ParseSvg(Svg(empty, MapStyle{}));
  EXPECT_EQ(pixel.Root.At("width"), "1");
  EXPECT_EQ(pixel.Elements[0].At("width"), "1");
}

TEST(SvgMap, ASideBelowOnePixelIsAnEmptyDocument) {
  LevelModel level = SmallLevel();
  MapStyle style;
  style.Scale = -1;  // the size fields allow it: round(-20) + 1 columns
  // Establishes that the bitmap renderer gives an empty bitmap here instead of an error, which is
  // the behaviour the document has to mirror.
  ASSERT_TRUE(RenderMap(level, style, 1).Empty());
  const SvgDocument doc = ParseSvg(Svg(level, style));
  EXPECT_EQ(doc.Root.At("width"), "0");
  EXPECT_EQ(doc.Root.At("height"), "0");
  EXPECT_FALSE(doc.Root.Has("viewBox"));
  EXPECT_TRUE(doc.Elements.empty());
}

// Paints the document's marker paths (the unshifted paths) over a background, in order.
Bitmap PaintMarkers(const SvgDocument& doc, std::int32_t w, std::int32_t h, Color back) {
  Bitmap b = Bitmap::Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, back);
  // Document order matters: a later path overwrites the pixels of an earlier one, just as a later
  // object does in the bitmap.
  for (const SvgElement& e : doc.Elements)
    if (e.Name == "path" && e.ShiftX == 0 && e.ShiftY == 0) {
      EXPECT_FALSE(e.Has("stroke"));
      EXPECT_FALSE(e.Has("fill-rule")) << "overlapping pieces must add up: nonzero";
      test::PaintRectilinearPath(e.At("d"), ToColour(e.At("fill")), b);
    }
  return b;
}

TEST(SvgMap, MarkersFillExactlyThePixelsTheBitmapPaints) {
  // The objects are drawn at scale 1 on a 20 by 20 level, so their coordinates are pixel positions
  // from 0 to 20; a centre at 21 lies just off the map and only part of its marker can show.
  // marker_paths is the number of path elements expected: neighbours in the list with the same
  // colour share one, while colours in the order killer, apple, killer need three, since merging
  // the two killers would change what covers what.
  struct Case {
    const char* name;
    std::vector<LevelObject> objects;
    bool arrows;
    std::size_t marker_paths;
  };
  const std::vector<Case> cases = {
      {"every kind as a square",
       {Obj(1, 0, 3, 3), Obj(2, 3, 8, 3), Obj(3, 0, 13, 3), Obj(4, 1, 18, 3), Obj(5, 0, 3, 8),
        Obj(6, 0, 8, 8)},
       false,
       6},
      {"kinds other than apple stay squares with arrows",
       {Obj(1, 1, 3, 3), Obj(3, 2, 8, 3), Obj(4, 3, 13, 3)},
       true,
       3},
      {"apple up", {Obj(2, 1, 10, 10)}, true, 1},
      {"apple down", {Obj(2, 2, 10, 10)}, true, 1},
      {"apple left", {Obj(2, 3, 10, 10)}, true, 1},
      {"apple right", {Obj(2, 4, 10, 10)}, true, 1},
      {"apple gravity 0 is a square", {Obj(2, 0, 10, 10)}, true, 1},
      {"apple gravity 5 and -1 draw nothing", {Obj(2, 5, 10, 10), Obj(2, -1, 5, 5)}, true, 0},
      {"apple arrows off", {Obj(2, 4, 10, 10)}, false, 1},
      {"clipped at the corner", {Obj(1, 0, 0, 0)}, false, 1},
      {"clipped at the far edges",
       {Obj(1, 0, 21, 10), Obj(3, 0, 10, 21), Obj(2, 4, 19, 5), Obj(2, 2, 5, 19)},
       true,
       3},
      {"overlapping frames of one colour share a path",
       {Obj(1, 0, 10, 10), Obj(1, 0, 11, 11), Obj(1, 0, 11, 11)},
       false,
       1},
      {"a later marker covers an earlier one",
       {Obj(3, 0, 10, 10), Obj(2, 1, 9, 9), Obj(3, 0, 9, 11)},
       true,
       3},
      {"half to even", {Obj(1, 0, 10.5, 9.5), Obj(3, 0, 3.5, 4.5)}, false, 2},
  };
  // The marked count below takes every pixel that differs from this colour as painted by a marker,
  // so it must not match a colour that a marker uses.
  constexpr Color kBack = 0x00123456;  // none of the map colours
  for (const Case& c : cases) {
    LevelModel level;
    level.LevelWidth = level.LevelHeight = 20;
    level.Objects = c.objects;
    SetHighs(level);
    MapStyle style;
    style.Scale = 1;
    style.ArrowApples = c.arrows;
    style.Colors = DistinctColours();
    const SvgDocument doc = ParseSvg(Svg(level, style));

    // The expected picture comes from the renderer's own DrawObject, one object at a time, over
    // the same plain background that PaintMarkers starts from. Thus only marker pixels are
    // compared.
    Bitmap expected = Bitmap::Create(21, 21);
    {
      RasterCanvas canvas(expected);
      canvas.SetBrushColor(kBack);
      canvas.FillRect(0, 0, 21, 21);
      for (std::int32_t i = 0; i <= level.ObjectHigh; ++i) DrawObject(level, i, style, canvas);
    }
    const Bitmap painted = PaintMarkers(doc, 21, 21, kBack);
    int differ = 0, marked = 0;
    for (int y = 0; y < 21; ++y)
      for (int x = 0; x < 21; ++x) {
        differ += painted.Pixel(x, y) != expected.Pixel(x, y);
        marked += expected.Pixel(x, y) != kBack;
      }
    EXPECT_EQ(differ, 0) << c.name;
    // Guards against a case that passes because both pictures are blank: pixels must be marked
    // exactly when the case expects at least one path.
    EXPECT_EQ(marked > 0, c.marker_paths > 0) << c.name << ": the case must draw what it says";
    EXPECT_EQ(doc.Named("path").size(), c.marker_paths) << c.name;
  }
}

// A generated level of typical size with a long replay path: a document of several pieces.
LevelModel LargeLevel() {
  // The nesting is computed here because the polygon fills depend on it.
  LevelModel level = samples::SyntheticModel(samples::SyntheticSize::Typical);
  ComputeNesting(level);
  level.ReplayPath.clear();
  // x runs over 2 to 291 and y over 2 to 141, each wrapping on its own, so consecutive points
  // always differ. The 20000 points are what make the text long.
  for (int k = 0; k < 20000; ++k)
    level.ReplayPath.push_back({static_cast<float>(k % 290 + 2), static_cast<float>(k % 140 + 2)});
  // Has to come after the path is replaced, so that PathHigh becomes 19999.
  SetHighs(level);
  return level;
}

using test::KindOf;

TEST(SvgMap, RefusesWhatTheBitmapRendererRefusesBeforeWritingAnything) {
  // Each damage function spoils one thing in a fresh SmallLevel drawn at scale 2. The highs of 3,
  // 3, 3 and 2 are each one past the last valid index. The limits apply to the scaled product: 2e9
  // fits in 32 bits by itself, but 4e9 does not. A product that fits 64 bits but not 32, such as
  // 2e10, is a Range error; one beyond 64 bits, or a NaN, is InvalidOp.
  struct Case {
    const char* name;
    std::function<void(LevelModel&, MapStyle&)> damage;
    ErrorKind kind;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<Case> cases = {
      {"kind 0", [](LevelModel& m, MapStyle&) { m.Objects[1].Kind = 0; }, ErrorKind::Range},
      {"kind 7", [](LevelModel& m, MapStyle&) { m.Objects[0].Kind = 7; }, ErrorKind::Range},
      {"nesting 6", [](LevelModel& m, MapStyle&) { m.Polygons[2].Nesting = 6; }, ErrorKind::Range},
      {"nesting -1", [](LevelModel& m, MapStyle&) { m.Polygons[1].Nesting = -1; },
       ErrorKind::Range},
      {"vertex high beyond the vertices",
       [](LevelModel& m, MapStyle&) { m.Polygons[2].VertexHigh = 3; }, ErrorKind::Range},
      {"vertex high below -1", [](LevelModel& m, MapStyle&) { m.Polygons[0].VertexHigh = -2; },
       ErrorKind::Range},
      {"polygon high beyond the polygons", [](LevelModel& m, MapStyle&) { m.PolygonHigh = 3; },
       ErrorKind::Range},
      {"path high beyond the path", [](LevelModel& m, MapStyle&) { m.PathHigh = 3; },
       ErrorKind::Range},
      {"object high beyond the objects", [](LevelModel& m, MapStyle&) { m.ObjectHigh = 2; },
       ErrorKind::Range},
      {"a vertex beyond 32 bits",
       [](LevelModel& m, MapStyle&) { m.Polygons[1].Vertices[2].X = 3e9; }, ErrorKind::Range},
      {"a path point beyond 32 bits", [](LevelModel& m, MapStyle&) { m.ReplayPath[2].Y = 2e9f; },
       ErrorKind::Range},
      {"an object beyond 32 bits", [](LevelModel& m, MapStyle&) { m.Objects[1].X = -2e9; },
       ErrorKind::Range},
      {"a NaN vertex", [nan](LevelModel& m, MapStyle&) { m.Polygons[0].Vertices[0].Y = nan; },
       ErrorKind::InvalidOp},
      {"a width beyond 32 bits", [](LevelModel& m, MapStyle&) { m.LevelWidth = 1e10; },
       ErrorKind::Range},
      {"a height beyond 64 bits", [](LevelModel& m, MapStyle&) { m.LevelHeight = 1e300; },
       ErrorKind::InvalidOp},
      {"a NaN scale", [nan](LevelModel&, MapStyle& s) { s.Scale = nan; }, ErrorKind::InvalidOp},
  };
  for (const Case& c : cases) {
    LevelModel level = SmallLevel();
    MapStyle style;
    style.Scale = 2;
    c.damage(level, style);
    // The bitmap renderer is run on the same damaged input, so a change of error kind in either of
    // the two shows up as a difference between them.
    EXPECT_EQ(KindOf([&] { RenderMap(level, style, 1); }), c.kind) << c.name << " (bitmap)";
    int pieces = 0;
    EXPECT_EQ(KindOf([&] { WriteSvgPieces(level, style, [&](std::string_view) { ++pieces; }); }),
              c.kind)
        << c.name;
    EXPECT_EQ(pieces, 0) << c.name << ": nothing may go out for a refused map";
  }
  EXPECT_NO_THROW(Svg(SmallLevel(), MapStyle{})) << "the undamaged level is drawn";

  // The last marker of a level whose document fills many pieces before it.
  LevelModel big = LargeLevel();
  // Only the very last object is bad, so a writer that checked each object just as it reached it
  // would already have sent out the pieces before it.
  big.Objects.back().Kind = 7;
  int pieces = 0;
  EXPECT_EQ(KindOf([&] { WriteSvgPieces(big, MapStyle{}, [&](std::string_view) { ++pieces; }); }),
            ErrorKind::Range);
  EXPECT_EQ(pieces, 0) << "a late error too is found before anything goes out";
}

TEST(SvgMap, IsStreamedInBoundedPiecesThatMakeTheWholeDocument) {
  const LevelModel level = LargeLevel();
  MapStyle style;
  style.ArrowApples = true;

  std::string text;
  std::size_t pieces = 0, largest = 0;
  WriteSvgPieces(level, style, [&](std::string_view piece) {
    ++pieces;
    largest = std::max(largest, piece.size());
    text.append(piece);
  });
  EXPECT_GT(pieces, 1u);
  // The division drops the remainder: a text of 200000 bytes needs at least 3 pieces.
  EXPECT_GE(pieces, text.size() / (64 * 1024)) << text.size() << " bytes";
  // The bound leaves 1 KiB above 64 KiB, so a piece may run slightly over the buffer size but
  // cannot grow with the level.
  EXPECT_LT(largest, 65u * 1024) << "a piece is a buffer's worth, not the document";
  const SvgDocument doc = ParseSvg(text);
  std::size_t outlines = 0;
  // Outlines and markers are both path elements; only the outlines have a stroke, so counting
  // strokes counts the polygons drawn.
  for (const SvgElement* p : doc.Named("path")) outlines += p->Has("stroke");
  EXPECT_EQ(outlines, level.Polygons.size());
  ASSERT_EQ(doc.Named("polyline").size(), 1u);
  EXPECT_EQ(PathPoints(doc.Named("polyline")[0]->At("points")).size(), 20000u);
  EXPECT_EQ(ToInt(doc.Root.At("width")), MapWidth(level, style.Scale));
  EXPECT_EQ(ToInt(doc.Root.At("height")), MapHeight(level, style.Scale));
}

TEST(SvgMap, AnOutputErrorEndsTheWriting) {
  const LevelModel level = samples::SyntheticModel(samples::SyntheticSize::Typical);
  int pieces = 0;
  EXPECT_THROW(WriteSvgPieces(level, MapStyle{},
                              [&](std::string_view) {
                                // Counted before the throw, so the failing call is included.
                                ++pieces;
                                throw std::runtime_error("disk full");
                              }),
               std::runtime_error);
  // One call means that nothing more is handed to the sink after it has failed, not even a last
  // piece while the exception passes through the writer.
  EXPECT_EQ(pieces, 1);
}

}  // namespace
}  // namespace velmora
