/*
 * Ties a form object to a Qt window that is made at load and thrown away at unload, while the
 * object itself lives on. Properties reach the window through window(), which loads the form
 * first, so merely reading one can run Form_Load. Loading creates the controls, runs Design with
 * events held back and then Form_Load; closing asks Form_QueryUnload and Form_Unload before
 * anything is destroyed. Keys are caught by an application-wide filter and offered to menus,
 * dialog buttons and handlers before Qt's widgets get them. Any handler may unload its own form,
 * which is why loaded_, window_ or form_ is tested again after such calls.
 */
#include "platform/ui/Form.h"

#include "platform/core/VbError.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Internal.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Probe.h"
#include "platform/ui/TextFit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QUrl>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <optional>

namespace platform::ui {

namespace {
// In order of loading; a form enters just before its Design and leaves near the end of doUnload.
std::vector<Form*> g_loaded;
Form* g_active = nullptr;
std::vector<DefaultFormBase*>& defaults() {
  // Built on first use, so a DefaultFormBase constructed during static initialisation finds the
  // list ready.
  static std::vector<DefaultFormBase*> v;
  return v;
}

int shiftOf(Qt::KeyboardModifiers m) { return toShiftMask(m); }
float tw(double px) { return float(px * kTwipsPerPixel); }
// Other buttons give 0.
int btn(Qt::MouseButton b) { return b == Qt::LeftButton ? 1 : b == Qt::RightButton ? 2 : b == Qt::MiddleButton ? 4 : 0; }
}  // namespace

// Window settings of one load. doLoad replaces the whole object, so each load starts from these
// defaults and Design sets them anew. Empty back and fore mean that the palette's colour is
// reported.
struct Form::Style {
  int border = vbSizable;
  bool controlBox = true, minButton = true, maxButton = true, showInTaskbar = true;
  bool keyPreview = false, topMost = false, placed = false, dragBackground = false;
  int startUp = vbStartUpWindowsDefault;
  int mousePointer = 0, oleDrop = 0, state = vbNormal;
  std::optional<uint32_t> back, fore;
  std::vector<Control*> dragHandles;
};

// ---- The Qt window of a form: menu bar on top, the client area below ----
class FormWindow : public QWidget {
public:
  explicit FormWindow(Form* f) : QWidget(nullptr, Qt::Window), form_(f) {
    client_ = new ClientArea(this);
    // The window's lifetime belongs to doUnload; closing must not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
  }
  // Cleared by doUnload before the window goes. A window waiting for deleteLater can still receive
  // events, so the event methods test it first.
  Form* form_;
  QWidget* client() const { return client_; }
  QMenuBar* menuBar() {
    if (!bar_) {
      bar_ = new QMenuBar(this);
      // Keeps the bar inside the window, where layoutChildren reserves room for it.
      bar_->setNativeMenuBar(false);
      bar_->show();
      layoutChildren();
    }
    return bar_;
  }
  // Also shows or hides the bar: one without a visible action is hidden and takes no room.
  int barHeight() const {
    if (!bar_) return 0;
    bool any = false;
    for (QAction* a : bar_->actions()) any = any || a->isVisible();
    bar_->setVisible(any);
    return any ? bar_->sizeHint().height() : 0;
  }
  // The client area at a size in pixels; the menu bar comes on top of it.
  void setClientPixels(QSize client, bool fixed) {
    sized_ = true;
    lastBar_ = barHeight();
    // A client of 300 by 200 pixels under a 22-pixel bar needs a window of 300 by 222.
    const QSize sz(client.width(), client.height() + lastBar_);
    if (fixed) setFixedSize(sz);
    else {
      // Limits left by an earlier fixed size would stop resize from taking effect.
      setMinimumSize(0, 0);
      setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
      resize(sz);
    }
    layoutChildren();
  }
  void layoutChildren() {
    int h = barHeight();
    // A menu bar that comes (or goes) after the client size was given keeps the client's size.
    if (sized_ && h != lastBar_) {
      const QSize sz(width(), height() + h - lastBar_);
      // Stored before the resize, which can re-enter this method through resizeEvent; with the old
      // value the difference would be added again.
      lastBar_ = h;
      // Equal limits mark a fixed window, which plain resize could not change.
      if (minimumSize() == maximumSize()) setFixedSize(sz);
      else resize(sz);
    }
    if (bar_) bar_->setGeometry(0, 0, width(), h);
    client_->setGeometry(0, h, width(), std::max(0, height() - h));
  }

protected:
  void closeEvent(QCloseEvent* e) override {
    // Qt must not hide the window by itself: closeRequested asks the form's handlers, and doUnload
    // hides it if they agree.
    e->ignore();
    if (!form_) return;
    // While a Dispatch is alive doUnload defers the deletion, so the window outlives the event it
    // is handling.
    Dispatch d;
    form_->closeRequested(vbFormControlMenu);
  }
  void resizeEvent(QResizeEvent*) override {
    // Laid out first, so Form_Resize finds the client area already at its new size.
    layoutChildren();
    if (!form_) return;
    Dispatch d;
    form_->Form_Resize();
  }
  void changeEvent(QEvent* e) override {
    QWidget::changeEvent(e);
    // Only gaining activation is handled. Switching to another program therefore runs no
    // Form_Deactivate; that comes when another form becomes active or this one is hidden.
    if (e->type() == QEvent::ActivationChange && form_ && isActiveWindow()) {
      Dispatch d;
      form_->activated();
    }
  }
  void hideEvent(QHideEvent* e) override {
    QWidget::hideEvent(e);
    // Ends a modal Show whichever way the window was hidden.
    if (form_ && form_->modalLoop_) form_->modalLoop_->quit();
  }
  void dragEnterEvent(QDragEnterEvent* e) override {
    if (form_ && form_->style_->oleDrop == 1 && e->mimeData()->hasUrls()) e->acceptProposedAction();
  }
  void dropEvent(QDropEvent* e) override {
    if (!form_) return;
    QStringList files;
    // Links to other places than local files are skipped, and a drop of nothing else is not
    // accepted.
    for (const QUrl& u : e->mimeData()->urls())
      if (u.isLocalFile()) files << u.toLocalFile();
    if (files.isEmpty()) return;
    e->acceptProposedAction();
    Dispatch d;
    form_->Form_OLEDragDrop(files);
  }

private:
  class ClientArea : public QWidget {
  public:
    explicit ClientArea(FormWindow* w) : QWidget(w), win_(w) { setAutoFillBackground(true); }

  protected:
    void mousePressEvent(QMouseEvent* e) override {
      Form* f = win_->form_;
      if (!f) return;
      Dispatch d;
      f->Form_MouseDown(btn(e->button()), shiftOf(e->modifiers()), tw(e->position().x()), tw(e->position().y()));
    }
    void mouseMoveEvent(QMouseEvent* e) override {
      if (Form* f = win_->form_) {
        Dispatch d;
        // Here the buttons held down are added up, so left and right together give 3, whereas
        // press and release name the one button that changed.
        int b = ((e->buttons() & Qt::LeftButton) ? 1 : 0) | ((e->buttons() & Qt::RightButton) ? 2 : 0);
        f->Form_MouseMove(b, shiftOf(e->modifiers()), tw(e->position().x()), tw(e->position().y()));
      }
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
      Form* f = win_->form_;
      if (!f) return;
      Dispatch d;
      f->Form_MouseUp(btn(e->button()), shiftOf(e->modifiers()), tw(e->position().x()), tw(e->position().y()));
      // form_ is read again because Form_MouseUp may have unloaded the form. A release outside the
      // area gives no click.
      if (win_->form_ && rect().contains(e->position().toPoint())) win_->form_->Form_Click();
    }
    void mouseDoubleClickEvent(QMouseEvent*) override {
      if (Form* f = win_->form_) {
        Dispatch d;
        f->Form_DblClick();
      }
    }
    void paintEvent(QPaintEvent* e) override {
      // The background comes first, so that what Form_Paint draws stays on top.
      QWidget::paintEvent(e);
      if (Form* f = win_->form_) {
        Dispatch d;
        f->Form_Paint();
      }
    }

  private:
    FormWindow* win_;
  };
  QWidget* client_;
  QMenuBar* bar_ = nullptr;
  bool sized_ = false;
  // The bar height already counted in the window's size; layoutChildren compares against it.
  int lastBar_ = 0;
};

// ---- Keys: menu shortcuts, key preview, then the focused control ----
bool g_keyBypass = false;

namespace {
// Sees key events before their widget does and passes each to the form once. A result of true
// keeps the key from the widget.
class KeyFilter : public QObject {
public:
  bool eventFilter(QObject* obj, QEvent* ev) override {
    // sendKey has already run dispatchKey for the event it sends; without this the handlers would
    // run twice.
    if (g_keyBypass) return false;
    if (ev->type() != QEvent::KeyPress && ev->type() != QEvent::KeyRelease) return false;
    auto* w = qobject_cast<QWidget*>(obj);
    if (!w) return false;
    QWidget* focus = QApplication::focusWidget();
    // Qt offers an ignored key to the parent widgets in turn. Taking only the focused widget, or
    // the window when nothing has focus, keeps one key press from being dispatched at each level.
    if (w != focus && !(focus == nullptr && w->isWindow())) return false;
    Form* f = Form::fromWidget(w->window());
    if (!f) return false;
    auto* ke = static_cast<QKeyEvent*>(ev);
    int vk = toKeyCode(ke->key(), ke->modifiers());
    // A key without a code here goes to the widget untouched.
    if (vk == 0) return false;
    Dispatch d;
    return f->dispatchKey(vk, toShiftMask(ke->modifiers()), controlOf(w), ev->type() == QEvent::KeyRelease);
  }
};
}  // namespace

// Called at each load, but installs one filter for the whole program.
void installKeyFilter() {
  static KeyFilter* filter = nullptr;
  if (filter || !qApp) return;
  filter = new KeyFilter;
  filter->setParent(qApp);
  qApp->installEventFilter(filter);
}

void relayoutForm(Form* f) {
  // Uses existingWindow so that a form not loaded stays that way; null is accepted too.
  if (auto* w = dynamic_cast<FormWindow*>(f ? f->existingWindow() : nullptr)) w->layoutChildren();
}

// ---- Form ----
namespace {
// The windows are laid out in twips for a small 8-point face; the desktop's larger default would
// clip captions, so every form starts from a narrow 11-pixel face.
void useFormFont() {
  static bool done = false;
  // done is set only once an application exists, so a call made before that is repeated by the
  // next form.
  if (done || !QApplication::instance()) return;
  done = true;
  QFont f(QStringLiteral("DejaVu Sans Condensed"));
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(11);
  QApplication::setFont(f);
}

// A style icon made on first use. Qt builds some icons when a widget is made (the menu bar's
// overflow button); reading their picture files loads every image plugin, which was most of the
// cost of making a menu bar. The button is hidden until the bar runs out of room.
class DeferredStyleIcon : public QIconEngine {
public:
  DeferredStyleIcon(const QStyle* style, QStyle::StandardPixmap which, const QWidget* widget)
      : style_(style), which_(which), widget_(widget) {}
  // A clone takes along the icon if it was already made, so it isn't read twice.
  DeferredStyleIcon(const DeferredStyleIcon& o) : QIconEngine(o), style_(o.style_), which_(o.which_), widget_(o.widget_), icon_(o.icon_) {}
  void paint(QPainter* p, const QRect& r, QIcon::Mode mode, QIcon::State state) override {
    icon().paint(p, r, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override { return icon().pixmap(size, mode, state); }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return icon().pixmap(size, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override { return icon().actualSize(size, mode, state); }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override { return icon().availableSizes(mode, state); }
  QIconEngine* clone() const override { return new DeferredStyleIcon(*this); }
  QString key() const override { return QStringLiteral("DeferredStyleIcon"); }

private:
  QIcon& icon() {
    // The widget may be gone by now; the QPointer then gives null, not a dangling pointer.
    if (!icon_) icon_ = style_->standardIcon(which_, nullptr, widget_.data());
    return *icon_;
  }
  const QStyle* style_;
  QStyle::StandardPixmap which_;
  QPointer<const QWidget> widget_;
  std::optional<QIcon> icon_;
};

class SuiteStyle : public QProxyStyle {
public:
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
    // The deferred icon asks the base style. Asking this style would only return another deferred
    // icon, without end.
    if (!option && (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton))
      return QIcon(new DeferredStyleIcon(baseStyle(), which, widget));
    return QProxyStyle::standardIcon(which, option, widget);
  }
};

void useSuiteStyle() {
  static bool done = false;
  if (done || !QApplication::instance()) return;
  done = true;
  // The application takes ownership of the style.
  QApplication::setStyle(new SuiteStyle);
}
}  // namespace

Form::Form(const QString& name) : name_(name), style_(std::make_unique<Style>()) {
  useFormFont();
  useSuiteStyle();
  installProbe();
}

Form::~Form() {
  // Goes straight to doUnload without asking: the derived form is already destroyed here, so its
  // handlers could no longer run.
  if (loaded_) doUnload();
  if (g_active == this) g_active = nullptr;
}

void Form::Initialize() {
  if (initialized_) return;
  // Set before the handler, which may use properties that lead back here. doUnload leaves it set,
  // so a second load does not run Form_Initialize again.
  initialized_ = true;
  Dispatch d;
  Form_Initialize();
}

void Form::ensureLoaded() {
  // Comes before the test below, since Form_Initialize may itself load the form.
  if (!initialized_) Initialize();
  // Design and Form_Load use properties that come back here and must not start a second load.
  // During unloading nothing is loaded either, so window() gives null and the getters return their
  // fallback values.
  if (loaded_ || loading_ || unloading_) return;
  doLoad();
}

void Form::Load() { ensureLoaded(); }

// Makes the window, then the controls, then applies the design, and runs Form_Load last, when
// everything it may touch exists.
void Form::doLoad() {
  Dispatch d;
  SheetsHeld sheets;
  installKeyFilter();
  installCloseRequests();
  loading_ = true;
  style_ = std::make_unique<Style>();
  window_ = new FormWindow(this);
  window_->setWindowTitle(name_);
  window_->resize(twipsToPixels(4800), twipsToPixels(3600));
  // Values set by Design must not raise handlers such as Change.
  ++g_eventsSuppressed;
  // A copy, so that controls_ may change while controls are being created.
  std::vector<Control*> all = controls_;
  for (Control* c : all) {
    // A control in a container becomes a child of the container's area; otherwise it goes on the
    // form's client area.
    QWidget* parent = c->ContainerControl() ? c->ContainerControl()->childArea() : nullptr;
    c->create(parent ? parent : window_->client());
  }
  // From here the form counts as loaded, while loading_ stays set until Form_Load returns.
  loaded_ = true;
  g_loaded.push_back(this);
  Design();
  // Needed even if Design set no border or button, because the new window still has plain Qt
  // flags.
  applyWindowFlags();
  window_->layoutChildren();
  --g_eventsSuppressed;
  // Form_Load runs with events on, also when this load happens inside another form's design.
  const int outer = g_eventsSuppressed;
  // If another form's design loads this one, the counter may stand at 1: it is set to 0 for
  // Form_Load and put back to 1 afterwards.
  g_eventsSuppressed = 0;
  Form_Load();
  g_eventsSuppressed = outer;
  loading_ = false;
}

bool Form::Unload() {
  // True means that the form is not loaded or is already on its way out.
  if (!loaded_ || unloading_) return true;
  return closeRequested(vbFormCode);
}

// Returns whether the form is gone. Form_Unload runs only if Form_QueryUnload did not cancel, and
// either can keep the form by setting cancel.
bool Form::closeRequested(int mode) {
  if (!loaded_ || unloading_) return true;
  Dispatch d;
  int cancel = 0;
  Form_QueryUnload(cancel, mode);
  // If the handler itself unloaded the form, the answer is true whatever cancel says.
  if (cancel || !loaded_) return !loaded_;
  Form_Unload(cancel);
  if (cancel || !loaded_) return !loaded_;
  doUnload();
  return true;
}

// Takes the window down without asking. The object stays usable, and its next use loads it afresh.
void Form::doUnload() {
  unloading_ = true;
  if (modalLoop_) modalLoop_->quit();
  if (g_active == this) g_active = nullptr;
  FormWindow* w = window_;
  // Both links are cut before hiding, so neither the hide event nor the controls' cleanup can
  // reach the form through the window.
  window_ = nullptr;
  w->form_ = nullptr;
  w->hide();
  // Last registered goes first, the reverse of creation.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) (*it)->destroyed();
  // Moved out first, so a callback added while these run is kept for the next unload.
  auto callbacks = std::move(unloadCallbacks_);
  unloadCallbacks_.clear();
  for (auto& fn : callbacks) fn();
  g_loaded.erase(std::remove(g_loaded.begin(), g_loaded.end(), this), g_loaded.end());
  loaded_ = false;
  loading_ = false;
  unloading_ = false;
  // Inside an event the window may still be on the call stack, so Qt deletes it later; otherwise
  // it goes at once.
  if (Dispatch::depth() > 0) w->deleteLater();
  else delete w;
}

void Form::registerControl(Control* c) { controls_.push_back(c); }
void Form::unregisterControl(Control* c) { controls_.erase(std::remove(controls_.begin(), controls_.end(), c), controls_.end()); }
void Form::registerMenu(Menu* m) { menus_.push_back(m); }
void Form::unregisterMenu(Menu* m) { menus_.erase(std::remove(menus_.begin(), menus_.end(), m), menus_.end()); }
void Form::addUnloadCallback(std::function<void()> fn) { unloadCallbacks_.push_back(std::move(fn)); }

QWidget* Form::window() {
  ensureLoaded();
  return window_;
}
QWidget* Form::existingWindow() const { return window_; }
QWidget* Form::clientArea() {
  ensureLoaded();
  return window_ ? window_->client() : nullptr;
}
void Form::applyTabOrder() {
  std::vector<Control*> ordered;
  for (Control* c : controls_)
    if (c->existingWidget() && c->TabIndex() >= 0) ordered.push_back(c);
  // Stable, so controls with the same TabIndex keep their order of registration.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](Control* a, Control* b) { return a->TabIndex() < b->TabIndex(); });
  // Each call puts the second widget right after the first, so the pairs must be linked from front
  // to back: a-b, then b-c.
  for (size_t i = 1; i < ordered.size(); ++i)
    QWidget::setTabOrder(ordered[i - 1]->existingWidget(), ordered[i]->existingWidget());
}

QMenuBar* Form::menuBar() {
  ensureLoaded();
  return window_ ? window_->menuBar() : nullptr;
}

Form* Form::fromWidget(const QWidget* w) {
  if (!w) return nullptr;
  // Gives null for a window that is no form, and also for one whose form has just let go of it.
  if (auto* fw = dynamic_cast<const FormWindow*>(w->window())) return fw->form_;
  return nullptr;
}

// ---- Showing ----
void Form::placeOnFirstShow(Form* owner) {
  // Kept in Style, so the form is placed once per load; after Hide and Show it stays where the
  // user left it.
  style_->placed = true;
  QRect frame = window_->frameGeometry();
  QRect area;
  // Without an owner window the form is centred on the screen.
  if (style_->startUp == vbStartUpOwner && owner && owner->window_) area = owner->window_->frameGeometry();
  else if (style_->startUp == vbStartUpOwner || style_->startUp == vbStartUpScreen) {
    if (QScreen* s = window_->screen()) area = s->availableGeometry();
  }
  if (area.isValid()) {
    // With the area's centre at (960, 540) and a frame of 400 by 300, the window goes to (760,
    // 390).
    window_->move(area.center() - QPoint(frame.width() / 2, frame.height() / 2));
    return;
  }
  // With any other setting the window stays where Left and Top put it.
  if (style_->startUp != vbStartUpWindowsDefault) return;
  // Where the system puts new windows: cascaded below the title and menus of the window the
  // user works in (else from the screen's corner), never over that window's menu bar.
  static int cascade = 0;
  // Runs 24, 48 and so on up to 144 pixels, then starts again at 24.
  const int step = 24 * (1 + cascade++ % 6);
  FormWindow* base = nullptr;
  // The owner is preferred; the active form serves if the owner is missing, hidden or this form
  // itself.
  for (Form* f : {owner, g_active})
    if (f && f != this && f->window_ && f->window_->isVisible()) {
      base = f->window_;
      break;
    }
  QPoint at;
  if (base) at = base->mapToGlobal(base->client()->geometry().topLeft());
  else if (QScreen* s = window_->screen()) at = s->availableGeometry().topLeft();
  at += QPoint(step, step);
  if (QScreen* s = window_->screen()) {
    const QRect avail = s->availableGeometry();
    // With a screen from 0 to 1919 and a frame 400 wide, x = 1700 becomes 1519. The outer max wins
    // for a window larger than the screen, which keeps its top-left corner in view.
    at.setX(std::max(avail.left(), std::min(at.x(), avail.right() - frame.width())));
    at.setY(std::max(avail.top(), std::min(at.y(), avail.bottom() - frame.height())));
  }
  window_->move(at);
}

void Form::Show(int modal, Form* owner) {
  ensureLoaded();
  // Form_Load may have unloaded the form again.
  if (!loaded_) return;
  // A form already running modally is let through; only a modeless visible one is refused.
  if (modal == vbModal && window_->isVisible() && modalDepth_ == 0)
    throw platform::VbError(400, "Form already displayed; can't show modally");
  if (owner && owner != this && owner->window()) {
    // winId forces the native windows into being. Until then windowHandle() is null and no
    // transient parent, which keeps this window above its owner, could be set.
    window_->winId();
    owner->window_->winId();
    if (window_->windowHandle()) window_->windowHandle()->setTransientParent(owner->window_->windowHandle());
  }
  if (!style_->placed) placeOnFirstShow(owner);
  // Set before show(), because Qt takes up the modality when a window is shown.
  if (modal == vbModal) window_->setWindowModality(Qt::ApplicationModal);
  fitTexts(window_);
  window_->show();
  window_->raise();
  window_->activateWindow();
  // The window system reports activation later, if at all, so Form_Activate is run now; the later
  // report finds the form active and does nothing.
  activated();
  // Form_Activate may have unloaded the form, leaving nothing to wait for.
  if (modal == vbModal && loaded_) runModal();
}

// Returns when the form is hidden or unloaded. With a script the answer acts on the form directly;
// otherwise a nested event loop waits for the user.
void Form::runModal() {
  ++modalDepth_;
  if (dialogsScripted()) {
    QCoreApplication::processEvents();
    // A form that closed itself in the meantime uses up no scripted answer.
    if (loaded_ && window_ && window_->isVisible()) {
      auto& script = DialogScript::instance();
      DialogScript::Shown s{DialogScript::Kind::Modal};
      s.title = name_;
      s.text = window_->windowTitle();
      DialogScript::Answer a;
      if (script.take(s, a)) {
        if (a.whileOpen) a.whileOpen();
        if (a.modal) a.modal(*this);
      }
      QCoreApplication::processEvents();
      if (loaded_ && window_ && window_->isVisible()) {
        // The test is marked as failed and the form hidden, so the calling code can continue.
        script.fail(QString("modal form %1 was left open").arg(name_));
        Hide();
      }
    }
  } else {
    QEventLoop loop;
    modalLoop_ = &loop;
    // If the form is already hidden, nothing would be left to end the loop.
    if (window_ && window_->isVisible()) loop.exec(QEventLoop::DialogExec);
    modalLoop_ = nullptr;
  }
  --modalDepth_;
  // The window is gone if the form was unloaded while modal.
  if (window_) window_->setWindowModality(Qt::NonModal);
}

// The form stays loaded and keeps its values. Hiding a form that isn't loaded loads it first.
void Form::Hide() {
  ensureLoaded();
  if (!window_) return;
  window_->hide();
  if (modalLoop_) modalLoop_->quit();
  if (g_active == this) {
    g_active = nullptr;
    Dispatch d;
    Form_Deactivate();
  }
}

void Form::activated() {
  if (g_active == this || !loaded_) return;
  Form* prev = g_active;
  // Changed before the handlers run, so ActiveForm() already gives the new form in the other one's
  // Form_Deactivate.
  g_active = this;
  Dispatch d;
  if (prev && prev->loaded_) prev->Form_Deactivate();
  Form_Activate();
}
void Form::deactivated() {
  if (g_active != this) return;
  g_active = nullptr;
  Dispatch d;
  Form_Deactivate();
}

// ---- Window properties ----
QString Form::Caption() { return window() ? window_->windowTitle() : QString(); }
void Form::setCaption(const QString& c) {
  if (window()) window_->setWindowTitle(c);
}
int Form::Left() { return window() ? int(pixelsToTwips(window_->x())) : 0; }
int Form::Top() { return window() ? int(pixelsToTwips(window_->y())) : 0; }
void Form::setLeft(int t) {
  if (window()) window_->move(twipsToPixels(t), window_->y());
}
void Form::setTop(int t) {
  if (window()) window_->move(window_->x(), twipsToPixels(t));
}
// Width and Height include the frame, whereas ScaleWidth and ScaleHeight measure the client area.
int Form::Width() { return window() ? int(pixelsToTwips(window_->frameGeometry().width())) : 0; }
int Form::Height() { return window() ? int(pixelsToTwips(window_->frameGeometry().height())) : 0; }
void Form::setWidth(int t) {
  if (!window()) return;
  // The frame's share is taken off: 300 pixels asked with 8 of borders leave a client of 292.
  int extra = window_->frameGeometry().width() - window_->width();
  setClientSize(int(pixelsToTwips(std::max(0, twipsToPixels(t) - extra))), ScaleHeight());
}
void Form::setHeight(int t) {
  if (!window()) return;
  // With a title and borders of 30 pixels and a bar of 22, a height of 300 leaves a client of 248.
  // setClientPixels adds the bar again.
  int extra = window_->frameGeometry().height() - window_->height() + window_->barHeight();
  setClientSize(ScaleWidth(), int(pixelsToTwips(std::max(0, twipsToPixels(t) - extra))));
}
void Form::Move(int left, int top, int width, int height) {
  if (!window()) return;
  window_->move(twipsToPixels(left), twipsToPixels(top));
  // A negative width or height leaves that size unchanged.
  if (width >= 0) setWidth(width);
  if (height >= 0) setHeight(height);
}
int Form::ScaleWidth() { return window() ? int(pixelsToTwips(window_->width())) : 0; }
int Form::ScaleHeight() { return window() ? int(pixelsToTwips(window_->height() - window_->barHeight())) : 0; }
void Form::setClientSize(int w, int h) {
  if (!window()) return;
  // Only the two sizable borders let the user change the size.
  window_->setClientPixels(QSize(twipsToPixels(w), twipsToPixels(h)),
                           style_->border != vbSizable && style_->border != vbSizableToolWindow);
}

bool Form::Visible() { return window() && window_->isVisible(); }
void Form::setVisible(bool on) {
  if (on) Show();
  else Hide();
}
bool Form::Enabled() { return window() && window_->isEnabled(); }
void Form::setEnabled(bool on) {
  if (window()) window_->setEnabled(on);
}
uint32_t Form::BackColor() {
  if (!window()) return 0;
  return style_->back ? *style_->back : toColourNumber(window_->client()->palette().color(QPalette::Window));
}
void Form::setBackColor(uint32_t colour) {
  if (!window()) return;
  style_->back = colour;
  QPalette p = window_->client()->palette();
  p.setColor(QPalette::Window, toQColor(colour));
  // The client area only: the menu bar keeps the desktop's colours, as a window's menu does.
  window_->client()->setPalette(p);
}
uint32_t Form::ForeColor() {
  if (!window()) return 0;
  return style_->fore ? *style_->fore : toColourNumber(window_->palette().color(QPalette::WindowText));
}
void Form::setForeColor(uint32_t colour) {
  if (window()) style_->fore = colour;
}
int Form::BorderStyle() { return window() ? style_->border : 0; }
void Form::setBorderStyle(int s) {
  if (!window()) return;
  style_->border = s;
  // Stays off if another border is chosen later, until setShowInTaskbar turns it on.
  if (s == vbFixedToolWindow || s == vbSizableToolWindow) style_->showInTaskbar = false;
  applyWindowFlags();
}
bool Form::ControlBox() { return window() && style_->controlBox; }
void Form::setControlBox(bool on) {
  if (!window()) return;
  style_->controlBox = on;
  applyWindowFlags();
}
bool Form::MinButton() { return window() && style_->minButton; }
void Form::setMinButton(bool on) {
  if (!window()) return;
  style_->minButton = on;
  applyWindowFlags();
}
bool Form::MaxButton() { return window() && style_->maxButton; }
void Form::setMaxButton(bool on) {
  if (!window()) return;
  style_->maxButton = on;
  applyWindowFlags();
}
bool Form::ShowInTaskbar() { return window() && style_->showInTaskbar; }
void Form::setShowInTaskbar(bool on) {
  if (!window()) return;
  style_->showInTaskbar = on;
  applyWindowFlags();
}
int Form::StartUpPosition() { return window() ? style_->startUp : 0; }
void Form::setStartUpPosition(int p) {
  if (window()) style_->startUp = p;
}
int Form::WindowState() {
  if (!window()) return vbNormal;
  if (window_->isMinimized()) return vbMinimized;
  if (window_->isMaximized()) return vbMaximized;
  return vbNormal;
}
void Form::setWindowState(int s) {
  if (!window()) return;
  window_->setWindowState(s == vbMinimized ? Qt::WindowMinimized : s == vbMaximized ? Qt::WindowMaximized : Qt::WindowNoState);
}
bool Form::KeyPreview() { return window() && style_->keyPreview; }
void Form::setKeyPreview(bool on) {
  if (window()) style_->keyPreview = on;
}
int Form::MousePointer() { return window() ? style_->mousePointer : 0; }
void Form::setMousePointer(int p) {
  if (!window()) return;
  style_->mousePointer = p;
  // Pointers other than these two show as an arrow, though MousePointer still returns the number
  // set.
  if (p == vbHourglass) window_->setCursor(Qt::WaitCursor);
  else if (p == vbDefault) window_->unsetCursor();
  else window_->setCursor(Qt::ArrowCursor);
}
void Form::setIcon(const QString& path) {
  if (window()) window_->setWindowIcon(QIcon(path));
}
int Form::OLEDropMode() { return window() ? style_->oleDrop : 0; }
void Form::setOLEDropMode(int mode) {
  if (!window()) return;
  style_->oleDrop = mode;
  window_->setAcceptDrops(mode == 1);
}
bool Form::TopMost() { return window() && style_->topMost; }
void Form::setTopMost(bool on) {
  if (!window()) return;
  style_->topMost = on;
  applyWindowFlags();
}

// Works out all window flags from Style, since one setting can affect several of them; each setter
// stores its value and calls this.
void Form::applyWindowFlags() {
  if (!window_) return;
  Qt::WindowFlags f = Qt::Window;
  const Style& s = *style_;
  // A form kept off the taskbar becomes a tool window too, whatever its border.
  bool tool = s.border == vbFixedToolWindow || s.border == vbSizableToolWindow || !s.showInTaskbar;
  if (tool) f = Qt::Tool;
  if (s.border == vbBSNone) f |= Qt::FramelessWindowHint;
  else {
    // CustomizeWindowHint switches off Qt's default buttons, so only those added below appear.
    f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    bool toolBorder = s.border == vbFixedToolWindow || s.border == vbSizableToolWindow;
    if (s.controlBox) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    // Tool windows and fixed dialogs get neither button, and Maximise needs the sizable border as
    // well. Without ControlBox all of them go, Close included.
    if (s.controlBox && !toolBorder && s.border != vbFixedDialog) {
      if (s.minButton) f |= Qt::WindowMinimizeButtonHint;
      if (s.maxButton && s.border == vbSizable) f |= Qt::WindowMaximizeButtonHint;
    }
  }
  if (s.topMost) f |= Qt::WindowStaysOnTopHint;
  // Setting flags hides the window and may recreate it, so it is skipped when nothing changed.
  if (f == window_->windowFlags()) return;
  bool shown = window_->isVisible();
  // Position and visibility are noted here, because setWindowFlags can lose both.
  QPoint pos = window_->pos();
  window_->setWindowFlags(f);
  window_->move(pos);
  bool fixed = s.border != vbSizable && s.border != vbSizableToolWindow;
  if (fixed) window_->setFixedSize(window_->size());
  else {
    window_->setMinimumSize(0, 0);
    window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  if (shown) window_->show();
}

namespace {
// Moves a borderless window while the left button is held on `surface` (not on a control inside
// it): the window system's own move where it offers one, else by following the mouse.
class DragMover : public QObject {
public:
  // Owned by the surface, so it goes away together with the widget it watches.
  DragMover(QWidget* surface, QWidget* window) : QObject(surface), surface_(surface), window_(window) {
    surface->installEventFilter(this);
  }
  bool eventFilter(QObject* obj, QEvent* ev) override {
    if (obj != surface_) return false;
    switch (ev->type()) {
      case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(ev);
        if (e->button() != Qt::LeftButton || surface_->childAt(e->position().toPoint())) return false;
        QWindow* handle = window_->windowHandle();
        // If the system takes over the move, following the mouse as well would move the window
        // twice.
        if (handle && handle->startSystemMove()) return false;
        following_ = true;
        // With the window at (100, 50) and a press at (130, 60) the offset is (30, 10); a pointer
        // at (200, 100) then puts the window at (170, 90).
        offset_ = e->globalPosition().toPoint() - window_->pos();
        // The filter lets the mouse events through, so Form_MouseDown and the others still run.
        return false;
      }
      case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(ev);
        if (following_ && (e->buttons() & Qt::LeftButton)) window_->move(e->globalPosition().toPoint() - offset_);
        return false;
      }
      case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(ev)->button() == Qt::LeftButton) following_ = false;
        return false;
      default:
        return false;
    }
  }

private:
  QWidget* surface_;
  QWidget* window_;
  bool following_ = false;
  QPoint offset_;
};
}  // namespace

void Form::enableDragMove() {
  // One mover per load is enough; the flag is cleared with Style when the next load makes a new
  // client area.
  if (!window() || style_->dragBackground) return;
  style_->dragBackground = true;
  new DragMover(window_->client(), window_);
}
void Form::enableDragMove(Control& handle) {
  if (!window()) return;
  QWidget* w = handle.widget();
  if (!w) return;
  style_->dragHandles.push_back(&handle);
  new DragMover(w, window_);
}

// ---- Menus ----
void Form::PopupMenu(Menu& menu, int flags) { PopupMenu(menu, flags, -1, -1); }

void Form::PopupMenu(Menu& menu, int flags, int x, int y) {
  ensureLoaded();
  Form* owner = menu.Parent();
  // The menu may belong to another form, which has to be loaded before its items are used.
  if (owner) owner->ensureLoaded();
  Dispatch d;
  // Runs before the items are read, so the handler can still change captions or hide entries.
  menu.Click();
  if (dialogsScripted()) {
    DialogScript::Shown s{DialogScript::Kind::Popup};
    s.title = menu.Name();
    for (Menu* item : menu.Items())
      if (item->Visible()) s.items << captionToPlain(item->Caption());
    DialogScript::Answer a;
    auto& script = DialogScript::instance();
    if (!script.take(s, a)) return;
    if (a.whileOpen) a.whileOpen();
    // An answer without text stands for closing the menu with no choice.
    if (a.text.isEmpty()) return;
    for (Menu* item : menu.Items()) {
      // An item with index 2 is asked for as "Name(2)"; an index below 0 means no array, and the
      // name alone is enough.
      QString full = item->Index() < 0 ? item->Name() : QString("%1(%2)").arg(item->Name()).arg(item->Index());
      if (full == a.text || (item->Index() < 0 && item->Name() == a.text)) {
        item->choosePopupItem();
        return;
      }
    }
    script.fail(QString("pop-up menu %1 has no item %2").arg(menu.Name(), a.text));
    return;
  }
  QWidget* anchor = window();
  QMenu* popup = menu.buildPopup(anchor);
  // Both coordinates must be 0 or more, counted from the client area; otherwise the menu opens at
  // the mouse pointer.
  QPoint at = (x >= 0 && y >= 0 && window_) ? window_->client()->mapToGlobal(QPoint(twipsToPixels(x), twipsToPixels(y)))
                                           : QCursor::pos();
  // Waits until the menu is closed, so it can be deleted right after.
  popup->exec(at);
  delete popup;
}

bool Form::menuShortcut(int keyCode, int shift) {
  // The first menu with a matching shortcut decides; later ones are not tried.
  for (Menu* m : menus_) {
    if (m->matchesShortcut(keyCode, shift)) {
      if (!m->usable()) return false;  // a disabled or hidden item lets the key through
      m->choose();
      return true;
    }
  }
  return false;
}

// ---- Keys ----
bool Form::dispatchKey(int keyCode, int shift, Control* target, bool release) {
  if (!loaded_) return false;
  // Handlers get this copy and may set it to 0 to swallow the key. A result of true tells the
  // caller that the key is used up.
  int kc = keyCode;
  if (release) {
    // A release skips shortcuts and dialog buttons, which have acted on the press.
    if (style_->keyPreview) Form_KeyUp(kc, shift);
    if (kc && target && target->Parent() == this) target->KeyUp(kc, shift);
    return kc == 0;
  }
  // Shortcuts come first, then the dialog buttons, the form's preview and last the control, so a
  // key used early never reaches the later ones.
  if (menuShortcut(keyCode, shift)) return true;
  if (!loaded_) return true;
  if (dialogButtonKey(keyCode, shift, target)) return true;
  if (style_->keyPreview) Form_KeyDown(kc, shift);
  if (kc == 0 || !loaded_) return true;
  if (target && target->Parent() == this) target->KeyDown(kc, shift);
  // After an unload the key also counts as used, since its widget is going away.
  return kc == 0 || !loaded_;
}

// Escape presses the Cancel button, Enter the Default one (a focused button takes Enter itself,
// a multi-line box keeps it), as a dialog does.
bool Form::dialogButtonKey(int keyCode, int shift, Control* target) {
  // With Shift, Ctrl or Alt held, neither key presses a button.
  if (shift != 0 || (keyCode != vbKeyEscape && keyCode != vbKeyReturn)) return false;
  if (keyCode == vbKeyReturn && target) {
    if (auto* b = dynamic_cast<CommandButton*>(target)) {
      b->setValue(true);
      return true;
    }
    if (auto* box = dynamic_cast<TextBox*>(target); box && box->MultiLine()) return false;
  }
  for (Control* c : controls_) {
    auto* b = dynamic_cast<CommandButton*>(c);
    QWidget* w = b ? b->existingWidget() : nullptr;
    // isVisibleTo asks whether the button would show with the form, so it also works while the
    // form itself is hidden.
    if (!w || !w->isVisibleTo(window_) || !w->isEnabled()) continue;
    // The first button that qualifies, in order of registration, is pressed.
    if (keyCode == vbKeyEscape ? b->Cancel() : b->Default()) {
      b->setValue(true);
      return true;
    }
  }
  return false;
}

// Plays a key as if typed: dispatchKey, then KeyPress, then the Qt event, and finally the release.
// Without a target it goes to the focused widget, or to the window if there is none.
void Form::sendKey(int keyCode, int shift, Control* target) {
  ensureLoaded();
  if (!loaded_) return;
  Dispatch d;
  QWidget* w = target ? target->widget() : window_->focusWidget();
  if (!w) w = window_;
  QString text;
  // Key code 65 gives "a" (65 + 32 = 97), or "A" with Shift; with Ctrl or Alt a letter or digit
  // has no text.
  if (keyCode >= 65 && keyCode <= 90 && !(shift & (vbCtrlMask | vbAltMask)))
    text = QChar((shift & vbShiftMask) ? keyCode : keyCode + 32);
  else if (keyCode >= 48 && keyCode <= 57 && !(shift & (vbCtrlMask | vbAltMask))) text = QChar(keyCode);
  else if (keyCode == vbKeySpace) text = " ";
  else if (keyCode == vbKeyReturn) text = "\r";
  Qt::KeyboardModifiers mods = toQtModifiers(shift);
  if (keyCode >= vbKeyNumpad0 && keyCode <= vbKeyDivide) mods |= Qt::KeypadModifier;
  int qk = toQtKey(keyCode);
  // Turns null if a handler destroys the widget, so no event goes to a deleted one.
  QPointer<QWidget> guard(w);
  bool consumed = dispatchKey(keyCode, shift, target ? target : controlOf(w), false);
  if (!consumed && guard && loaded_) {
    int ascii = text.isEmpty() ? 0 : text[0].unicode();
    // KeyPress runs only for a target named by the caller. A handler may set ascii to 0 to drop
    // the character, or change it: 97 made 65 types "A".
    if (ascii && target && target->Parent() == this) {
      if (style_->keyPreview) Form_KeyPress(ascii);
      if (ascii && loaded_) target->KeyPress(ascii);
      if (ascii == 0) consumed = true;
      else text = QChar(ascii);
    }
    if (!consumed && guard && loaded_) {
      QKeyEvent press(QEvent::KeyPress, qk, mods, text);
      // Keeps KeyFilter from dispatching this event a second time.
      g_keyBypass = true;
      QCoreApplication::sendEvent(guard, &press);
      g_keyBypass = false;
    }
  }
  // The release follows even when the press was swallowed, as with a real key, provided the widget
  // and the form are still there.
  if (guard && loaded_) {
    dispatchKey(keyCode, shift, target ? target : controlOf(guard), true);
    QKeyEvent release(QEvent::KeyRelease, qk, mods, text);
    g_keyBypass = true;
    // Tested again, because the KeyUp handlers have just run.
    if (guard) QCoreApplication::sendEvent(guard, &release);
    g_keyBypass = false;
  }
}

Control* Form::ActiveControl() {
  if (!window()) return nullptr;
  return controlOf(window_->focusWidget());
}
void Form::Refresh() {
  if (window()) window_->repaint();
}
void Form::SetFocus() {
  if (window()) {
    window_->activateWindow();
    // activateWindow only asks the window system, so the form is made active here without waiting.
    activated();
  }
}
void Form::ZOrder(int position) {
  if (!window()) return;
  // 0 brings the form to the front, any other value sends it to the back.
  if (position == 0) window_->raise();
  else window_->lower();
}

// ---- Collections ----
std::vector<Form*> Forms() { return g_loaded; }
Form* ActiveForm() { return g_active; }

DefaultFormBase::DefaultFormBase() { defaults().push_back(this); }
void resetDefaultForms() {
  for (DefaultFormBase* d : defaults()) d->reset();
}

}  // namespace platform::ui
