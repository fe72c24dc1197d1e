// The main window TVelmora: its controls, the level it shows, the scale and colours of the map,
// and every handler. It knows nothing of a toolkit: a front end creates it over a Desktop,
// mirrors its controls and feeds the user's input in through them:
//   FormCreate(arguments)             once, before the window is first shown
//   FormCanResize / FormResize        for a proposed and an accepted size change
//   <button>.Click(), <radio>.Click() a click
//   <edit>.UserSetText(text)          the user changed an edit field's text
//   SampleColors.MouseDown(...)       a mouse button pressed over the colour strip
//   <control>.SetFocus()              the user moved the focus (tab key, a click elsewhere)
// Each of these runs its handler inside a guard that shows an error with Desktop::ShowError; the
// window keeps running and keeps the state reached.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "colours/map_colors.h"
#include "level/level_model.h"
#include "platform/file_source.h"
#include "render/map_scale.h"
#include "window/controls.h"
#include "window/desktop.h"

namespace velmora {

class TVelmora : public Form {
 public:
  explicit TVelmora(Desktop& desktop);

  // The controls, in their order of declaration.
  GroupBox SizeBox;
  RadioButton DefaultSize;
  RadioButton SetSize;
  GroupBox ColorBox;
  Button SelectLGR;
  Label Label3;
  Label Label4;
  Label Label5;
  Label Label6;
  Image SampleColors;
  GroupBox ObjectBox;
  OpenDialog OpenFile;
  Button ShowMap;
  Label Label1;
  Label Label2;
  ColorDialog SetColorDialog;
  Button SaveMap;
  SaveDialog SaveMapDialog;
  Label Label7;
  Label Label8;
  Edit WidthEdit;
  Edit HeightEdit;
  Label Label9;
  ScrollBox ScrollBox1;
  Image Map;
  Label Label10;
  Label Label11;
  RadioButton RadioButton1;
  RadioButton ArrowApples;
  Button DefaultColors;
  Button SelectFile;

  // The operations, in their order of declaration.
  // arguments: the command-line arguments after the program's own path.
  void FormCreate(const std::vector<std::string>& arguments);
  void FormCanResize(std::int32_t NewWidth, std::int32_t NewHeight, bool& Resize);
  void FormResize(std::int32_t client_width, std::int32_t client_height);
  void DefaultSizeClick();
  void SetSizeClick();
  void WidthEditChange();
  void HeightEditChange();
  void SampleColorsMouseDown(MouseButton Button, ShiftState Shift, std::int32_t X, std::int32_t Y);
  void RedrawSampleColors();
  void DefaultColorsClick();
  void SelectLGRClick();
  void SelectFileClick();
  void ShowMapClick();
  void SaveMapClick();
  // Paths are UTF-8 text.
  void ReadLevel(const std::string& FileName);
  void ReadRecord(const std::string& FileName);
  void FileOpened(const std::string& FileName);

  // A file dropped on the window (FileToOpenOnDrop accepted it): opened as if it had been chosen
  // in the dialog of "Выбрать файл", inside the event guard.
  void FileDropped(const std::string& FileName);

  // The window's state.
  LevelModel Level;
  double Scale = kDefaultScale;
  ::velmora::MapColors MapColors;

  Desktop& Screen() { return desktop_; }

  // Runs an event's handler. An error that ends it (velmora::Error, or memory that could not be
  // allocated) is shown with Desktop::ShowError once it reaches the outermost event; an event
  // run inside another (a change handler run by a write inside a handler) lets it pass up.
  void Guarded(const std::function<void()>& handler);

 private:
  void CreateControls();
  // The open dialog as "Выбрать файл" shows it, with no file selected.
  void PrepareSelectFile();
  void BindEvents();
  // Writes both size fields from the scale that stands at each write, width first.
  void WriteSizeFields();
  // The scale from the size text of a size field with the given extent, and both fields
  // rewritten from it; an empty text changes nothing.
  void TakeTypedSize(const Edit& field, double extent);

  Desktop& desktop_;
  // The window's rule for the files it reads: each is opened with no sharing, so that a file
  // another program or this one holds open cannot be opened, and the replay held open while its
  // level is asked for cannot be chosen as that level.
  NonSharedFileOpener files_;
  int event_depth_ = 0;
};

}  // namespace velmora
