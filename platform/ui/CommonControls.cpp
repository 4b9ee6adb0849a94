/*
 * Wraps Qt widgets as form controls with properties, methods and events in the style of Visual
 * Basic. Each control builds its widget in createWidget and connects Qt signals to its own events
 * in onCreated; most properties live in the widget itself and are read back from it, while UpDown
 * keeps its state in fields. Indexes of panels, columns and rows count from 1 and tabs from 0, and
 * a bad index raises an error through outOfBounds. Widths are passed in twips and converted to
 * pixels for Qt.
 */
#include "platform/ui/CommonControls.h"

#include "platform/core/VbError.h"
#include "platform/ui/Form.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Internal.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QProxyStyle>
#include <QSlider>
#include <utility>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace platform::ui {

namespace {
// It never returns, so callers can go on to use the pointer and index they have just tested.
[[noreturn]] void outOfBounds() { throw platform::VbError(35600, "Index out of bounds"); }
// Key and tag are stored in column 0 of the row itself, so every ListItem handle to that row sees
// the same values.
constexpr int kKeyRole = Qt::UserRole + 1;
constexpr int kTagRole = Qt::UserRole + 2;
}  // namespace

// ---- Slider ----
QWidget* Slider::createWidget(QWidget* parent) {
  auto* s = new QSlider(Qt::Horizontal, parent);
  s->setRange(0, 10);
  s->setSingleStep(1);
  s->setPageStep(5);
  s->setTickPosition(QSlider::TicksBelow);
  s->setTickInterval(1);
  return s;
}
// While the handle is held, each new value raises Scroll; any other change raises Change at once.
// The value at the press is kept in last_, so the release raises one Change only if the drag ended
// elsewhere. Dragging from 3 to 7 gives Scroll on the way and Change at the end; dragging out and
// back to 3 gives no Change.
void Slider::onCreated() {
  auto* s = w<QSlider>();
  QObject::connect(s, &QSlider::valueChanged, context(), [this](int) {
    Dispatch d;
    auto* sl = static_cast<QSlider*>(existingWidget());
    if (sl && sl->isSliderDown()) Scroll();
    else Change();
  });
  QObject::connect(s, &QSlider::sliderPressed, context(), [this] { last_ = static_cast<QSlider*>(existingWidget())->value(); });
  QObject::connect(s, &QSlider::sliderReleased, context(), [this] {
    Dispatch d;
    auto* sl = static_cast<QSlider*>(existingWidget());
    if (sl && sl->value() != last_) Change();
  });
}
namespace {
class JumpStyle : public QProxyStyle {
public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    // With this hint a left click on the groove moves the handle to that point instead of by one
    // page step. All other hints pass through to the base style.
    if (hint == QStyle::SH_Slider_AbsoluteSetButtons) return Qt::LeftButton;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};
}  // namespace

void Slider::setJumpToClick(bool on) {
  auto* s = w<QSlider>();
  if (!s) return;
  if (on) {
    auto* style = new JumpStyle;
    // QWidget::setStyle does not take ownership, so the slider is made the parent and frees the
    // style with itself.
    style->setParent(s);
    s->setStyle(style);
  } else {
    // A null style puts the slider back on the application's style.
    s->setStyle(nullptr);
  }
}

// The style sheet is built for the orientation at the time of the call and setOrientation does not
// rebuild it, so set the orientation first. The negative margins let the handle stand 5 pixels out
// of the groove on both sides: 6 + 2 * 5 makes it 16 pixels across.
void Slider::setFlatColours(uint32_t back, uint32_t track, uint32_t thumb) {
  auto* s = w<QSlider>();
  if (!s) return;
  const bool vertical = s->orientation() == Qt::Vertical;
  const QString o = vertical ? "vertical" : "horizontal";
  const QString groove = vertical ? "width: 6px;" : "height: 6px;";
  const QString handle = vertical ? "height: 12px; margin: 0 -5px;" : "width: 12px; margin: -5px 0;";
  auto css = [](uint32_t c) { return toQColor(c).name(QColor::HexRgb); };
  s->setStyleSheet(QStringLiteral("QSlider { background: %1; }"
                                  "QSlider::groove:%4 { background: %2; %5 border-radius: 3px; }"
                                  "QSlider::handle:%4 { background: %3; %6 border-radius: 3px; }")
                       .arg(css(back), css(track), css(thumb), o, groove, handle));
}

int Slider::Min() { return w<QSlider>() ? w<QSlider>()->minimum() : 0; }
void Slider::setMin(int v) {
  auto* s = w<QSlider>();
  if (!s) return;
  // Moving a limit can push the value along and so raise Change: with the value at 3, a new
  // minimum of 5 makes it 5. The flag therefore covers limits as well as setValue.
  const bool outer = std::exchange(byCode_, true);
  s->setMinimum(v);
  byCode_ = outer;
}
int Slider::Max() { return w<QSlider>() ? w<QSlider>()->maximum() : 0; }
void Slider::setMax(int v) {
  auto* s = w<QSlider>();
  if (!s) return;
  const bool outer = std::exchange(byCode_, true);
  s->setMaximum(v);
  byCode_ = outer;
}
int Slider::Value() { return w<QSlider>() ? w<QSlider>()->value() : 0; }
void Slider::setValue(int v) {
  auto* s = w<QSlider>();
  if (!s) return;
  // The earlier flag value is restored rather than cleared, because a Change handler may set the
  // value again inside this call. The inner call then leaves byCode_ true until the outer one has
  // finished.
  const bool outer = std::exchange(byCode_, true);
  s->setValue(v);  // clamps; Change only when it differs
  byCode_ = outer;
}
int Slider::SmallChange() { return w<QSlider>() ? w<QSlider>()->singleStep() : 0; }
void Slider::setSmallChange(int v) {
  if (auto* s = w<QSlider>()) s->setSingleStep(v);
}
int Slider::LargeChange() { return w<QSlider>() ? w<QSlider>()->pageStep() : 0; }
void Slider::setLargeChange(int v) {
  if (auto* s = w<QSlider>()) s->setPageStep(v);
}
int Slider::TickFrequency() { return w<QSlider>() ? w<QSlider>()->tickInterval() : 0; }
void Slider::setTickFrequency(int v) {
  if (auto* s = w<QSlider>()) s->setTickInterval(v);
}
int Slider::TickStyle() {
  auto* s = w<QSlider>();
  if (!s) return 0;
  switch (s->tickPosition()) {
    case QSlider::TicksAbove: return sldTopLeft;
    case QSlider::TicksBothSides: return sldBoth;
    case QSlider::NoTicks: return sldNoTicks;
    default: return sldBottomRight;
  }
}
void Slider::setTickStyle(int t) {
  auto* s = w<QSlider>();
  if (!s) return;
  // A style that is none of the three named ones ends up as ticks below, which matches the default
  // case of the getter.
  s->setTickPosition(t == sldTopLeft ? QSlider::TicksAbove : t == sldBoth ? QSlider::TicksBothSides
                     : t == sldNoTicks ? QSlider::NoTicks : QSlider::TicksBelow);
}
// copyDesignFrom passes this result to setOrientation, which compares it with
// ccOrientationVertical, so the 1 must agree with that constant.
int Slider::Orientation() { return w<QSlider>() && w<QSlider>()->orientation() == Qt::Vertical ? 1 : 0; }
namespace {
// Home and End on a vertical slider drawn with its minimum at the top: Home goes to the bottom and
// End to the top, as on every desktop slider, whatever the values' order (the arrow and page keys
// already follow the screen through inverted controls).
class VerticalEnds : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* s = qobject_cast<QSlider*>(o);
    if (!s || e->type() != QEvent::KeyPress || s->orientation() != Qt::Vertical || !s->invertedAppearance())
      return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key != Qt::Key_Home && key != Qt::Key_End) return false;
    // With the range 0 to 10 and the minimum at the top, Home selects 10 and End selects 0.
    s->triggerAction(key == Qt::Key_Home ? QAbstractSlider::SliderToMaximum : QAbstractSlider::SliderToMinimum);
    // The key is consumed here; otherwise QSlider would handle it too and move to the opposite
    // end.
    return true;
  }
};
}  // namespace

void Slider::setOrientation(int o) {
  auto* s = w<QSlider>();
  if (!s) return;
  s->setOrientation(o == ccOrientationVertical ? Qt::Vertical : Qt::Horizontal);
  // A vertical slider has its minimum at the top, as the programs expect.
  s->setInvertedAppearance(o == ccOrientationVertical);
  s->setInvertedControls(o == ccOrientationVertical);
  // The property marks that the filter is in place, so repeated calls install it once. It can stay
  // when the slider turns horizontal, since it checks the orientation at each key press. The
  // slider owns it.
  if (!s->property("suiteVerticalEnds").toBool()) {
    s->setProperty("suiteVerticalEnds", true);
    s->installEventFilter(new VerticalEnds(s));
  }
}
void Slider::copyDesignFrom(Control& other) {
  Control::copyDesignFrom(other);
  if (auto* o = dynamic_cast<Slider*>(&other)) {
    // Signals of the slider are blocked so that copying limits raises no Change. Setting the
    // minimum first works for any source range: going from 0..10 to 20..30, setMin(20) lifts the
    // maximum to 20 and setMax(30) then completes the range.
    QSignalBlocker b(existingWidget());
    setOrientation(o->Orientation());
    setMin(o->Min());
    setMax(o->Max());
    setTickFrequency(o->TickFrequency());
    setTickStyle(o->TickStyle());
    setSmallChange(o->SmallChange());
    setLargeChange(o->LargeChange());
  }
}

// ---- ProgressBar ----
QWidget* ProgressBar::createWidget(QWidget* parent) {
  auto* p = new QProgressBar(parent);
  p->setRange(0, 100);
  // A new QProgressBar stands at -1, below its minimum, and Value() would report that without this
  // call.
  p->setValue(0);
  p->setTextVisible(false);
  return p;
}
int ProgressBar::Min() { return w<QProgressBar>() ? w<QProgressBar>()->minimum() : 0; }
void ProgressBar::setMin(int v) {
  if (auto* p = w<QProgressBar>()) p->setMinimum(v);
}
int ProgressBar::Max() { return w<QProgressBar>() ? w<QProgressBar>()->maximum() : 0; }
void ProgressBar::setMax(int v) {
  if (auto* p = w<QProgressBar>()) p->setMaximum(v);
}
int ProgressBar::Value() { return w<QProgressBar>() ? w<QProgressBar>()->value() : 0; }
void ProgressBar::setValue(int v) {
  auto* p = w<QProgressBar>();
  if (!p) return;
  // QProgressBar silently ignores a value outside its range, such as 101 in 0 to 100, so the error
  // has to be raised here.
  if (v < p->minimum() || v > p->maximum()) invalidProperty();
  p->setValue(v);
}

// ---- StatusBar ----
namespace {
// Holds the fixed-width panel labels and one stretching label for simple mode, and shows either
// the panels or the simple label. Texts are plain, so markup in them appears literally.
class StatusWidget : public QWidget {
public:
  explicit StatusWidget(QWidget* parent) : QWidget(parent) {
    layout_ = new QHBoxLayout(this);
    layout_->setContentsMargins(1, 1, 1, 1);
    layout_->setSpacing(2);
    simple_ = new QLabel(this);
    simple_->setTextFormat(Qt::PlainText);
    simple_->hide();
    layout_->addWidget(simple_, 1);
  }
  QLabel* addPanel(const QString& text, int px) {
    auto* l = new QLabel(this);
    l->setTextFormat(Qt::PlainText);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setText(text);
    l->setFixedWidth(px);
    panels_.push_back(l);
    // The simple label stays last in the layout. With two panels there are three entries, so the
    // new panel goes in at position 2, just before it.
    layout_->insertWidget(layout_->count() - 1, l);
    // A panel added during simple mode stays hidden until setSimple(false) shows it.
    l->setVisible(!simpleMode_);
    return l;
  }
  void setSimple(bool on) {
    simpleMode_ = on;
    simple_->setVisible(on);
    for (QLabel* l : panels_) l->setVisible(!on);
  }
  std::vector<QLabel*> panels_;
  QLabel* simple_;
  bool simpleMode_ = false;
  QHBoxLayout* layout_;
};
}  // namespace

QWidget* StatusBar::createWidget(QWidget* parent) { return new StatusWidget(parent); }
void StatusBar::onCreated() {}
// Panels count from 1. Without a widget PanelCount() is 0 and every index fails, which is why the
// callers below can use widget() without testing it for null.
void StatusBar::check(int index) {
  if (index < 1 || index > PanelCount()) outOfBounds();
}
int StatusBar::PanelCount() {
  auto* s = static_cast<StatusWidget*>(widget());
  return s ? int(s->panels_.size()) : 0;
}
int StatusBar::AddPanel(const QString& text, int widthTwips) {
  auto* s = static_cast<StatusWidget*>(widget());
  if (!s) return 0;
  s->addPanel(text, twipsToPixels(widthTwips));
  // The new panel is the last one, so the count is also its index; 0 means that nothing was added.
  return int(s->panels_.size());
}
QString StatusBar::PanelText(int i) {
  check(i);
  return static_cast<StatusWidget*>(widget())->panels_[i - 1]->text();
}
void StatusBar::setPanelText(int i, const QString& t) {
  check(i);
  static_cast<StatusWidget*>(widget())->panels_[i - 1]->setText(t);
}
int StatusBar::PanelWidth(int i) {
  check(i);
  // The width is held in whole pixels, so a width set in twips may read back slightly different.
  return int(pixelsToTwips(static_cast<StatusWidget*>(widget())->panels_[i - 1]->width()));
}
void StatusBar::setPanelWidth(int i, int twips) {
  check(i);
  static_cast<StatusWidget*>(widget())->panels_[i - 1]->setFixedWidth(twipsToPixels(twips));
}
QString StatusBar::SimpleText() {
  auto* s = static_cast<StatusWidget*>(widget());
  return s ? s->simple_->text() : QString();
}
void StatusBar::setSimpleText(const QString& t) {
  if (auto* s = static_cast<StatusWidget*>(widget())) s->simple_->setText(t);
}
int StatusBar::Style() {
  auto* s = static_cast<StatusWidget*>(widget());
  return s && s->simpleMode_ ? sbrSimple : sbrNormal;
}
void StatusBar::setStyle(int style) {
  if (auto* s = static_cast<StatusWidget*>(widget())) s->setSimple(style == sbrSimple);
}

// ---- UpDown ----
QWidget* UpDown::createWidget(QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* v = new QVBoxLayout(box);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  auto* up = new QToolButton(box);
  up->setArrowType(Qt::UpArrow);
  // onCreated looks the two buttons up by these object names, so a rename must be made in both
  // places.
  up->setObjectName("up");
  auto* down = new QToolButton(box);
  down->setArrowType(Qt::DownArrow);
  down->setObjectName("down");
  v->addWidget(up);
  v->addWidget(down);
  return box;
}
// Puts the fields back to their defaults whenever a widget is created. The property methods below
// call widget() before they touch a field for this reason: a creation after the assignment would
// overwrite the value just set.
void UpDown::onCreated() {
  min_ = 0;
  max_ = 10;
  value_ = 0;
  increment_ = 1;
  wrap_ = false;
  QWidget* box = existingWidget();
  QObject::connect(box->findChild<QToolButton*>("up"), &QToolButton::clicked, context(), [this] {
    Dispatch d;
    // The click event comes before the step, so its handler still sees the old value; Change
    // follows with the new one.
    UpClick();
    step(+1);
  });
  QObject::connect(box->findChild<QToolButton*>("down"), &QToolButton::clicked, context(), [this] {
    Dispatch d;
    DownClick();
    step(-1);
  });
}
// Min may be larger than Max, and "up" then counts downwards: with Min 10 and Max 0, up takes 5 to
// 4. A step past an end stops there or, with Wrap, lands exactly on the other end: in 0 to 10, 9
// plus 3 gives 0, not a remainder. A step that leaves the value as it was raises no Change.
void UpDown::step(int dir) {
  int lo = std::min(min_, max_), hi = std::max(min_, max_);
  int v = value_ + dir * increment_ * (min_ <= max_ ? 1 : -1);
  if (v > hi) v = wrap_ ? lo : hi;
  if (v < lo) v = wrap_ ? hi : lo;
  if (v == value_) return;
  value_ = v;
  Change();
}
int UpDown::Min() {
  widget();
  return min_;
}
void UpDown::setMin(int v) {
  widget();
  // The value is not moved when it falls outside the new range; the next step brings it in. With 0
  // in a range that is now 5 to 10, up gives 5 without Wrap.
  min_ = v;
}
int UpDown::Max() {
  widget();
  return max_;
}
void UpDown::setMax(int v) {
  widget();
  max_ = v;
}
int UpDown::Value() {
  widget();
  return value_;
}
void UpDown::setValue(int v) {
  widget();
  // The limits are accepted in either order, as in step().
  if (v < std::min(min_, max_) || v > std::max(min_, max_)) invalidProperty();
  if (v == value_) return;
  value_ = v;
  Change();
}
int UpDown::Increment() {
  widget();
  return increment_;
}
void UpDown::setIncrement(int v) {
  widget();
  increment_ = v;
}
bool UpDown::Wrap() {
  widget();
  return wrap_;
}
void UpDown::setWrap(bool on) {
  widget();
  wrap_ = on;
}

// ---- ListItem ----
int ListItem::Index() const {
  // Positions count from 1, and 0 stands for an empty handle or a row that is in no tree:
  // indexOfTopLevelItem returns -1 for an item it does not find, which also becomes 0.
  if (!item_) return 0;
  auto* t = item_->treeWidget();
  return t ? t->indexOfTopLevelItem(item_) + 1 : 0;
}
QString ListItem::Text() const { return item_ ? item_->text(0) : QString(); }
void ListItem::setText(const QString& t) {
  if (item_) item_->setText(0, t);
}
QString ListItem::SubItems(int i) const {
  // Column 0 is the row's main text, so sub-item numbers equal Qt's column numbers.
  if (!item_ || i < 1) return {};
  return item_->text(i);
}
void ListItem::setSubItems(int i, const QString& t) {
  if (!item_) return;
  auto* tw = item_->treeWidget();
  // Writing is stricter than reading: with three columns only sub-items 1 and 2 can be set, while
  // reading a higher one gives an empty text.
  if (i < 1 || (tw && i >= tw->columnCount())) throw platform::VbError(380, "Invalid property value");
  item_->setText(i, t);
}
bool ListItem::Selected() const { return item_ && item_->isSelected(); }
void ListItem::setSelected(bool on) {
  if (!item_) return;
  auto* tw = item_->treeWidget();
  QSignalBlocker b(tw);
  // In single selection the row also becomes the current one, which SelectedItem looks at first.
  // With multiple selection the current row stays where it is and only this row's mark changes.
  if (on && tw && tw->selectionMode() == QAbstractItemView::SingleSelection) tw->setCurrentItem(item_);
  item_->setSelected(on);
}
void ListItem::EnsureVisible() {
  if (item_ && item_->treeWidget()) item_->treeWidget()->scrollToItem(item_);
}
QString ListItem::Key() const { return item_ ? item_->data(0, kKeyRole).toString() : QString(); }
QString ListItem::Tag() const { return item_ ? item_->data(0, kTagRole).toString() : QString(); }
void ListItem::setTag(const QString& t) {
  if (item_) item_->setData(0, kTagRole, t);
}

// ---- ListView ----
QWidget* ListView::createWidget(QWidget* parent) {
  auto* t = new QTreeWidget(parent);
  t->setRootIsDecorated(false);
  t->setItemsExpandable(false);
  // Qt may measure one row and use its height for all, which keeps long lists fast but requires
  // rows of equal height.
  t->setUniformRowHeights(true);
  // QTreeWidget starts with one column of its own; removing it makes the first AddColumn call fill
  // column 0.
  t->setColumnCount(0);
  t->setHeaderLabels({});
  t->header()->setStretchLastSection(false);
  t->setSelectionMode(QAbstractItemView::SingleSelection);
  t->setSelectionBehavior(QAbstractItemView::SelectItems);
  t->setAllColumnsShowFocus(false);
  return t;
}
void ListView::onCreated() {
  auto* t = w<QTreeWidget>();
  QObject::connect(t, &QTreeWidget::itemClicked, context(), [this](QTreeWidgetItem* i, int) {
    Dispatch d;
    ItemClick(wrap(i));
  });
  QObject::connect(t->header(), &QHeaderView::sectionClicked, context(), [this](int c) {
    Dispatch d;
    ColumnClick(c + 1);
  });
}
int ListView::ColumnCount() { return w<QTreeWidget>() ? w<QTreeWidget>()->columnCount() : 0; }
void ListView::AddColumn(const QString& text, int widthTwips, int alignment) {
  auto* t = w<QTreeWidget>();
  if (!t) return;
  int n = t->columnCount();
  t->setColumnCount(n + 1);
  auto* h = t->headerItem();
  h->setText(n, text);
  // 1 means right, 2 centred and anything else left. Only the heading is aligned, not the cells
  // below it.
  h->setTextAlignment(n, alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
  t->setColumnWidth(n, twipsToPixels(widthTwips));
}
QString ListView::ColumnText(int i) {
  auto* t = w<QTreeWidget>();
  if (!t || i < 1 || i > t->columnCount()) outOfBounds();
  return t->headerItem()->text(i - 1);
}
int ListView::ColumnWidth(int i) {
  auto* t = w<QTreeWidget>();
  if (!t || i < 1 || i > t->columnCount()) outOfBounds();
  return int(pixelsToTwips(t->columnWidth(i - 1)));
}
void ListView::setColumnWidth(int i, int twips) {
  auto* t = w<QTreeWidget>();
  if (!t || i < 1 || i > t->columnCount()) outOfBounds();
  t->setColumnWidth(i - 1, twipsToPixels(twips));
}
void ListView::ClearColumns() {
  if (auto* t = w<QTreeWidget>()) {
    // Removing the columns deletes all rows too, so ListItem handles kept from before must no
    // longer be used.
    t->clear();
    t->setColumnCount(0);
  }
}
// Index 0 appends; otherwise the row is inserted at that position, counted from 1. With three
// rows, 2 inserts before the second and 4 adds at the end. Both checks run before the item is
// allocated, so a refused call leaves the list unchanged.
ListItem ListView::AddItem(const QString& text, const QString& key, int index) {
  auto* t = w<QTreeWidget>();
  if (!t) return {};
  if (index < 0 || index > t->topLevelItemCount() + 1) outOfBounds();
  // Empty keys may repeat. The test scans the rows, so filling a long list with keyed rows gets
  // slower as it grows; AddRows does no such scan.
  if (!key.isEmpty() && Item(key).valid()) throw platform::VbError(35602, "Key is not unique in collection");
  auto* i = new QTreeWidgetItem;
  i->setText(0, text);
  i->setData(0, kKeyRole, key);
  QSignalBlocker b(t);
  if (index == 0) t->addTopLevelItem(i);
  else t->insertTopLevelItem(index - 1, i);
  return wrap(i);
}
// Builds the rows outside the tree and adds them in one call. Cells beyond the last column are
// dropped, but the first cell is kept even when no column exists yet. The rows get an empty key.
void ListView::AddRows(const QList<QStringList>& rows) {
  auto* t = w<QTreeWidget>();
  if (!t) return;
  QList<QTreeWidgetItem*> items;
  items.reserve(rows.size());
  const int columns = std::max(1, t->columnCount());
  for (const QStringList& row : rows) {
    auto* i = new QTreeWidgetItem;
    for (int c = 0; c < row.size() && c < columns; ++c) i->setText(c, row[c]);
    i->setData(0, kKeyRole, QString());
    items << i;
  }
  QSignalBlocker b(t);
  t->addTopLevelItems(items);
}
ListItem ListView::Item(int index) {
  auto* t = w<QTreeWidget>();
  if (!t || index < 1 || index > t->topLevelItemCount()) outOfBounds();
  return wrap(t->topLevelItem(index - 1));
}
ListItem ListView::Item(const QString& key) {
  auto* t = w<QTreeWidget>();
  if (!t) return {};
  // An empty key matches the first row without a key, so AddItem tests for an empty key before it
  // searches.
  for (int i = 0; i < t->topLevelItemCount(); ++i)
    if (t->topLevelItem(i)->data(0, kKeyRole).toString() == key) return wrap(t->topLevelItem(i));
  return {};
}
int ListView::ItemCount() { return w<QTreeWidget>() ? w<QTreeWidget>()->topLevelItemCount() : 0; }
void ListView::RemoveItem(int index) {
  auto* t = w<QTreeWidget>();
  if (!t || index < 1 || index > t->topLevelItemCount()) outOfBounds();
  QSignalBlocker b(t);
  // takeTopLevelItem only detaches the row, so it is deleted here. Handles to it hold a plain
  // pointer and must not be used afterwards.
  delete t->takeTopLevelItem(index - 1);
}
void ListView::ClearItems() {
  if (auto* t = w<QTreeWidget>()) {
    QSignalBlocker b(t);
    t->clear();
  }
}
ListItem ListView::SelectedItem() {
  auto* t = w<QTreeWidget>();
  if (!t) return {};
  QTreeWidgetItem* cur = t->currentItem();
  // The current row can be unselected, for example after setSelectedItem with an empty handle, so
  // being current is not enough. Failing that, the first selected row is taken, or an empty handle
  // if there is none.
  if (cur && cur->isSelected()) return wrap(cur);
  auto sel = t->selectedItems();
  return sel.isEmpty() ? ListItem() : wrap(sel.first());
}
void ListView::setSelectedItem(const ListItem& item) {
  auto* t = w<QTreeWidget>();
  if (!t) return;
  QSignalBlocker b(t);
  if (!item.valid()) {
    t->clearSelection();
    return;
  }
  t->setCurrentItem(item.item_);
  item.item_->setSelected(true);
}
bool ListView::MultiSelect() { return w<QTreeWidget>() && w<QTreeWidget>()->selectionMode() == QAbstractItemView::ExtendedSelection; }
void ListView::setMultiSelect(bool on) {
  if (auto* t = w<QTreeWidget>()) t->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}
bool ListView::FullRowSelect() { return w<QTreeWidget>() && w<QTreeWidget>()->selectionBehavior() == QAbstractItemView::SelectRows; }
void ListView::setFullRowSelect(bool on) {
  if (auto* t = w<QTreeWidget>()) {
    t->setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    t->setAllColumnsShowFocus(on);
  }
}
bool ListView::GridLines() { return widget() && widget()->property("vbGrid").toBool(); }
void ListView::setGridLines(bool on) {
  auto* t = w<QTreeWidget>();
  if (!t) return;
  // The property records the setting for GridLines(), while the style sheet draws the lines.
  t->setProperty("vbGrid", on);
  t->setStyleSheet(on ? "QTreeView::item { border-right: 1px solid #d0d0d0; border-bottom: 1px solid #d0d0d0; }" : QString());
}
bool ListView::HideSelection() { return widget() && widget()->property("vbHideSel").toBool(); }
void ListView::setHideSelection(bool on) {
  if (QWidget* t = widget()) t->setProperty("vbHideSel", on);
}
bool ListView::HideColumnHeaders() { return w<QTreeWidget>() && w<QTreeWidget>()->isHeaderHidden(); }
void ListView::setHideColumnHeaders(bool on) {
  if (auto* t = w<QTreeWidget>()) t->setHeaderHidden(on);
}
bool ListView::Sorted() { return w<QTreeWidget>() && w<QTreeWidget>()->isSortingEnabled(); }
void ListView::setSorted(bool on) {
  if (auto* t = w<QTreeWidget>()) t->setSortingEnabled(on);
}
int ListView::SortKey() { return w<QTreeWidget>() ? w<QTreeWidget>()->sortColumn() : 0; }
void ListView::setSortKey(int c) {
  // Unlike the other column numbers here, the key counts from 0, so 0 sorts by the row's main
  // text. The rows are sorted at once and in ascending order, even when Sorted is off.
  if (auto* t = w<QTreeWidget>()) t->sortItems(c, Qt::AscendingOrder);
}

// ---- TabControl ----
class TabPage : public Container {
public:
  // The page takes its parent and name from the tab control and uses the tab number as its index,
  // so pages differ by index only.
  TabPage(TabControl& owner, int tab) : Container(owner.Parent(), owner.Name() + "#page", tab), owner_(&owner), tab_(tab) {}
  QWidget* childArea() override { return widget(); }

protected:
  QWidget* createWidget(QWidget*) override {
    // The tab control's own widget must exist before a page creates its widget, as it is fetched
    // here without being created.
    auto* tabs = static_cast<QTabWidget*>(owner_->existingWidget());
    auto* page = new QWidget;
    // addTab makes the tab widget the page's parent and always appends, so page widgets must be
    // created in tab order for Page(2) to match tab 2.
    tabs->addTab(page, QString("Tab %1").arg(tab_));
    return page;
  }

private:
  TabControl* owner_;
  int tab_;
};

TabControl::TabControl(Form* form, const QString& name, int tabs, int index) : Control(form, name, index) { makePages(tabs); }
TabControl::TabControl(Container& c, const QString& name, int tabs, int index) : Control(c, name, index) { makePages(tabs); }
TabControl::~TabControl() = default;
void TabControl::makePages(int tabs) {
  // Runs in the constructor body, when the Control base is already set up, because each page reads
  // the owner's Parent() and Name().
  for (int i = 0; i < tabs; ++i) pages_.push_back(std::make_unique<TabPage>(*this, i));
}
Container& TabControl::Page(int tab) {
  if (tab < 0 || tab >= int(pages_.size())) outOfBounds();
  return *pages_[tab];
}
QWidget* TabControl::createWidget(QWidget* parent) { return new QTabWidget(parent); }
void TabControl::onCreated() {
  previous_ = 0;
  QObject::connect(w<QTabWidget>(), &QTabWidget::currentChanged, context(), [this](int now) {
    Dispatch d;
    int prev = previous_;
    // currentChanged reports only the new tab, so the old one is remembered here. It is updated
    // before the event: if the handler for a move from 0 to 2 switches on to 1, the nested
    // TabClick correctly receives 2.
    previous_ = now;
    TabClick(prev);
  });
}
int TabControl::Tab() { return w<QTabWidget>() ? w<QTabWidget>()->currentIndex() : 0; }
void TabControl::setTab(int tab) {
  auto* t = w<QTabWidget>();
  if (!t) return;
  if (tab < 0 || tab >= t->count()) invalidProperty();
  t->setCurrentIndex(tab);  // currentChanged runs Click when it differs
}
QString TabControl::TabCaption(int tab) {
  auto* t = w<QTabWidget>();
  // A bad tab number is an index error here, whereas setTab treats it as an invalid property
  // value.
  if (!t || tab < 0 || tab >= t->count()) outOfBounds();
  return t->tabText(tab);
}
void TabControl::setTabCaption(int tab, const QString& c) {
  auto* t = w<QTabWidget>();
  if (!t || tab < 0 || tab >= t->count()) outOfBounds();
  t->setTabText(tab, c);
}
bool TabControl::TabEnabled(int tab) {
  auto* t = w<QTabWidget>();
  if (!t || tab < 0 || tab >= t->count()) outOfBounds();
  return t->isTabEnabled(tab);
}
void TabControl::setTabEnabled(int tab, bool on) {
  auto* t = w<QTabWidget>();
  if (!t || tab < 0 || tab >= t->count()) outOfBounds();
  // Disabling the current tab can make Qt switch to another enabled one, which raises TabClick
  // through currentChanged.
  t->setTabEnabled(tab, on);
}

}  // namespace platform::ui
