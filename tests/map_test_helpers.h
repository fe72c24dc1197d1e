// Small pieces the renderer's and the map writers' tests share: the kind of error a call ends
// with, and an object of the level model.
#pragma once

#include <gtest/gtest.h>

#include <functional>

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

inline LevelObject Obj(int kind, int gravity, double x, double y) {
  LevelObject o;
  o.Kind = kind;
  o.Gravity = gravity;
  o.X = x;
  o.Y = y;
  return o;
}

}  // namespace velmora::test
