// The window's design: every control's place, size, text, initial state and tab order.
#include "window/velmora.h"

namespace velmora {

// Positions are relative to the parent, so those inside a box start again near 0. Tab orders also
// count within one parent: SelectFile, DefaultSize, SelectLGR and RadioButton1 are each 0 in their
// own.
void TVelmora::CreateControls() {
  SetCaption("Velmora v1.165 beta");
  SetBounds(0, 0, 641, 510);  // centred on the screen when first shown
  SetClientSize(633, 473);    // what the design's scroll box margins are measured from
  ShowHint = false;

  Label7.SetBounds(35, 451, 75, 13);
  Label7.SetCaption("Velmora, 2005");

  // Both labels share the scroll box's left edge and sit above it: the lower one ends at 26 + 13 =
  // 39, and the box starts at 44.
  Label10.SetBounds(144, 8, 3, 13);
  Label10.SetAutoSize(true);
  Label11.SetBounds(144, 26, 3, 13);
  Label11.SetAutoSize(true);

  SelectFile.SetBounds(7, 352, 130, 25);
  SelectFile.SetCaption("Выбрать файл");
  SelectFile.Hint = "Выбрать один уровень";
  SelectFile.SetTabOrder(0);

  SizeBox.SetBounds(8, 8, 129, 101);
  SizeBox.SetCaption("Размер карты");
  SizeBox.SetTabOrder(1);

  ColorBox.SetBounds(8, 112, 129, 177);
  ColorBox.SetCaption("Цвета карты");
  ColorBox.SetTabOrder(2);

  ShowMap.SetBounds(8, 384, 129, 25);
  ShowMap.SetCaption("Генерировать карту");
  ShowMap.Hint = "Заново нарисовать карту";
  // Button::Click ignores clicks while the button is disabled, so this and SaveMap do nothing
  // until they are enabled.
  ShowMap.SetEnabled(false);
  ShowMap.SetTabOrder(4);

  SaveMap.SetBounds(8, 416, 129, 25);
  SaveMap.SetCaption("Сохранить карту");
  SaveMap.Hint = "Сохранить карту на диск";
  SaveMap.SetEnabled(false);
  SaveMap.SetTabOrder(5);

  // Right edge 144 + 481 = 625 and bottom edge 44 + 421 = 465 leave 8 pixels each in the 633 x 473
  // client area. FormResize keeps this with its 152 and 52 (633 - 481, 473 - 421); change them
  // together.
  ScrollBox1.SetBounds(144, 44, 481, 421);
  ScrollBox1.Border = false;
  ScrollBox1.SetTabOrder(6);

  // Its tab order 3 puts it between ColorBox and ShowMap, whatever the order of the calls here.
  ObjectBox.SetBounds(8, 292, 129, 53);
  ObjectBox.SetCaption("Вид яблок");
  ObjectBox.SetTabOrder(3);

  // Inside SizeBox.
  DefaultSize.SetBounds(8, 16, 113, 17);
  DefaultSize.SetCaption("По умолчанию");
  DefaultSize.SetChecked(true);  // before the events are bound: the design runs no handler
  DefaultSize.SetTabOrder(0);
  SetSize.SetBounds(8, 32, 113, 17);
  SetSize.SetCaption("Установить свой:");
  SetSize.SetTabOrder(1);
  Label8.SetBounds(26, 52, 42, 13);
  Label8.SetCaption("Ширина:");
  WidthEdit.SetBounds(72, 48, 49, 21);
  // Both edits start disabled to agree with DefaultSize being the checked choice.
  WidthEdit.SetEnabled(false);
  WidthEdit.SetTabOrder(2);
  Label9.SetBounds(26, 76, 41, 13);
  Label9.SetCaption("Высота:");
  HeightEdit.SetBounds(72, 72, 49, 21);
  HeightEdit.SetEnabled(false);
  HeightEdit.SetTabOrder(3);

  // Inside ColorBox; the labels name the stripes of SampleColors beside them.
  Label4.SetBounds(8, 18, 50, 13);
  Label4.SetCaption("Ромашка:");
  Label3.SetBounds(8, 34, 41, 13);
  Label3.SetCaption("Яблоко:");
  Label5.SetBounds(8, 50, 40, 13);
  Label5.SetCaption("Киллер:");
  Label6.SetBounds(8, 66, 28, 13);
  Label6.SetCaption("Байк:");
  Label1.SetBounds(8, 82, 36, 13);
  Label1.SetCaption("Земля:");
  Label2.SetBounds(8, 98, 29, 13);
  Label2.SetCaption("Небо:");
  // The six labels step by 16 pixels from 18 to 98; six such steps take 96 of this image's 97
  // rows, so moving the labels or resizing the image breaks the pairing.
  SampleColors.SetBounds(64, 16, 57, 97);
  SelectLGR.SetBounds(8, 120, 113, 25);
  SelectLGR.SetCaption("Извлечь из LGR");
  SelectLGR.SetTabOrder(0);
  DefaultColors.SetBounds(8, 144, 113, 25);
  DefaultColors.SetCaption("Стандартные");
  DefaultColors.SetTabOrder(1);

  // Inside ScrollBox1 and ObjectBox.
  Map.SetBounds(0, 0, 153, 137);
  Map.Stretch = false;
  Map.SetCursorShape(Cursor::HandPoint);
  RadioButton1.SetBounds(8, 16, 113, 17);
  RadioButton1.SetCaption("Стандартные");
  // Does not uncheck DefaultSize, because only radio buttons of the same parent exclude each
  // other. Here too OnClick must not be bound yet, or it would run.
  RadioButton1.SetChecked(true);
  RadioButton1.SetTabOrder(0);
  ArrowApples.SetBounds(8, 32, 113, 17);
  ArrowApples.SetCaption("В виде стрелочек");
  ArrowApples.SetTabOrder(1);

  // The dialogs.
  OpenFile.Name = "OpenFile";
  SetColorDialog.Name = "SetColorDialog";
  SaveMapDialog.Name = "SaveMapDialog";
  OpenFile.Filter = "Elasto Mania Level (*.lev)|*.lev";
  OpenFile.Title = "Выберите уровень";
  OpenFile.Options = kHideReadOnly | kEnableSizing;
  // The colour dialog's flags reuse the bit values of the file dialogs' flags (kFullOpen equals
  // kHideReadOnly), so the two sets must not be mixed.
  SetColorDialog.Options = kFullOpen | kAnyColor;
  SaveMapDialog.DefaultExt = "bmp";
  SaveMapDialog.Filter = "Elasto Mania Map File (*.bmp) :P|*.bmp";
  SaveMapDialog.Title = "Сохранить...";
  // Assigning replaces the struct's default options, so the two defaults are repeated beside the
  // overwrite prompt.
  SaveMapDialog.Options = kOverwritePrompt | kHideReadOnly | kEnableSizing;
}

}  // namespace velmora
