/*
 * Builds the main window and routes its control events to its handlers through one guard. The
 * constructor creates the controls, then binds a lambda to each event. When a control fires, its
 * lambda passes the matching handler to the guard, which turns an error into a message box. A
 * depth counter shared by these calls lets only the outermost event show it.
 */
#include "window/velmora.h"

#include <exception>
#include <new>
#include <stdexcept>

#include "framework_text.h"
#include "platform/errors.h"

namespace velmora {

// Members are built in the header's declaration order, so each box must stay declared ahead of the
// controls that take its address as parent.
TVelmora::TVelmora(Desktop& desktop)
    : Form("Velmora"),
      SizeBox(this, "SizeBox"),
      DefaultSize(&SizeBox, "DefaultSize"),
      SetSize(&SizeBox, "SetSize"),
      ColorBox(this, "ColorBox"),
      SelectLGR(&ColorBox, "SelectLGR"),
      Label3(&ColorBox, "Label3"),
      Label4(&ColorBox, "Label4"),
      Label5(&ColorBox, "Label5"),
      Label6(&ColorBox, "Label6"),
      SampleColors(&ColorBox, "SampleColors"),
      ObjectBox(this, "ObjectBox"),
      ShowMap(this, "ShowMap"),
      Label1(&ColorBox, "Label1"),
      Label2(&ColorBox, "Label2"),
      SaveMap(this, "SaveMap"),
      Label7(this, "Label7"),
      Label8(&SizeBox, "Label8"),
      WidthEdit(&SizeBox, "WidthEdit"),
      HeightEdit(&SizeBox, "HeightEdit"),
      Label9(&SizeBox, "Label9"),
      ScrollBox1(this, "ScrollBox1"),
      Map(&ScrollBox1, "Map"),
      Label10(this, "Label10"),
      Label11(this, "Label11"),
      RadioButton1(&ObjectBox, "RadioButton1"),
      ArrowApples(&ObjectBox, "ArrowApples"),
      DefaultColors(&ColorBox, "DefaultColors"),
      SelectFile(this, "SelectFile"),
      desktop_(desktop) {
  CreateControls();
  BindEvents();
}

void TVelmora::Guarded(const std::function<void()>& handler) {
  if (event_depth_ > 0) {
    handler();  // the outermost event shows what ends this one
    return;
  }
  // Unwinding runs the destructor before a catch body, so the depth is back at 0 when the box
  // opens and an event arriving meanwhile gets its own guard.
  struct Depth {
    int& depth;
    explicit Depth(int& d) : depth(d) { ++depth; }
    ~Depth() { --depth; }
  };
  std::string text;
  try {
    Depth depth(event_depth_);
    handler();
    return;
  } catch (const Error& error) {
    text = FrameworkText(error);
  } catch (const std::bad_alloc&) {
    // Must stay ahead of the std::exception clause, which would also match this type and show its
    // what() text.
    text = kOutOfMemoryText;
  } catch (const std::length_error&) {
    // An array asked for more elements than it can ever hold: the same out-of-memory error.
    text = kOutOfMemoryText;
  } catch (const std::exception& error) {
    // Copied, since what() may point into the exception, which is gone once the clause ends.
    text = error.what();
  }
  desktop_.ShowError(text);
}

void TVelmora::BindEvents() {
  DefaultSize.OnClick = [this] { Guarded([this] { DefaultSizeClick(); }); };
  SetSize.OnClick = [this] { Guarded([this] { SetSizeClick(); }); };
  WidthEdit.OnChange = [this] { Guarded([this] { WidthEditChange(); }); };
  HeightEdit.OnChange = [this] { Guarded([this] { HeightEditChange(); }); };
  SampleColors.OnMouseDown = [this](MouseButton button, ShiftState shift, std::int32_t x,
                                    std::int32_t y) {
    // Capturing the arguments by reference is sound because Guarded runs the handler before it
    // returns.
    Guarded([&] { SampleColorsMouseDown(button, shift, x, y); });
  };
  DefaultColors.OnClick = [this] { Guarded([this] { DefaultColorsClick(); }); };
  SelectLGR.OnClick = [this] { Guarded([this] { SelectLGRClick(); }); };
  SelectFile.OnClick = [this] { Guarded([this] { SelectFileClick(); }); };
  ShowMap.OnClick = [this] { Guarded([this] { ShowMapClick(); }); };
  SaveMap.OnClick = [this] { Guarded([this] { SaveMapClick(); }); };
}

}  // namespace velmora
