// The window manager's close for a form's window. Qt drops a close for a window that a modal window
// blocks at the moment it handles the request, without a word, and a box that opens just then (its
// own event loop handles the queued close) blocks the window too: the user's click was lost. The
// close is taken here instead and reaches the form once no modal window blocks it; meanwhile the
// box in the way is brought forward, as it must be answered first.
#include "platform/ui/Form.h"
#include "platform/ui/Internal.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform::ui {

namespace {

xcb_atom_t internAtom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
  const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(r);
  return a;
}

// True when a modal window other than the window, and not one it is shown over, keeps input from it.
bool blockedByModal(QWidget* w) {
  QWindow* win = w->windowHandle();
  QWindow* modal = QGuiApplication::modalWindow();
  if (!win || !modal || modal == win) return false;
  for (QWindow* p = win->transientParent(); p; p = p->transientParent())
    if (p == modal) return false;
  if (modal->modality() == Qt::WindowModal) {
    for (QWindow* p = modal->transientParent(); p; p = p->transientParent())
      if (p == win) return true;
    return false;
  }
  return true;
}

class CloseRequests : public QObject, public QAbstractNativeEventFilter {
public:
  CloseRequests(xcb_atom_t protocols, xcb_atom_t deleteWindow) : protocols_(protocols), deleteWindow_(deleteWindow) {}

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    auto* ev = static_cast<xcb_generic_event_t*>(message);
    if ((ev->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
    auto* cm = reinterpret_cast<xcb_client_message_event_t*>(ev);
    if (cm->format != 32 || cm->type != protocols_ || cm->data.data32[0] != deleteWindow_) return false;
    QWidget* w = QWidget::find(WId(cm->window));
    if (!w || !w->isWindow() || !Form::fromWidget(w)) return false;
    for (const QPointer<QWidget>& p : pending_)
      if (p == w) return true;  // one close per window is enough
    pending_.emplace_back(w);
    // Delivered from the event loop, after the events that came with it (a key may close a box).
    QTimer::singleShot(0, this, [this] { deliver(); });
    return true;
  }

private:
  void deliver() {
    std::vector<QPointer<QWidget>> waiting;
    auto due = std::move(pending_);
    pending_.clear();
    for (const QPointer<QWidget>& w : due) {
      if (!w) continue;
      if (blockedByModal(w)) {
        if (QWindow* modal = QGuiApplication::modalWindow()) modal->requestActivate();
        waiting.push_back(w);
        continue;
      }
      w->close();  // the form's close box: Form_QueryUnload and Form_Unload decide
    }
    for (auto& w : waiting) pending_.push_back(w);
    if (!pending_.empty() && !retry_) {
      retry_ = true;
      QTimer::singleShot(50, this, [this] {
        retry_ = false;
        deliver();
      });
    }
  }

  xcb_atom_t protocols_, deleteWindow_;
  std::vector<QPointer<QWidget>> pending_;
  bool retry_ = false;
};

}  // namespace

void installCloseRequests() {
  static bool done = false;
  if (done || !qApp) return;
  done = true;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (!c) return;  // not on X11: nothing to take over
  auto* filter = new CloseRequests(internAtom(c, "WM_PROTOCOLS"), internAtom(c, "WM_DELETE_WINDOW"));
  filter->setParent(qApp);
  qApp->installNativeEventFilter(filter);
}

}  // namespace platform::ui
