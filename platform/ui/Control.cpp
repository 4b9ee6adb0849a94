/*
 * Gives a control object its link to a Qt widget that comes and goes with its form, while the
 * object itself stays. Creation builds the widget, marks it with a pointer back to its control and
 * installs an event filter that turns Qt mouse, focus and drop events into the control's own
 * events. Property accessors go through widget(), which first makes the form load, and most read
 * or write the widget directly instead of keeping copies. Two global counters steer timing: the
 * dispatch depth decides whether widgets are deleted now or later, and the held-sheets count
 * decides whether style sheets are applied now or queued.
 */
#include "platform/ui/Control.h"

#include "platform/core/VbError.h"
#include "platform/ui/Form.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Internal.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QUrl>
#include <QWindow>
#include <vector>

namespace platform::ui {

// ---- Dispatch depth ----
namespace {
// Number of Dispatch objects now alive. Above 0 an event is being handled, and ~Control and
// recreateWidget use deleteLater instead of delete.
int g_depth = 0;
constexpr const char* kControlProperty = "platform_ui_control";
}  // namespace
Dispatch::Dispatch() { ++g_depth; }
Dispatch::~Dispatch() { --g_depth; }
int Dispatch::depth() { return g_depth; }

// Climbs from w to the nearest widget marked by setControlOf, so an inner part such as a viewport
// resolves to its control. The climb ends at the first window, after checking that window itself,
// so a separate window is not credited to a control in the window that owns it. Null when nothing
// is marked.
Control* controlOf(QWidget* w) {
  for (; w; w = w->parentWidget()) {
    QVariant v = w->property(kControlProperty);
    if (v.isValid()) return static_cast<Control*>(v.value<void*>());
    if (w->isWindow()) break;
  }
  return nullptr;
}
// Stored as void* made from a Control*, which is the exact type controlOf casts back to; both
// sides must change together.
void setControlOf(QWidget* w, Control* c) { w->setProperty(kControlProperty, QVariant::fromValue<void*>(c)); }

// ---- Style sheets held while a form loads ----
namespace {
int g_sheetsHeld = 0;
// QPointer entries turn null when a widget is deleted before its sheet is applied, and
// applyPendingSheets skips them.
std::vector<QPointer<QWidget>>& pendingSheets() {
  static std::vector<QPointer<QWidget>> v;
  return v;
}
constexpr const char* kPendingSheet = "platform_ui_pending_sheet";
}  // namespace
// Applies css at once, or, while a SheetsHeld is alive, records it on the widget and queues the
// widget. The last sheet wins: three calls on one widget while held leave one queue entry and
// cause at most one setStyleSheet, with the third text.
void setSheet(QWidget* w, const QString& css) {
  if (!w) return;
  if (g_sheetsHeld == 0) {
    // Drops any recorded sheet, so that a later applyPendingSheets cannot overwrite this newer
    // one.
    w->setProperty(kPendingSheet, QVariant());
    w->setStyleSheet(css);
    return;
  }
  // A valid property means that the widget is already in the queue.
  if (!w->property(kPendingSheet).isValid()) pendingSheets().emplace_back(w);
  w->setProperty(kPendingSheet, css);
}
void applyPendingSheets() {
  // The queue is emptied before any sheet is applied, so an entry added meanwhile goes into a
  // fresh list and does not disturb this loop.
  auto pending = std::move(pendingSheets());
  pendingSheets().clear();
  for (const QPointer<QWidget>& w : pending) {
    if (!w) continue;
    const QVariant css = w->property(kPendingSheet);
    if (!css.isValid()) continue;
    w->setProperty(kPendingSheet, QVariant());
    // Setting a sheet makes Qt restyle the widget and its children, so an unchanged one is
    // skipped.
    if (w->styleSheet() != css.toString()) w->setStyleSheet(css.toString());
  }
}
SheetsHeld::SheetsHeld() { ++g_sheetsHeld; }
SheetsHeld::~SheetsHeld() {
  // Holds can nest; only the end of the outermost one applies the queue.
  if (--g_sheetsHeld == 0) applyPendingSheets();
}

void invalidProperty() { throw platform::VbError(380, "Invalid property value"); }

// Removes access-key marks: a '&' is dropped and the character after it is kept as it is. "&Open"
// gives "Open", "A && B" gives "A & B", and a '&' at the very end stays.
QString captionToPlain(const QString& caption) {
  QString out;
  for (int i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    out += caption[i];
  }
  return out;
}

// Throws on every path, so callers do not get control back. Only the default case uses both name
// and index; 340 uses the index alone and 360 neither.
void raiseArrayError(int number, const QString& name, int index) {
  switch (number) {
    case 340: throw platform::VbError(340, QString("Control array element '%1' doesn't exist").arg(index));
    case 360: throw platform::VbError(360, QString("Object already loaded"));
    default: throw platform::VbError(number, QString("Can't unload control array element %1(%2)").arg(name).arg(index));
  }
}

// Without a parent form fn is dropped and will not run.
void onFormUnload(Control& c, std::function<void()> fn) {
  if (c.Parent()) c.Parent()->addUnloadCallback(std::move(fn));
}

// ---- Mouse, drop and focus events of a control's widget ----
namespace {

int buttonOf(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}
int buttonsOf(Qt::MouseButtons b) {
  // The values are bits, so left and right held together give 1 | 2 = 3.
  return ((b & Qt::LeftButton) ? 1 : 0) | ((b & Qt::RightButton) ? 2 : 0) | ((b & Qt::MiddleButton) ? 4 : 0);
}

// Keeps only URLs that name local files. An empty result makes the filter leave the drag to the
// widget's own handling.
QStringList droppedFiles(const QMimeData* m) {
  QStringList files;
  if (!m || !m->hasUrls()) return files;
  for (const QUrl& u : m->urls())
    if (u.isLocalFile() && !u.toLocalFile().isEmpty()) files << u.toLocalFile();
  return files;
}

class ControlFilter : public QObject {
public:
  explicit ControlFilter(Control* c) : QObject(nullptr), c_(c) {}
  bool eventFilter(QObject* obj, QEvent* ev) override {
    // Keeps the depth above 0 while handlers run, so a handler that removes or rebuilds the
    // control does not delete the widget whose event is still being delivered.
    Dispatch d;
    switch (ev->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseMove:
      case QEvent::MouseButtonDblClick:
        return mouse(static_cast<QWidget*>(obj), static_cast<QMouseEvent*>(ev));
      case QEvent::FocusIn:
        c_->GotFocus();
        break;
      case QEvent::FocusOut:
        c_->LostFocus();
        break;
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        // Qt's drag enter and drag move events both derive from QDropEvent, so one cast serves
        // both.
        auto* de = static_cast<QDropEvent*>(ev);
        if (c_->OLEDropMode() == 1 && !droppedFiles(de->mimeData()).isEmpty()) {
          de->acceptProposedAction();
          return true;
        }
        break;
      }
      case QEvent::Drop: {
        auto* de = static_cast<QDropEvent*>(ev);
        QStringList files = droppedFiles(de->mimeData());
        if (c_->OLEDropMode() == 1 && !files.isEmpty()) {
          de->acceptProposedAction();
          c_->OLEDragDrop(files);
          // Returning true keeps the drop from the widget, which might otherwise handle it as
          // well, as a text box does by inserting the address.
          return true;
        }
        break;
      }
      default:
        break;
    }
    return false;
  }

private:
  bool mouse(QWidget* w, QMouseEvent* e) {
    QPointer<QWidget> guard(w);
    QWidget* top = c_->existingWidget();
    // The event may come from an inner child, whose position has another origin. Going through
    // global coordinates makes x and y relative to the control's outer widget.
    QPointF p = top ? top->mapFromGlobal(e->globalPosition()) : e->position();
    float x = float(pixelsToTwips(1) * p.x()), y = float(pixelsToTwips(1) * p.y());
    // Shift is 1, Ctrl 2 and Alt 4, added as bits: Shift with Alt gives 5.
    int shift = (e->modifiers() & Qt::ShiftModifier ? 1 : 0) | (e->modifiers() & Qt::ControlModifier ? 2 : 0) |
                (e->modifiers() & Qt::AltModifier ? 4 : 0);
    switch (e->type()) {
      case QEvent::MouseButtonPress:
        c_->MouseDown(buttonOf(e->button()), shift, x, y);
        break;
      case QEvent::MouseButtonRelease:
        c_->MouseUp(buttonOf(e->button()), shift, x, y);
        if (guard && c_->existingWidget() && c_->clickOnRelease() && e->button() == Qt::LeftButton &&
            w->rect().contains(e->position().toPoint()))
          c_->Click();
        break;
      case QEvent::MouseMove:
        // A move event carries no single button, so the set of buttons held down is passed
        // instead.
        c_->MouseMove(buttonsOf(e->buttons()), shift, x, y);
        break;
      default:
        // Qt sends the second press of a double click as this event in place of a press, so no
        // MouseDown is raised for it.
        c_->DblClick();
        break;
    }
    // False lets the widget go on to process the mouse event itself.
    return false;
  }
  Control* c_;
};

}  // namespace

// ---- Control ----
Control::Control(Form* form, const QString& name, int index) : form_(form), name_(name), index_(index) {
  // Only registers the control; the widget is made later, by create.
  if (form_) form_->registerControl(this);
}

Control::Control(Container& container, const QString& name, int index)
    : form_(container.Parent()), name_(name), index_(index), container_(&container) {
  if (form_) form_->registerControl(this);
}

Control::~Control() {
  if (form_) form_->unregisterControl(this);
  if (widget_) {
    // A control going away while its form is loaded (a run-time array element).
    QWidget* w = widget_;
    // The pointer and the context go first. The event filter belongs to the context, so events
    // caused by deleting the widget, such as a loss of focus, no longer reach this object.
    widget_ = nullptr;
    context_.reset();
    if (Dispatch::depth() > 0) w->deleteLater();
    else delete w;
  }
}

QWidget* Control::widget() {
  // Even a plain property read can therefore load the form. The result may still be null, which is
  // why the accessors test it.
  if (form_) form_->ensureLoaded();
  return widget_;
}

// The context lives as long as one widget: create and recreateWidget replace it and destroyed
// drops it, so its address must not be kept across them.
QObject* Control::context() {
  if (!context_) context_ = std::make_unique<QObject>();
  return context_.get();
}

// Starts from default state each time the form loads, so a tag or drop mode from an earlier load
// does not survive. widget_ is set and the filters are installed before onCreated, which can rely
// on both. A null widget skips that setup, but onCreated still runs.
void Control::create(QWidget* parent) {
  context_ = std::make_unique<QObject>();
  tag_.clear();
  tabIndex_ = -1;
  oleDropMode_ = 0;
  mousePointer_ = 0;
  resetState();
  QWidget* w = createWidget(parent);
  widget_ = w;
  if (w) {
    // A negative index means that the control is not an array element: "cmd" keeps its plain name,
    // while element 3 becomes "cmd(3)".
    w->setObjectName(index_ < 0 ? name_ : QString("%1(%2)").arg(name_).arg(index_));
    setControlOf(w, this);
    installFilters();
  }
  onCreated();
}

// For a control added while its form is already loaded. It does nothing if the form is not loaded
// or the widget exists.
void Control::createNow() {
  if (!form_ || !form_->Loaded() || widget_) return;
  QWidget* parent = container_ ? container_->childArea() : form_->clientArea();
  create(parent);
  // Qt leaves a child hidden when it is added to a parent that is already visible, so it must be
  // shown explicitly.
  if (widget_) widget_->show();
}

void Control::installFilters() {
  auto* f = new ControlFilter(this);
  // Resetting the context deletes the filter, and Qt then removes it from every widget it watched.
  f->setParent(context_.get());
  widget_->installEventFilter(f);
  for (QWidget* child : widget_->findChildren<QWidget*>()) {
    // Widgets inside a nested control resolve to that control and have its own filter; without
    // this test their events would be raised here too.
    if (controlOf(child) == this) child->installEventFilter(f);
  }
}

// Forgets the widget without deleting it. onUnload runs first, while widget_ is still set.
void Control::destroyed() {
  onUnload();
  context_.reset();
  widget_ = nullptr;
}

// Swaps the widget for a new one and carries over geometry, visibility, enabled state, tips and
// font; anything else has to come from createWidget or onCreated. Unlike create, it keeps the tag
// and the tab index.
void Control::recreateWidget() {
  QWidget* old = widget_;
  if (!old) return;
  QWidget* parent = old->parentWidget();
  QRect g = old->geometry();
  // Only an explicit hide counts; a widget can also be hidden merely because it was not shown yet.
  bool hidden = old->isHidden() && old->testAttribute(Qt::WA_WState_ExplicitShowHide);
  // Asks about the widget's own state up to its parent, so a disabled parent does not leave the
  // new widget disabled for good.
  bool enabled = old->isEnabledTo(parent);
  QString tip = old->toolTip();
  QVariant vbTip = old->property("vbToolTip");
  QFont font = old->font();
  context_ = std::make_unique<QObject>();
  widget_ = nullptr;
  if (Dispatch::depth() > 0) {
    // Deferred deletion leaves the old widget alive for a while, so it is hidden to keep it from
    // showing beside the new one.
    old->hide();
    old->deleteLater();
  } else {
    delete old;
  }
  QWidget* w = createWidget(parent);
  widget_ = w;
  w->setObjectName(index_ < 0 ? name_ : QString("%1(%2)").arg(name_).arg(index_));
  setControlOf(w, this);
  w->setGeometry(g);
  w->setEnabled(enabled);
  w->setToolTip(tip);
  w->setProperty("vbToolTip", vbTip);
  w->setFont(font);
  if (!hidden) w->show();
  else w->hide();
  installFilters();
  onCreated();
}

void Control::copyDesignFrom(Control& other) {
  QWidget* src = other.widget();
  QWidget* dst = widget();
  if (!src || !dst) return;
  dst->setGeometry(src->geometry());
  dst->setEnabled(src->isEnabledTo(src->parentWidget()));
  dst->setFont(src->font());
  dst->setPalette(src->palette());
  dst->setAutoFillBackground(src->autoFillBackground());
  dst->setToolTip(src->toolTip());
  dst->setProperty("vbToolTip", src->property("vbToolTip"));
  dst->hide();  // elements loaded at run time start hidden
}

// ---- Geometry ----
int Control::Left() {
  QWidget* w = widget();
  return w ? int(pixelsToTwips(w->x())) : 0;
}
int Control::Top() {
  QWidget* w = widget();
  return w ? int(pixelsToTwips(w->y())) : 0;
}
int Control::Width() {
  QWidget* w = widget();
  return w ? int(pixelsToTwips(w->width())) : 0;
}
int Control::Height() {
  QWidget* w = widget();
  return w ? int(pixelsToTwips(w->height())) : 0;
}
void Control::setLeft(int t) { Move(t, Top()); }
void Control::setTop(int t) { Move(Left(), t); }
void Control::setWidth(int t) { Move(Left(), Top(), t, -1); }
void Control::setHeight(int t) { Move(Left(), Top(), -1, t); }
// A width or height of -1 keeps the present size; anything lower raises error 380 before the
// widget is touched.
void Control::Move(int left, int top, int width, int height) {
  QWidget* w = widget();
  if (!w) return;
  if (width < -1 || height < -1) invalidProperty();
  int pw = width < 0 ? w->width() : twipsToPixels(width);
  int ph = height < 0 ? w->height() : twipsToPixels(height);
  w->setGeometry(twipsToPixels(left), twipsToPixels(top), pw, ph);
}

// ---- Common properties ----
bool Control::Visible() {
  QWidget* w = widget();
  // Qt marks a widget hidden before its first show, too. Testing for an explicit choice as well
  // means that a control on a form not yet shown still reports True.
  return w && !(w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->testAttribute(Qt::WA_WState_Hidden));
}
void Control::setVisible(bool on) {
  if (QWidget* w = widget()) w->setVisible(on);
}
bool Control::Enabled() {
  QWidget* w = widget();
  // This attribute is set when the widget itself is disabled, not when it merely follows a
  // disabled parent.
  return w && !w->testAttribute(Qt::WA_ForceDisabled);
}
void Control::setEnabled(bool on) {
  if (QWidget* w = widget()) w->setEnabled(on);
}
QString Control::ToolTipText() {
  QWidget* w = widget();
  return w ? w->property("vbToolTip").toString() : QString();
}
void Control::setToolTipText(const QString& t) {
  QWidget* w = widget();
  if (!w) return;
  // The raw text is kept separately, because the widget's tip holds markup and ToolTipText must
  // return what was set.
  w->setProperty("vbToolTip", t);
  // Escaped so that a tip taken from a file or a tag is never read as rich text.
  w->setToolTip(t.isEmpty() ? QString() : "<p style='white-space:pre'>" + t.toHtmlEscaped() + "</p>");
}
QString Control::Tag() {
  // Called only to make the form load, since create clears the tag; otherwise a value set earlier
  // would be lost at that load.
  widget();
  return tag_;
}
void Control::setTag(const QString& t) {
  widget();
  tag_ = t;
}
int Control::TabIndex() {
  widget();
  return tabIndex_;
}
void Control::setTabIndex(int i) {
  widget();
  tabIndex_ = i;
  if (form_) form_->applyTabOrder();
}
bool Control::TabStop() {
  QWidget* w = widget();
  return w && w->focusPolicy() != Qt::NoFocus;
}
void Control::setTabStop(bool on) {
  if (QWidget* w = widget()) w->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
}
uint32_t Control::BackColor() {
  QWidget* w = widget();
  return w ? toColourNumber(w->palette().color(w->backgroundRole())) : 0;
}
void Control::setBackColor(uint32_t colour) {
  QWidget* w = widget();
  if (!w) return;
  QPalette p = w->palette();
  QColor c = toQColor(colour);
  p.setColor(w->backgroundRole(), c);
  // Widgets paint their background from different palette roles: text fields and lists from Base,
  // buttons from Button. All are set so that the colour shows whatever the type.
  p.setColor(QPalette::Base, c);
  p.setColor(QPalette::Button, c);
  w->setPalette(p);
  // A plain child widget does not paint its background unless this is on.
  w->setAutoFillBackground(true);
}
uint32_t Control::ForeColor() {
  QWidget* w = widget();
  return w ? toColourNumber(w->palette().color(w->foregroundRole())) : 0;
}
void Control::setForeColor(uint32_t colour) {
  QWidget* w = widget();
  if (!w) return;
  QPalette p = w->palette();
  QColor c = toQColor(colour);
  p.setColor(w->foregroundRole(), c);
  p.setColor(QPalette::WindowText, c);
  p.setColor(QPalette::Text, c);
  p.setColor(QPalette::ButtonText, c);
  w->setPalette(p);
}
QString Control::FontName() {
  QWidget* w = widget();
  return w ? w->font().family() : QString();
}
void Control::setFontName(const QString& n) {
  QWidget* w = widget();
  if (!w) return;
  QFont f = w->font();
  f.setFamily(n);
  w->setFont(f);
}
double Control::FontSize() {
  QWidget* w = widget();
  return w ? w->font().pointSizeF() : 0;
}
void Control::setFontSize(double pt) {
  QWidget* w = widget();
  // Qt does not accept a point size of zero or less, so such a value leaves the font as it was.
  if (!w || pt <= 0) return;
  QFont f = w->font();
  f.setPointSizeF(pt);
  w->setFont(f);
}
bool Control::FontBold() {
  QWidget* w = widget();
  return w && w->font().bold();
}
void Control::setFontBold(bool on) {
  QWidget* w = widget();
  if (!w) return;
  QFont f = w->font();
  f.setBold(on);
  w->setFont(f);
}
bool Control::FontItalic() {
  QWidget* w = widget();
  return w && w->font().italic();
}
void Control::setFontItalic(bool on) {
  QWidget* w = widget();
  if (!w) return;
  QFont f = w->font();
  f.setItalic(on);
  w->setFont(f);
}
bool Control::FontUnderline() {
  QWidget* w = widget();
  return w && w->font().underline();
}
void Control::setFontUnderline(bool on) {
  QWidget* w = widget();
  if (!w) return;
  QFont f = w->font();
  f.setUnderline(on);
  w->setFont(f);
}
int Control::MousePointer() {
  widget();
  return mousePointer_;
}
void Control::setMousePointer(int pointer) {
  QWidget* w = widget();
  mousePointer_ = pointer;
  if (!w) return;
  switch (pointer) {
    case vbHourglass: w->setCursor(Qt::WaitCursor); break;
    case vbArrowHourglass: w->setCursor(Qt::BusyCursor); break;
    case vbCrosshair: w->setCursor(Qt::CrossCursor); break;
    case vbIbeam: w->setCursor(Qt::IBeamCursor); break;
    case vbCustom: w->setCursor(Qt::PointingHandCursor); break;
    case vbSizeWE: w->setCursor(Qt::SizeHorCursor); break;
    case vbSizeNS: w->setCursor(Qt::SizeVerCursor); break;
    // Goes back to inheriting the parent's cursor, unlike the default case, which forces an arrow.
    case vbDefault: w->unsetCursor(); break;
    default: w->setCursor(Qt::ArrowCursor); break;
  }
}
int Control::OLEDropMode() {
  widget();
  return oleDropMode_;
}
void Control::setOLEDropMode(int mode) {
  QWidget* w = widget();
  oleDropMode_ = mode;
  if (!w) return;
  w->setAcceptDrops(mode == 1);
  // Qt offers a drag to the widget under the cursor, often an inner child, so the children must
  // accept drops as well.
  for (QWidget* child : w->findChildren<QWidget*>()) child->setAcceptDrops(mode == 1);
}
void Control::SetFocus() {
  if (QWidget* w = widget()) w->setFocus(Qt::OtherFocusReason);
}
void Control::ZOrder(int position) {
  QWidget* w = widget();
  if (!w) return;
  // Position 0 brings the widget to the front of its siblings; any other value sends it to the
  // back.
  if (position == 0) w->raise();
  else w->lower();
}
void Control::Refresh() {
  // repaint draws at once, where update would wait for the event loop, so changes show even during
  // a long-running handler.
  if (QWidget* w = widget()) w->repaint();
}

// ---- Container ----
QWidget* Container::childArea() { return widget(); }

}  // namespace platform::ui
