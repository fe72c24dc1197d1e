// The map as an SVG document: the same drawing as the bitmap map, as vector graphics that
// zoom, in the bitmap's pixel coordinates and at its size.
//
// The document holds, in drawing order: the background rectangle in the ground colour; one
// <path> per polygon, in the model's order, filled by the even-odd rule in its sky or ground
// colour and outlined 1 unit wide in ground; the replay path as a <polyline> 2 units wide in
// its colour (then a second rider's, when asked for); and the object markers as filled paths of the
// very pixels the bitmap paints for them. Coordinates are the integers the bitmap uses; a pixel (x,
// y) is the unit square [x, x+1) x [y, y+1), so lines and fills are placed by a translation of half
// a pixel (the 1-pixel outline runs through pixel centres) or a whole one (the 2-pixel path, which
// the bitmap widens towards +x and +y). With shape-rendering="crispEdges" a renderer that samples
// pixel centres fills the same pixels as the bitmap, except along the strokes' edges.
#pragma once

#include "level/level_model.h"
#include "platform/byte_sink.h"
#include "render/map_renderer.h"

namespace velmora {

// Writes the map of the level in the style into out. The model is read, never copied; the text
// goes out in pieces of some tens of kilobytes as it is made, and an error out throws ends the
// writing with the same exception.
// The map is refused exactly as RenderMap refuses it, with the same velmora::Error (Range, or
// InvalidOp, for a map size, coordinate, Nesting, Kind or index out of range), and then nothing
// at all has been written. A width or height below 1 gives an empty document of size 0 x 0.
void WriteSvgMap(const LevelModel& level, const MapStyle& style, ByteSink& out);

// Refuses the map exactly as WriteSvgMap would, writing nothing: for a caller with work to do
// (folders to make) only once the map is known to be written.
void CheckSvgMap(const LevelModel& level, const MapStyle& style);

}  // namespace velmora
