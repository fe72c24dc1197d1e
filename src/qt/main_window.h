// The main window under Qt: builds a widget for every control of the window logic, mirrors the
// controls' state into the widgets, and feeds the user's input back into the logic. All
// behaviour is the logic's; this class only shows it. Its own are the conveniences of a desktop
// window: files dropped on it open through the logic, and the map's view zooms (Ctrl + wheel;
// Ctrl+0 back to 1:1, Ctrl++ and Ctrl+- by steps) without touching the map itself.
#pragma once

#include <QMetaObject>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <string>
#include <unordered_map>
#include <vector>

#include "qt_desktop.h"
#include "window/map_zoom.h"
#include "window/velmora.h"
#include "window_size.h"

class QScrollArea;

namespace velmora {

class MainWindow : public QWidget {
 public:
  MainWindow();
  ~MainWindow() override;

  TVelmora& Logic() { return logic_; }
  QtDesktop& Screen() { return desktop_; }

  // Runs the creation handler with the command-line arguments (Qt's own options removed).
  // Call once, before the window is first shown.
  void Start(const std::vector<std::string>& arguments);

  // The widget that shows a control, or null (the form itself is this window).
  QWidget* WidgetFor(const Control& control) const;

  // The frame the window system adds around the client area, as far as it is known.
  QSize Frame() const { return frame_; }

  // How much the map's view is magnified.
  double MapZoomFactor() const { return zoom_.Factor(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Build(Control& parent, QWidget* parentWidget);
  QWidget* MakeWidget(Control& control, QWidget* parentWidget);
  void Mirror(Control& control);
  void MirrorImage(Control& control, QWidget* widget);
  void MirrorAll(Control& control);
  void UpdateScrollContent(const Control& scrollBox);
  void ApplyTabOrder();
  void OnFocusChanged(QWidget* now);
  void FocusFromLogic();
  void LearnFrame();
  void CentreOnScreen();
  // The place of a control's widget: the map's scaled by the view's zoom.
  QRect ShownBounds(const Control& control) const;
  // Shows the map at the zoom's factor, keeping the map's point under `anchor` (viewport
  // coordinates) where it is.
  void ApplyZoom(QPointF anchor);
  void ApplyZoomAtCentre();

  QtDesktop desktop_;
  TVelmora logic_;
  OuterSize design_frame_;
  OuterSize minimum_outer_;
  QSize frame_;
  QSize requested_client_;  // the size the window last set itself; other sizes are the user's
  QSize last_accepted_;
  bool user_resized_ = false;
  MapZoom zoom_;
  double shown_zoom_ = 1;
  QScrollArea* map_area_ = nullptr;
  QMetaObject::Connection focus_connection_;
  std::unordered_map<const Control*, QWidget*> widgets_;
  std::unordered_map<const QWidget*, Control*> controls_;
};

}  // namespace velmora
