// A window over a scripted desktop, created as the program creates it, and helpers that act as
// the user does.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "level_fixture.h"
#include "scripted_desktop.h"
#include "test_files.h"
#include "window/velmora.h"

namespace velmora {

class WindowTest : public ::testing::Test {
 protected:
  WindowTest() {
    desktop.focused_name = [this] {
      const Control* focused = window.FocusedControl();
      return focused != nullptr ? focused->Name() : std::string();
    };
  }

  void Create(const std::vector<std::string>& arguments = {}) { window.FormCreate(arguments); }

  // Reads a level of the given extent through the window's own reader.
  void LoadLevel(double width, double height, const std::string& title = "") {
    const auto path = dir.Write("extent.lev", Pot14WithExtent(width, height, title));
    window.Guarded([&] { window.ReadLevel(path.string()); });
  }

  // Types the characters one at a time at the end of the field's text.
  static void Type(Edit& edit, const std::string& characters) {
    for (char c : characters) edit.UserSetText(edit.Text() + c);
  }

  // Selects all and deletes, then types the text.
  static void Retype(Edit& edit, const std::string& characters) {
    edit.UserSetText("");
    Type(edit, characters);
  }

  TempDir dir;
  ScriptedDesktop desktop;
  TVelmora window{desktop};
};

// Names each case of a parameterised test after its `name` member, in the letters, digits and
// underscores that GoogleTest accepts.
struct NameOfCase {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    std::string name = info.param.name;
    for (char& ch : name) {
      if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
  }
};

}  // namespace velmora
