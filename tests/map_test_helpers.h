// Small pieces the renderer's and the map writers' tests share: the kind of error a call ends
// with, and a polygon and an object of the level model.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "level/level_model.h"
#include "platform/errors.h"

namespace velmora::test {

// The kind of velmora::Error that f throws; a test failure when it throws none.
inline ErrorKind KindOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.kind();
  }
  ADD_FAILURE() << "no error";
  return ErrorKind::Bitmap;
}

inline polygon Poly(std::vector<Vertex> v, int nesting) {
  polygon p;
  p.Vertices = std::move(v);
  p.VertexHigh = static_cast<std::int32_t>(p.Vertices.size()) - 1;
  p.Nesting = nesting;
  return p;
}

inline LevelObject Obj(int kind, int gravity, double x, double y) {
  LevelObject o;
  o.Kind = kind;
  o.Gravity = gravity;
  o.X = x;
  o.Y = y;
  return o;
}

}  // namespace velmora::test
