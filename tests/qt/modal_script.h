// Answers the modal dialogs that a handler opens while the test waits inside it. The answers are
// taken in order, each given the dialog; a dialog with no answer left is rejected and counted,
// so an unexpected dialog fails the test instead of hanging it.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <utility>

namespace velmora {

class ModalScript {
 public:
  using Answer = std::function<void(QWidget*)>;

  explicit ModalScript(std::deque<Answer> answers = {}) : answers_(std::move(answers)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(5);
  }

  int Answered() const { return answered_; }
  int Unexpected() const { return unexpected_; }
  bool AllAnswered() const { return answers_.empty(); }

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible() || modal == last_) return;
    last_ = modal;
    if (answers_.empty()) {
      ++unexpected_;
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
      return;
    }
    ++answered_;
    // Answered from a fresh event: an answer that opens a further dialog (a question on
    // overwriting) blocks there, and this timer must stay free to answer that one too.
    QTimer::singleShot(0, modal, [answer = std::move(answers_.front()), modal] { answer(modal); });
    answers_.pop_front();
  }

  std::deque<Answer> answers_;
  QTimer timer_;
  QPointer<QWidget> last_;
  int answered_ = 0;
  int unexpected_ = 0;
};

}  // namespace velmora
