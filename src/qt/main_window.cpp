#include "main_window.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "app_icon.h"
#include "control_widgets.h"
#include "display_text.h"
#include "window/file_drop.h"

namespace velmora {
namespace {

Qt::CursorShape ShapeOf(Cursor cursor) {
  switch (cursor) {
    case Cursor::Hourglass: return Qt::WaitCursor;
    case Cursor::HandPoint: return Qt::PointingHandCursor;
    case Cursor::Default: break;
  }
  return Qt::ArrowCursor;
}

std::string Utf8(const QString& text) { return text.toStdString(); }

// The children of a control that take part in the tab order, in that order.
std::vector<Control*> TabChildren(const Control& parent) {
  std::vector<Control*> list;
  for (Control* c : parent.Children())
    if (c->TabOrder() != kNoTabOrder) list.push_back(c);
  std::stable_sort(list.begin(), list.end(), [](const Control* a, const Control* b) {
    return a->TabOrder() < b->TabOrder();
  });
  return list;
}

// The file a drag brings, when the window opens it: one local file of a level or replay type.
std::optional<std::string> FileOfDrag(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return std::nullopt;
  std::vector<std::string> paths;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) return std::nullopt;  // the readers read files, not addresses
    paths.push_back(LogicPath(url.toLocalFile()));
  }
  return FileToOpenOnDrop(paths);
}

}  // namespace

MainWindow::MainWindow() : desktop_(this), logic_(desktop_) {
  design_frame_ = DesignFrame(logic_);
  minimum_outer_ = MinimumOuterSize(logic_);
  frame_ = QSize(design_frame_.Width, design_frame_.Height);

  setWindowIcon(AppIcon());
  // "MS Sans Serif" at 8 points where it exists; elsewhere a face of about its width (the
  // Helvetica-like ones, so the design's texts fit their controls), or else the nearest
  // sans-serif face the system offers.
  QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                             {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Arial"),
                              QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"),
                              QStringLiteral("Helvetica")});
  QFont font(QStringLiteral("MS Sans Serif"), 8);
  font.setStyleHint(QFont::SansSerif);
  setFont(font);
  // The window's background is the button face colour.
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Button));
  setPalette(palette);
  setAutoFillBackground(true);

  Build(logic_, this);
  MirrorAll(logic_);
  ApplyTabOrder();

  setMinimumSize(minimum_outer_.Width - frame_.width(), minimum_outer_.Height - frame_.height());
  requested_client_ = QSize(logic_.Width() - frame_.width(), logic_.Height() - frame_.height());
  resize(requested_client_);
  CentreOnScreen();

  desktop_.AfterModal = [this] { FocusFromLogic(); };

  setAcceptDrops(true);
  map_area_ = qobject_cast<QScrollArea*>(WidgetFor(logic_.ScrollBox1));
  if (map_area_ != nullptr) map_area_->viewport()->installEventFilter(this);
  const auto shortcut = [this](const QKeySequence& keys, auto action) {
    auto* s = new QShortcut(keys, this);
    s->setContext(Qt::WindowShortcut);
    connect(s, &QShortcut::activated, this, action);
  };
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_0), [this] {
    if (zoom_.Reset()) ApplyZoomAtCentre();
  });
  shortcut(QKeySequence::ZoomIn, [this] {
    if (zoom_.Step(1)) ApplyZoomAtCentre();
  });
  shortcut(QKeySequence::ZoomOut, [this] {
    if (zoom_.Step(-1)) ApplyZoomAtCentre();
  });
  focus_connection_ = connect(qApp, &QApplication::focusChanged, this,
                              [this](QWidget*, QWidget* now) { OnFocusChanged(now); });
}

MainWindow::~MainWindow() {
  // The members go before the base class deletes the widgets, so the widgets go first here,
  // while the controls their events reach still exist, and nothing mirrors into them meanwhile.
  disconnect(focus_connection_);
  for (auto& [control, widget] : widgets_) const_cast<Control*>(control)->OnStateChanged = nullptr;
  logic_.OnStateChanged = nullptr;
  desktop_.AfterModal = nullptr;
  if (map_area_ != nullptr) map_area_->viewport()->removeEventFilter(this);
  map_area_ = nullptr;
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  widgets_.clear();
  controls_.clear();
}

void MainWindow::Start(const std::vector<std::string>& arguments) {
  logic_.FormCreate(arguments);
  FocusFromLogic();
}

QWidget* MainWindow::WidgetFor(const Control& control) const {
  const auto it = widgets_.find(&control);
  return it == widgets_.end() ? nullptr : it->second;
}

void MainWindow::Build(Control& parent, QWidget* parentWidget) {
  parent.OnStateChanged = [this](Control& c) { Mirror(c); };
  for (Control* child : parent.Children()) {
    QWidget* widget = MakeWidget(*child, parentWidget);
    widget->setObjectName(QString::fromStdString(child->Name()));
    widgets_[child] = widget;
    controls_[widget] = child;
    QWidget* inner = widget;
    if (auto* area = qobject_cast<QScrollArea*>(widget)) inner = area->widget();
    Build(*child, inner);
  }
}

QWidget* MainWindow::MakeWidget(Control& control, QWidget* parentWidget) {
  if (dynamic_cast<Label*>(&control) != nullptr) {
    auto* w = new QLabel(parentWidget);
    w->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    w->setTextFormat(Qt::PlainText);
    return w;
  }
  if (auto* button = dynamic_cast<Button*>(&control)) {
    auto* w = new QPushButton(parentWidget);
    w->setAutoDefault(false);
    connect(w, &QPushButton::clicked, this, [this, button] {
      button->Click();
      FocusFromLogic();
    });
    return w;
  }
  if (dynamic_cast<GroupBox*>(&control) != nullptr) return new QGroupBox(parentWidget);
  if (auto* radio = dynamic_cast<RadioButton*>(&control)) {
    auto* w = new LogicRadioButton(parentWidget);
    w->setAutoExclusive(false);  // the logic makes the buttons of one parent exclude each other
    connect(w, &QRadioButton::clicked, this, [this, radio] {
      radio->Click();
      Mirror(*radio);  // the logic may have left it as it was
      FocusFromLogic();
    });
    return w;
  }
  if (auto* edit = dynamic_cast<Edit*>(&control)) {
    auto* w = new QLineEdit(parentWidget);
    // A file dropped on a size field opens like one dropped anywhere else on the window,
    // instead of typing its path into the field.
    w->setAcceptDrops(false);
    // Only the user's own typing counts as an edit; the logic's writes come back through Mirror.
    connect(w, &QLineEdit::textEdited, this, [this, edit](const QString& text) {
      edit->UserSetText(Utf8(text));
      Mirror(*edit);
      FocusFromLogic();
    });
    return w;
  }
  if (auto* image = dynamic_cast<Image*>(&control)) {
    auto* w = new ImageWidget(parentWidget);
    w->OnMouseDown = [this, image](MouseButton button, ShiftState shift, int x, int y) {
      image->MouseDown(button, shift, x, y);
      FocusFromLogic();
    };
    return w;
  }
  if (dynamic_cast<ScrollBox*>(&control) != nullptr) {
    auto* w = new QScrollArea(parentWidget);
    w->setFrameShape(QFrame::NoFrame);
    w->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    w->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    w->setWidgetResizable(false);
    auto* content = new QWidget;
    content->resize(0, 0);
    w->setWidget(content);
    return w;
  }
  return new QWidget(parentWidget);  // a kind of control this window does not know: a blank area
}

void MainWindow::MirrorAll(Control& control) {
  Mirror(control);
  for (Control* child : control.Children()) MirrorAll(*child);
}

void MainWindow::Mirror(Control& control) {
  if (&control == &logic_) {
    setWindowTitle(DisplayText(logic_.Caption()));
    setEnabled(logic_.Enabled());
    return;  // the outer size is the window system's; the logic hears of it in resizeEvent
  }
  QWidget* w = WidgetFor(control);
  if (w == nullptr) return;

  QRect bounds = ShownBounds(control);
  if (auto* label = dynamic_cast<Label*>(&control)) {
    auto* q = static_cast<QLabel*>(w);
    const QString text = DisplayText(label->Caption());
    if (q->text() != text) q->setText(text);
    // The substitute face may be wider than the designed one: a label grows to its text rather
    // than cut it, and an auto-sizing label always takes its text's width.
    if (!text.isEmpty()) {
      const QFontMetrics metrics(q->font());
      const int textWidth = metrics.horizontalAdvance(text);
      bounds.setWidth(label->AutoSize() ? textWidth : std::max(bounds.width(), textWidth));
      bounds.setHeight(std::max(bounds.height(), metrics.height()));
    }
  } else if (auto* button = dynamic_cast<Button*>(&control)) {
    static_cast<QPushButton*>(w)->setText(DisplayText(button->Caption()));
  } else if (auto* box = dynamic_cast<GroupBox*>(&control)) {
    static_cast<QGroupBox*>(w)->setTitle(DisplayText(box->Caption()));
  } else if (auto* radio = dynamic_cast<RadioButton*>(&control)) {
    auto* q = static_cast<QRadioButton*>(w);
    q->setText(DisplayText(radio->Caption()));
    if (q->isChecked() != radio->Checked()) q->setChecked(radio->Checked());
  } else if (auto* edit = dynamic_cast<Edit*>(&control)) {
    auto* q = static_cast<QLineEdit*>(w);
    const QString text = DisplayText(edit->Text());
    if (q->text() != text) {
      q->setText(text);
      q->setCursorPosition(
          0);  // a written text puts the caret at its start, as a Windows edit does
    }
  } else if (dynamic_cast<Image*>(&control) != nullptr) {
    MirrorImage(control, w);
  }

  if (w->geometry() != bounds) w->setGeometry(bounds);
  if (w->isEnabled() != control.Enabled()) w->setEnabled(control.Enabled());
  if (w->isVisibleTo(w->parentWidget()) != control.Visible()) w->setVisible(control.Visible());
  if (control.CursorShape() == Cursor::Default) {
    w->unsetCursor();
  } else {
    w->setCursor(ShapeOf(control.CursorShape()));
  }
  if (dynamic_cast<ScrollBox*>(&control) != nullptr) UpdateScrollContent(control);
  if (control.Parent() != nullptr && dynamic_cast<ScrollBox*>(control.Parent()) != nullptr)
    UpdateScrollContent(*control.Parent());
  if (control.Focused() && !w->hasFocus()) w->setFocus(Qt::OtherFocusReason);
}

void MainWindow::MirrorImage(Control& control, QWidget* widget) {
  auto& image = static_cast<Image&>(control);
  auto* w = static_cast<ImageWidget*>(widget);
  const QRect bounds = ShownBounds(control);
  // A notification that changed nothing else is a change of the picture's pixels.
  const bool onlyPixels = w->geometry() == bounds && w->isEnabled() == control.Enabled() &&
                          w->isVisibleTo(w->parentWidget()) == control.Visible();
  // The widget paints from the picture's own memory: a new picture is handed over, new pixels
  // are painted again.
  if (w->Picture() != image.Picture()) {
    w->SetPicture(image.Picture());
  } else if (onlyPixels) {
    w->update();
  }
}

void MainWindow::UpdateScrollContent(const Control& scrollBox) {
  auto* area = qobject_cast<QScrollArea*>(WidgetFor(scrollBox));
  if (area == nullptr || area->widget() == nullptr) return;
  // The scroll range covers every visible child, as far right and down as it reaches.
  int right = 0, bottom = 0;
  for (const Control* c : scrollBox.Children()) {
    if (!c->Visible()) continue;
    const QRect shown = ShownBounds(*c);
    right = std::max(right, shown.x() + shown.width());
    bottom = std::max(bottom, shown.y() + shown.height());
  }
  if (area->widget()->size() != QSize(right, bottom)) area->widget()->resize(right, bottom);
}

void MainWindow::ApplyTabOrder() {
  std::vector<QWidget*> chain;
  std::function<void(const Control&)> walk = [&](const Control& parent) {
    for (Control* c : TabChildren(parent)) {
      QWidget* w = WidgetFor(*c);
      if (w == nullptr) continue;
      if (!TabChildren(*c).empty()) {
        walk(*c);
      } else if (w->focusPolicy() != Qt::NoFocus) {
        chain.push_back(w);
      }
    }
  };
  walk(logic_);
  for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void MainWindow::OnFocusChanged(QWidget* now) {
  // Only a control of this window takes the logic's focus; a dialog or another window leaves the
  // logic's focus owner as it was, as the form keeps its active control meanwhile.
  for (QWidget* w = now; w != nullptr && w != this; w = w->parentWidget()) {
    const auto it = controls_.find(w);
    if (it != controls_.end()) {
      it->second->SetFocus();
      return;
    }
  }
}

void MainWindow::FocusFromLogic() {
  Control* focused = logic_.FocusedControl();
  if (focused == nullptr) return;
  QWidget* w = WidgetFor(*focused);
  if (w != nullptr && !w->hasFocus() && w->focusPolicy() != Qt::NoFocus)
    w->setFocus(Qt::OtherFocusReason);
}

void MainWindow::CentreOnScreen() {
  const QScreen* screen =
      this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  const QSize outer = size() + frame_;
  move(area.x() + (area.width() - outer.width()) / 2,
       area.y() + (area.height() - outer.height()) / 2);
}

void MainWindow::LearnFrame() {
  if (!isVisible()) return;
  const QSize real = frameGeometry().size() - geometry().size();
  // A window system that adds no frame at all (no window manager) reports nothing to learn.
  if ((real.width() <= 0 && real.height() <= 0) || real == frame_) return;
  frame_ = real;
  setMinimumSize(minimum_outer_.Width - frame_.width(), minimum_outer_.Height - frame_.height());
  if (!user_resized_) {
    requested_client_ = QSize(logic_.Width() - frame_.width(), logic_.Height() - frame_.height());
    resize(requested_client_);
    CentreOnScreen();
  }
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  LearnFrame();
}

void MainWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  LearnFrame();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LearnFrame();
  const QSize client = event->size();
  if (client != requested_client_) user_resized_ = true;
  const QSize outer = client + frame_;
  bool accepted = true;
  logic_.FormCanResize(outer.width(), outer.height(), accepted);
  if (!accepted && last_accepted_.isValid() && last_accepted_ != client) {
    resize(last_accepted_);  // refused as a whole: both dimensions go back
    return;
  }
  last_accepted_ = client;
  logic_.SetBounds(logic_.Left(), logic_.Top(), outer.width(), outer.height());
  logic_.FormResize(client.width(), client.height());
}

QRect MainWindow::ShownBounds(const Control& control) const {
  if (&control != &logic_.Map || zoom_.IsOneToOne())
    return QRect(control.Left(), control.Top(), control.Width(), control.Height());
  // A part of a pixel still shows; the widget never grows past what Qt can hold.
  const double z = zoom_.Factor();
  const auto scaled = [z](std::int32_t v) {
    return static_cast<int>(std::min(std::ceil(v * z), static_cast<double>(QWIDGETSIZE_MAX)));
  };
  return QRect(scaled(control.Left()), scaled(control.Top()), scaled(control.Width()),
               scaled(control.Height()));
}

void MainWindow::ApplyZoom(QPointF anchor) {
  auto* map = static_cast<ImageWidget*>(WidgetFor(logic_.Map));
  if (map_area_ == nullptr || map == nullptr) return;
  QScrollBar* h = map_area_->horizontalScrollBar();
  QScrollBar* v = map_area_->verticalScrollBar();
  // The map's point under the anchor, in picture pixels, before the change.
  const QPointF point = (anchor + QPointF(h->value(), v->value())) / shown_zoom_;
  shown_zoom_ = zoom_.Factor();
  map->SetZoom(shown_zoom_);
  Mirror(logic_.Map);
  h->setValue(static_cast<int>(std::lround(point.x() * shown_zoom_ - anchor.x())));
  v->setValue(static_cast<int>(std::lround(point.y() * shown_zoom_ - anchor.y())));
}

void MainWindow::ApplyZoomAtCentre() {
  if (map_area_ == nullptr) return;
  ApplyZoom(QRectF(map_area_->viewport()->rect()).center());
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (map_area_ != nullptr && watched == map_area_->viewport() && event->type() == QEvent::Wheel) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    // Ctrl + wheel zooms the map; the plain wheel scrolls it as before.
    if (wheel->modifiers() & Qt::ControlModifier) {
      if (zoom_.Wheel(wheel->angleDelta().y())) ApplyZoom(wheel->position());
      wheel->accept();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Refused by not taking the drag: the pointer shows at once that the window will not open it.
  if (!FileOfDrag(event->mimeData())) return event->ignore();
  event->setDropAction(Qt::CopyAction);  // the dropped file stays where it is
  event->accept();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
  if (!FileOfDrag(event->mimeData())) return event->ignore();
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const std::optional<std::string> file = FileOfDrag(event->mimeData());
  if (!file) return event->ignore();
  event->setDropAction(Qt::CopyAction);
  event->accept();
  // Opened once the drop is over: the replay's level dialog and the readers' messages are
  // modal, and the program the file came from must not wait for them to finish its drag.
  QTimer::singleShot(0, this, [this, path = *file] {
    logic_.FileDropped(path);
    FocusFromLogic();
  });
}

}  // namespace velmora
