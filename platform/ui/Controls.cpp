/*
 * Implements the form controls by wrapping Qt widgets, from buttons and labels to list and combo
 * boxes. Property access goes through `w<>()` or `widget()`, which loads the form first; state
 * kept in members goes back to its defaults during that load, so the load has to come before a
 * member is read or written. User input arrives as Qt signals connected under `context()` and is
 * raised as `Click`, `Change` or `Scroll` inside a `Dispatch`. Program writes mostly block the
 * widget's signals and raise the event themselves, so that one change gives one event. For
 * run-time array elements, `copyDesignFrom` carries over selected properties after the base class
 * has done its part.
 */
#include "platform/ui/Controls.h"
#include "platform/ui/Icons.h"

#include "platform/core/VbError.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Internal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSignalBlocker>

#include <cstdlib>

namespace platform::ui {

namespace {
// Error 5 is for a bad position given to `AddItem`, `RemoveItem` or `setList`; a property value
// out of range goes through `invalidProperty` instead. Being noreturn, it lets callers carry on
// without a return of their own.
[[noreturn]] void invalidArgument() { throw platform::VbError(5, "Invalid procedure call or argument"); }
QString colourCss(uint32_t c) { return toQColor(c).name(QColor::HexRgb); }

// A check box or option button draws its indicator from Base (the face) and Text (the mark), its
// caption from WindowText. The indicator keeps the desktop's face and mark; on a dark back colour
// that the face would vanish into (a dark desktop theme on a black form) it becomes white with a
// black mark, as the standard controls look on any form.
void keepIndicatorVisible(QWidget* w) {
  // The face and mark come from the application's palette, not the widget's own, so a second call
  // starts from the desktop colours and not from a white face set by the first.
  const QPalette desktop = QApplication::palette(w);
  QPalette p = w->palette();
  // The back colour is read from the widget itself, so callers run this after the base colour
  // setter.
  const QColor back = p.color(QPalette::Window);
  for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    QColor face = desktop.color(g, QPalette::Base), mark = desktop.color(g, QPalette::Text);
    // Lightness runs from 0 to 255. On a black form (0) a dark face of 32 is only 32 away and
    // turns white, while a white face is 255 away and stays. A back colour of 96 or more leaves
    // the desktop colours alone.
    if (back.lightness() < 96 && std::abs(face.lightness() - back.lightness()) < 96) {
      face = g == QPalette::Disabled ? QColor(192, 192, 192) : QColor(Qt::white);
      mark = g == QPalette::Disabled ? QColor(128, 128, 128) : QColor(Qt::black);
    }
    p.setColor(g, QPalette::Base, face);
    p.setColor(g, QPalette::Text, mark);
  }
  w->setPalette(p);
}
}  // namespace

// ---- CommandButton ----
namespace {
// A button whose suite icon follows its size.
class IconButton : public QPushButton {
public:
  using QPushButton::QPushButton;
  // The icon is a square of the shorter edge less 8 pixels, but at least 8: a 40x24 button gets
  // 16, a 12x12 one gets 8 rather than 4. Without a suite icon name it returns early, which leaves
  // the size chosen by `setPicture` untouched.
  void fitIcon() {
    if (property("suiteIcon").toString().isEmpty()) return;
    const int side = std::max(8, std::min(width(), height()) - 8);
    setIconSize(QSize(side, side));
  }

protected:
  void resizeEvent(QResizeEvent* e) override {
    QPushButton::resizeEvent(e);
    fitIcon();
  }
};
}  // namespace

QWidget* CommandButton::createWidget(QWidget* parent) {
  auto* b = new IconButton(parent);
  // In a QDialog an auto-default button can be pressed by Enter just because it has the focus;
  // turning this off stops that.
  b->setAutoDefault(false);
  return b;
}
void CommandButton::onCreated() {
  QObject::connect(w<QPushButton>(), &QPushButton::clicked, context(), [this] {
    Dispatch d;
    Click();
  });
}
QString CommandButton::Caption() { return w<QPushButton>() ? w<QPushButton>()->text() : QString(); }
void CommandButton::setCaption(const QString& c) {
  if (auto* b = w<QPushButton>()) b->setText(c);
}
void CommandButton::setPicture(const QString& path) {
  auto* b = w<QPushButton>();
  if (!b) return;
  // A file that cannot be loaded gives a null pixmap, which clears the icon and raises no error. A
  // loaded one is shown at its own size, since Qt would otherwise scale it down to the current
  // icon size.
  QPixmap pm(path);
  b->setIcon(pm.isNull() ? QIcon() : QIcon(pm));
  if (!pm.isNull()) b->setIconSize(pm.size());
}
void CommandButton::setIconName(const QString& name) {
  auto* b = w<QPushButton>();
  if (!b) return;
  // The name has to be stored before `fitIcon` runs, because `fitIcon` does nothing while the
  // property is empty. The same property is what `IconName` reads back.
  b->setProperty("suiteIcon", name);
  b->setIcon(suiteIcon(name));
  if (auto* ib = dynamic_cast<IconButton*>(b)) ib->fitIcon();
}
QString CommandButton::IconName() { return widget() ? widget()->property("suiteIcon").toString() : QString(); }
bool CommandButton::Default() { return widget() && widget()->property("vbDefault").toBool(); }
// Default is only a flag stored on the widget. It goes away with the widget at unload and reads
// false on a new one; Qt's own default-button setting is not touched here.
void CommandButton::setDefault(bool on) {
  if (widget()) widget()->setProperty("vbDefault", on);
}
bool CommandButton::Cancel() { return widget() && widget()->property("vbCancel").toBool(); }
void CommandButton::setCancel(bool on) {
  if (widget()) widget()->setProperty("vbCancel", on);
}
// Setting True acts as a press by raising `Click` directly, without the Qt button and its
// `clicked` signal. Setting False does nothing, as a button holds no state.
void CommandButton::setValue(bool on) {
  if (on && widget()) Click();
}
void CommandButton::copyDesignFrom(Control& other) {
  Control::copyDesignFrom(other);
  if (auto* o = dynamic_cast<CommandButton*>(&other)) {
    setCaption(o->Caption());
    if (!o->IconName().isEmpty()) setIconName(o->IconName());
  }
}

// ---- SMButton ----
void SMButton::onCreated() {
  CommandButton::onCreated();
  // Each load starts with a grey border and no colours chosen. `face_` and `text_` may still hold
  // old values, but `restyle` ignores them while their flags are false.
  border_ = 0x808080;
  faceSet_ = textSet_ = false;
  restyle();
}
uint32_t SMButton::BorderColor() {
  widget();
  return border_;
}
void SMButton::setBorderColor(uint32_t c) {
  // Loading the form runs `onCreated`, which resets the colours. Without this call first, a colour
  // written before the load would be overwritten by it. The other setters here follow the same
  // order.
  widget();
  border_ = c;
  restyle();
}
void SMButton::setBackColor(uint32_t c) {
  widget();
  face_ = c;
  faceSet_ = true;
  restyle();
}
void SMButton::setForeColor(uint32_t c) {
  widget();
  text_ = c;
  textSet_ = true;
  restyle();
}
// Builds the whole style sheet anew from the fields, so every colour setter just stores its value
// and calls this. It uses `existingWidget()` and so does not load the form; with no widget it does
// nothing.
void SMButton::restyle() {
  auto* b = static_cast<QPushButton*>(existingWidget());
  if (!b) return;
  QString css = QString("QPushButton { border: 1px solid %1; padding: 1px 4px;").arg(colourCss(border_));
  // An unset face falls back to the standard button colour, while an unset text colour is left out
  // of the sheet.
  css += QString(" background: %1;").arg(faceSet_ ? colourCss(face_) : colourCss(vbButtonFace));
  if (textSet_) css += QString(" color: %1;").arg(colourCss(text_));
  // The pressed padding moves the caption one pixel right and down without changing the space it
  // has: left and right still add up to 8, top and bottom to 2. The `:disabled` rule is more
  // specific than the plain one, so grey wins over a chosen text colour.
  css += " } QPushButton:pressed { padding: 2px 3px 0px 5px; } QPushButton:disabled { color: gray; }";
  setSheet(b, css);
}

// ---- Label ----
QWidget* Label::createWidget(QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setTextFormat(Qt::PlainText);  // texts from files or tags are never read as markup
  l->setWordWrap(true);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return l;
}
void Label::onCreated() {
  // The members must agree with the fresh, empty label. `applyBack` comes last because it reads
  // `backStyle_`.
  backStyle_ = vbOpaque;
  mnemonic_ = true;
  caption_.clear();
  applyBack();
}
// Returns the caption as it was set, not the label's text, which `setCaption` may have altered for
// display.
QString Label::Caption() {
  widget();
  return caption_;
}
void Label::setCaption(const QString& c) {
  auto* l = w<QLabel>();
  if (!l) return;
  // The raw text is stored next to the shown one so that `setUseMnemonic` can work out the display
  // again. It is assigned after `w()`, since a load triggered there clears `caption_`.
  caption_ = c;
  QString shown = normaliseLineEnds(mnemonic_ ? captionToPlain(c) : c);
  l->setText(shown);
}
int Label::Alignment() {
  auto* l = w<QLabel>();
  if (!l) return 0;
  Qt::Alignment a = l->alignment();
  // The centre and right flags are tested in turn and anything else reads as left, so the vertical
  // part of the Qt alignment does not matter.
  return a & Qt::AlignHCenter ? vbCenter : a & Qt::AlignRight ? vbRightJustify : vbLeftJustify;
}
void Label::setAlignment(int a) {
  auto* l = w<QLabel>();
  if (!l) return;
  if (a < 0 || a > 2) invalidProperty();
  Qt::Alignment h = a == vbCenter ? Qt::AlignHCenter : a == vbRightJustify ? Qt::AlignRight : Qt::AlignLeft;
  l->setAlignment(h | Qt::AlignTop);
}
int Label::BackStyle() {
  widget();
  return backStyle_;
}
void Label::setBackStyle(int s) {
  widget();
  backStyle_ = s;
  applyBack();
}
// The base setter goes first, because `applyBack` looks in the label's palette to see whether a
// back colour has been set.
void Label::setBackColor(uint32_t c) {
  Control::setBackColor(c);
  applyBack();
}
void Label::applyBack() {
  if (QWidget* l = existingWidget()) {
    // An opaque label paints its background only if its palette has the window brush marked as
    // set. Until then, it is left unfilled even though `BackStyle` reads opaque.
    l->setAutoFillBackground(backStyle_ == vbOpaque && l->palette().isBrushSet(QPalette::Active, QPalette::Window));
    l->setAttribute(Qt::WA_TranslucentBackground, backStyle_ == vbTransparent);
  }
}
bool Label::AutoSize() { return widget() && widget()->property("vbAutoSize").toBool(); }
void Label::setAutoSize(bool on) {
  auto* l = w<QLabel>();
  if (!l) return;
  l->setProperty("vbAutoSize", on);
  if (on) l->adjustSize();
}
bool Label::WordWrap() { return w<QLabel>() && w<QLabel>()->wordWrap(); }
void Label::setWordWrap(bool on) {
  if (auto* l = w<QLabel>()) l->setWordWrap(on);
}
bool Label::UseMnemonic() {
  widget();
  return mnemonic_;
}
void Label::setUseMnemonic(bool on) {
  widget();
  mnemonic_ = on;
  // Runs the stored caption through `setCaption` again, because the text on show was made under
  // the old setting.
  setCaption(caption_);
}
int Label::BorderStyle() { return w<QLabel>() && w<QLabel>()->frameShape() != QFrame::NoFrame ? 1 : 0; }
void Label::setBorderStyle(int s) {
  if (auto* l = w<QLabel>()) l->setFrameStyle(s ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
}
void Label::copyDesignFrom(Control& other) {
  Control::copyDesignFrom(other);
  if (auto* o = dynamic_cast<Label*>(&other)) {
    setBackStyle(o->BackStyle());
    setAlignment(o->Alignment());
    setCaption(o->Caption());
  }
}

// ---- TextBox ----
void TextBox::resetState() {
  // These are cleared before `createWidget`, which picks the widget class from `multi_`. Clearing
  // them in `onCreated` would be too late: a value left from an earlier load would already have
  // chosen the widget.
  multi_ = locked_ = digits_ = false;
  maxLength_ = align_ = 0;
  password_.clear();
}
QWidget* TextBox::createWidget(QWidget* parent) {
  if (multi_) {
    auto* e = new QPlainTextEdit(parent);
    // Tab moves on to the next control instead of putting a tab character into the text.
    e->setTabChangesFocus(true);
    return e;
  }
  return new QLineEdit(parent);
}
void TextBox::onCreated() {
  QWidget* wd = existingWidget();
  if (auto* e = qobject_cast<QLineEdit*>(wd)) {
    // `textEdited` is not emitted by `QLineEdit::setText`, so this handler does not answer a write
    // through `setText`, which raises `Change` itself.
    QObject::connect(e, &QLineEdit::textEdited, context(), [this] {
      Dispatch d;
      Change();
    });
  } else if (auto* e = qobject_cast<QPlainTextEdit*>(wd)) {
    // The multi-line widget has no `textEdited`, and `textChanged` also fires for program writes.
    // Code here that fills the box must therefore block signals when it does not want this handler
    // to run.
    QObject::connect(e, &QPlainTextEdit::textChanged, context(), [this] {
      Dispatch d;
      Change();
    });
  }
  applyOptions();
}
// Writes all options to the current widget at once, so the setters only store a field and call
// this, and a newly created widget gets them the same way. A multi-line box takes only the locked
// state; the other options apply to the single-line one.
void TextBox::applyOptions() {
  QWidget* wd = existingWidget();
  if (auto* e = qobject_cast<QLineEdit*>(wd)) {
    e->setReadOnly(locked_);
    // A `MaxLength` of 0 means no limit was chosen and becomes 32767, the QLineEdit default.
    e->setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
    e->setEchoMode(password_.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
    // The pattern also matches an empty text, so the user can clear the box. The line edit is the
    // validator's parent and deletes it.
    e->setValidator(digits_ ? new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e) : nullptr);
    e->setAlignment(align_ == vbCenter ? Qt::AlignHCenter : align_ == vbRightJustify ? Qt::AlignRight : Qt::AlignLeft);
  } else if (auto* e = qobject_cast<QPlainTextEdit*>(wd)) {
    e->setReadOnly(locked_);
  }
}
QString TextBox::Text() {
  QWidget* wd = widget();
  if (auto* e = qobject_cast<QLineEdit*>(wd)) return e->text();
  if (auto* e = qobject_cast<QPlainTextEdit*>(wd)) {
    QString t = e->toPlainText();
    // Qt separates lines with a single line feed; callers get CR LF, so a box showing "a" and "b"
    // on two lines returns four characters.
    t.replace('\n', "\r\n");
    return t;
  }
  return {};
}
void TextBox::setText(const QString& text) {
  QWidget* wd = widget();
  if (!wd) return;
  // The old text is read back from the box so that it can be compared in the form the box really
  // holds. With `MaxLength` 3 and "abc" in the box, setting "abcd" is cut to "abc" first and
  // counts as no change.
  QString before = Text();
  // The same text again leaves the box alone: the caret stays where the user is typing.
  if (qobject_cast<QLineEdit*>(wd) && (maxLength_ > 0 ? text.left(maxLength_) : text) == before) return;
  {
    // Without the blocker a multi-line box would raise `Change` through `textChanged` and then
    // again at the end of this method.
    QSignalBlocker block(wd);
    if (auto* e = qobject_cast<QLineEdit*>(wd)) {
      // A single-line box shows one line: line breaks would not display, the text keeps them.
      QString t = text;
      if (maxLength_ > 0) t = t.left(maxLength_);
      e->setText(t);
      // The caret goes to the start so that a text wider than the box shows its beginning.
      e->setCursorPosition(0);
    } else if (auto* e = qobject_cast<QPlainTextEdit*>(wd)) {
      e->setPlainText(normaliseLineEnds(text));
    }
  }
  // Compares what the box holds now, after any cutting or line-end conversion, and so raises
  // `Change` only for a real difference.
  if (Text() != before) Change();
}
bool TextBox::Locked() {
  widget();
  return locked_;
}
void TextBox::setLocked(bool on) {
  widget();
  locked_ = on;
  applyOptions();
}
int TextBox::MaxLength() {
  widget();
  return maxLength_;
}
void TextBox::setMaxLength(int n) {
  widget();
  if (n < 0) invalidProperty();
  maxLength_ = n;
  applyOptions();
}
bool TextBox::MultiLine() {
  widget();
  return multi_;
}
void TextBox::setMultiLine(bool on) {
  if (!widget() || on == multi_) return;
  // The text has to be saved before `multi_` changes and the widget is replaced, because it lives
  // in the old widget. It is put into the new one with signals blocked, so switching the mode
  // raises no `Change`.
  QString t = Text();
  multi_ = on;
  recreateWidget();
  QSignalBlocker b(existingWidget());
  if (auto* e = qobject_cast<QLineEdit*>(existingWidget())) e->setText(t);
  if (auto* e = qobject_cast<QPlainTextEdit*>(existingWidget())) e->setPlainText(normaliseLineEnds(t));
}
QString TextBox::PasswordChar() {
  widget();
  return password_;
}
void TextBox::setPasswordChar(const QString& ch) {
  widget();
  // Only the first character is kept, for `PasswordChar` to return. Any non-empty value switches
  // the line edit to Qt's password mode, which draws its own mask character.
  password_ = ch.left(1);
  applyOptions();
}
bool TextBox::DigitsOnly() {
  widget();
  return digits_;
}
void TextBox::setDigitsOnly(bool on) {
  widget();
  digits_ = on;
  applyOptions();
}
int TextBox::Alignment() {
  widget();
  return align_;
}
void TextBox::setAlignment(int a) {
  widget();
  align_ = a;
  applyOptions();
}
int TextBox::SelStart() {
  QWidget* wd = widget();
  // `selectionStart` is -1 when nothing is selected, so the caret position stands in for it.
  if (auto* e = qobject_cast<QLineEdit*>(wd)) return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
  if (auto* e = qobject_cast<QPlainTextEdit*>(wd)) return e->textCursor().selectionStart();
  return 0;
}
void TextBox::setSelStart(int pos) {
  QWidget* wd = widget();
  if (pos < 0) invalidProperty();
  if (auto* e = qobject_cast<QLineEdit*>(wd)) e->setCursorPosition(std::min(pos, int(e->text().size())));
  if (auto* e = qobject_cast<QPlainTextEdit*>(wd)) {
    QTextCursor c = e->textCursor();
    // The character count includes the document's closing paragraph mark, so the last valid
    // position is one less: "abc" counts 4 and allows positions up to 3. Larger values are clipped
    // to that, not refused.
    c.setPosition(std::min(pos, e->document()->characterCount() - 1));
    e->setTextCursor(c);
  }
}
int TextBox::SelLength() {
  QWidget* wd = widget();
  if (auto* e = qobject_cast<QLineEdit*>(wd)) return int(e->selectedText().size());
  if (auto* e = qobject_cast<QPlainTextEdit*>(wd)) return int(e->textCursor().selectedText().size());
  return 0;
}
void TextBox::setSelLength(int len) {
  QWidget* wd = widget();
  if (len < 0) invalidProperty();
  // The start is read before anything is selected, since selecting moves the caret. The length is
  // then clipped to the text: with 5 characters and a start of 3, a length of 10 selects 2.
  int start = SelStart();
  if (auto* e = qobject_cast<QLineEdit*>(wd)) e->setSelection(start, std::min(len, int(e->text().size()) - start));
  if (auto* e = qobject_cast<QPlainTextEdit*>(wd)) {
    QTextCursor c = e->textCursor();
    c.setPosition(start);
    // The first `setPosition` drops the anchor at the start; `KeepAnchor` leaves it there while
    // the caret moves to the end, and that makes the selection.
    c.setPosition(std::min(start + len, e->document()->characterCount() - 1), QTextCursor::KeepAnchor);
    e->setTextCursor(c);
  }
}
QString TextBox::SelText() {
  QWidget* wd = widget();
  if (auto* e = qobject_cast<QLineEdit*>(wd)) return e->selectedText();
  // Qt marks line breaks in a cursor's selected text with U+2029, not with a line feed, so that
  // character is turned into CR LF to match `Text`.
  if (auto* e = qobject_cast<QPlainTextEdit*>(wd)) return e->textCursor().selectedText().replace(QChar(0x2029), "\r\n");
  return {};
}
// Both Qt calls replace the current selection, or insert at the caret when nothing is selected.
void TextBox::setSelText(const QString& t) {
  QWidget* wd = widget();
  if (auto* e = qobject_cast<QLineEdit*>(wd)) e->insert(t);
  if (auto* e = qobject_cast<QPlainTextEdit*>(wd)) e->insertPlainText(normaliseLineEnds(t));
}
void TextBox::copyDesignFrom(Control& other) {
  Control::copyDesignFrom(other);
  if (auto* o = dynamic_cast<TextBox*>(&other)) {
    setLocked(o->Locked());
    setMaxLength(o->MaxLength());
  }
}

// ---- CheckBox ----
QWidget* CheckBox::createWidget(QWidget* parent) {
  auto* c = new QCheckBox(parent);
  c->setTristate(false);
  return c;
}
void CheckBox::onCreated() {
  QObject::connect(w<QCheckBox>(), &QCheckBox::stateChanged, context(), [this](int) {
    Dispatch d;
    Click();
  });
}
QString CheckBox::Caption() { return w<QCheckBox>() ? w<QCheckBox>()->text() : QString(); }
void CheckBox::setCaption(const QString& c) {
  if (auto* b = w<QCheckBox>()) b->setText(c);
}
int CheckBox::Value() {
  auto* b = w<QCheckBox>();
  if (!b) return 0;
  switch (b->checkState()) {
    case Qt::Checked: return vbChecked;
    case Qt::PartiallyChecked: return vbGrayed;
    default: return vbUnchecked;
  }
}
void CheckBox::setValue(int v) {
  auto* b = w<QCheckBox>();
  if (!b) return;
  if (v < 0 || v > 2) invalidProperty();
  // Assigning the value the box already has raises nothing. Otherwise the state is set with
  // `stateChanged` blocked and `Click` is raised once below, so a program write is reported like a
  // user's click.
  if (v == Value()) return;
  {
    QSignalBlocker block(b);
    b->setCheckState(v == vbChecked ? Qt::Checked : v == vbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
  }
  Click();
}
void CheckBox::setBackColor(uint32_t colour) {
  Control::setBackColor(colour);
  if (QWidget* b = widget()) keepIndicatorVisible(b);
}
void CheckBox::setForeColor(uint32_t colour) {
  // The palette's mark and face are written again after the base setter, so the indicator keeps
  // its own colours whatever that setter put in the palette.
  Control::setForeColor(colour);
  if (QWidget* b = widget()) keepIndicatorVisible(b);
}
void CheckBox::copyDesignFrom(Control& other) {
  Control::copyDesignFrom(other);
  if (auto* o = dynamic_cast<CheckBox*>(&other)) setCaption(o->Caption());
}

// ---- OptionButton ----
QWidget* OptionButton::createWidget(QWidget* parent) { return new QRadioButton(parent); }
void OptionButton::onCreated() {
  QObject::connect(w<QRadioButton>(), &QRadioButton::toggled, context(), [this](bool on) {
    // `toggled` also fires for the button that loses its mark when another is chosen; only the one
    // switched on raises `Click`.
    if (!on) return;
    Dispatch d;
    Click();
  });
}
QString OptionButton::Caption() { return w<QRadioButton>() ? w<QRadioButton>()->text() : QString(); }
void OptionButton::setCaption(const QString& c) {
  if (auto* b = w<QRadioButton>()) b->setText(c);
}
bool OptionButton::Value() { return w<QRadioButton>() && w<QRadioButton>()->isChecked(); }
void OptionButton::setValue(bool on) {
  auto* b = w<QRadioButton>();
  if (!b) return;
  {
    QSignalBlocker block(b);
    if (on) {
      // Qt unchecks the other button of the group here. That button's signals are not blocked, but
      // its handler ignores being switched off.
      b->setChecked(true);
    } else {
      // Qt refuses to uncheck the chosen button of an exclusive group, so exclusivity is lifted
      // for the moment and restored straight after.
      b->setAutoExclusive(false);
      b->setChecked(false);
      b->setAutoExclusive(true);
    }
  }
  // There is no comparison with the old value: setting True raises `Click` even if the button was
  // already on, and setting False raises nothing.
  if (on) Click();
}
void OptionButton::setBackColor(uint32_t colour) {
  Control::setBackColor(colour);
  if (QWidget* b = widget()) keepIndicatorVisible(b);
}
void OptionButton::setForeColor(uint32_t colour) {
  Control::setForeColor(colour);
  if (QWidget* b = widget()) keepIndicatorVisible(b);
}
void OptionButton::copyDesignFrom(Control& other) {
  Control::copyDesignFrom(other);
  if (auto* o = dynamic_cast<OptionButton*>(&other)) setCaption(o->Caption());
}

// ---- Frame ----
QWidget* Frame::createWidget(QWidget* parent) { return new QGroupBox(parent); }
QString Frame::Caption() { return w<QGroupBox>() ? w<QGroupBox>()->title() : QString(); }
void Frame::setCaption(const QString& c) {
  if (auto* g = w<QGroupBox>()) g->setTitle(c);
}
// A property never set reads as false, so a new frame reports a border.
int Frame::BorderStyle() { return widget() && widget()->property("vbNoBorder").toBool() ? 0 : 1; }
void Frame::setBorderStyle(int s) {
  auto* g = w<QGroupBox>();
  if (!g) return;
  g->setProperty("vbNoBorder", s == 0);
  g->setFlat(s == 0);
  setSheet(g, s == 0 ? "QGroupBox { border: none; }" : QString());
}

// ---- ScrollBar ----
QWidget* ScrollBar::createWidget(QWidget* parent) {
  auto* s = new QScrollBar(vertical() ? Qt::Vertical : Qt::Horizontal, parent);
  s->setRange(0, 32767);
  s->setSingleStep(1);
  s->setPageStep(1);
  return s;
}
void ScrollBar::onCreated() {
  // These must match the range given to the widget in `createWidget`, because `applyRange` is not
  // called here.
  min_ = 0;
  max_ = 32767;
  auto* s = w<QScrollBar>();
  // While the slider is held, each move raises `Scroll`; arrows, keys and program writes raise
  // `Change`. A drag from 10 to 25 gives `Scroll` on the way and one `Change` on release, while a
  // drag that ends back at 10 gives no `Change`.
  QObject::connect(s, &QScrollBar::valueChanged, context(), [this](int) {
    Dispatch d;
    auto* sb = static_cast<QScrollBar*>(existingWidget());
    if (sb && sb->isSliderDown()) Scroll();
    else Change();
  });
  QObject::connect(s, &QScrollBar::sliderPressed, context(), [this] {
    // `value_` holds the position at the moment of the press, for the comparison on release. It is
    // not the bar's current value.
    value_ = static_cast<QScrollBar*>(existingWidget())->value();
  });
  QObject::connect(s, &QScrollBar::sliderReleased, context(), [this] {
    Dispatch d;
    auto* sb = static_cast<QScrollBar*>(existingWidget());
    if (sb && sb->value() != value_) Change();
  });
}
void ScrollBar::applyRange() {
  auto* s = static_cast<QScrollBar*>(existingWidget());
  if (!s) return;
  // `Min` may be larger than `Max`, but Qt needs an ordered range. `Min` 100 and `Max` 0 become 0
  // to 100 with look and controls inverted, so the bar still starts at the 100 end.
  s->setRange(std::min(min_, max_), std::max(min_, max_));
  s->setInvertedAppearance(min_ > max_);
  s->setInvertedControls(min_ > max_);
}
int ScrollBar::Min() {
  widget();
  return min_;
}
void ScrollBar::setMin(int v) {
  widget();
  min_ = v;
  applyRange();
}
int ScrollBar::Max() {
  widget();
  return max_;
}
void ScrollBar::setMax(int v) {
  widget();
  max_ = v;
  applyRange();
}
int ScrollBar::Value() { return w<QScrollBar>() ? w<QScrollBar>()->value() : 0; }
void ScrollBar::setValue(int v) {
  auto* s = w<QScrollBar>();
  if (!s) return;
  // Checked against the ordered pair so that a reversed range works too. Qt itself would clamp the
  // value silently instead of reporting an error.
  if (v < std::min(min_, max_) || v > std::max(min_, max_)) invalidProperty();
  s->setValue(v);  // valueChanged runs Change only when it differs
}
int ScrollBar::SmallChange() { return w<QScrollBar>() ? w<QScrollBar>()->singleStep() : 0; }
void ScrollBar::setSmallChange(int v) {
  if (auto* s = w<QScrollBar>()) s->setSingleStep(v);
}
int ScrollBar::LargeChange() { return w<QScrollBar>() ? w<QScrollBar>()->pageStep() : 0; }
void ScrollBar::setLargeChange(int v) {
  if (auto* s = w<QScrollBar>()) s->setPageStep(v);
}
void ScrollBar::copyDesignFrom(Control& other) {
  Control::copyDesignFrom(other);
  if (auto* o = dynamic_cast<ScrollBar*>(&other)) {
    // Narrowing the range can make Qt move the value, which would raise `Change` while the element
    // is still being set up.
    QSignalBlocker b(existingWidget());
    setMin(o->Min());
    setMax(o->Max());
    setSmallChange(o->SmallChange());
    setLargeChange(o->LargeChange());
  }
}

// ---- ListBox ----
QWidget* ListBox::createWidget(QWidget* parent) {
  auto* l = new QListWidget(parent);
  l->setSelectionMode(QAbstractItemView::SingleSelection);
  // Items are measured one by one, so the widest text sets the scroll range and none is cut.
  l->setTextElideMode(Qt::ElideNone);
  return l;
}
void ListBox::onCreated() {
  sorted_ = false;
  multi_ = 0;
  newIndex_ = -1;
  auto* l = w<QListWidget>();
  QObject::connect(l, &QListWidget::itemSelectionChanged, context(), [this] {
    Dispatch d;
    Click();
  });
}
// Valid positions run from 0 to `ListCount() - 1`; -1 is let through only where it can mean
// "nothing chosen", as in `setListIndex`.
void ListBox::checkIndex(int index, bool allowMinusOne) {
  if (index < (allowMinusOne ? -1 : 0) || index >= ListCount()) invalidProperty();
}
void ListBox::AddItem(const QString& text, int index) {
  auto* l = w<QListWidget>();
  if (!l) return;
  // An index equal to the count is allowed and appends; -1 leaves the place to this method.
  if (index < -1 || index > l->count()) invalidArgument();
  int at = index;
  if (at < 0) {
    at = l->count();
    if (sorted_) {
      // Finds the first item that sorts after the new text, ignoring case. Equal texts are passed
      // over, so "pear" added to "Apple", "Pear" lands at 2. An explicit index skips the search,
      // even in a sorted list.
      at = 0;
      while (at < l->count() && QString::compare(l->item(at)->text(), text, Qt::CaseInsensitive) <= 0) ++at;
    }
  }
  // Blocks only the list widget's own signals, so a selection change caused by the insert raises
  // no `Click`; the model still tells the view about the new row.
  QSignalBlocker block(l);
  auto* item = new QListWidgetItem(text);
  item->setData(Qt::UserRole, 0);
  l->insertItem(at, item);
  newIndex_ = at;
}
void ListBox::RemoveItem(int index) {
  auto* l = w<QListWidget>();
  if (!l) return;
  if (index < 0 || index >= l->count()) invalidArgument();
  QSignalBlocker block(l);
  // `takeItem` hands the item over to the caller, so it must be deleted here.
  delete l->takeItem(index);
}
void ListBox::Clear() {
  auto* l = w<QListWidget>();
  if (!l) return;
  QSignalBlocker block(l);
  l->clear();
}
int ListBox::ListCount() { return w<QListWidget>() ? w<QListWidget>()->count() : 0; }
QString ListBox::List(int index) {
  auto* l = w<QListWidget>();
  // A bad index gives an empty text, not an error as in `setList`. `Text` relies on this when
  // `ListIndex` is -1.
  if (!l || index < 0 || index >= l->count()) return {};
  return l->item(index)->text();
}
void ListBox::setList(int index, const QString& text) {
  auto* l = w<QListWidget>();
  if (!l) return;
  if (index < 0 || index >= l->count()) invalidArgument();
  l->item(index)->setText(text);
}
int ListBox::ListIndex() { return w<QListWidget>() ? w<QListWidget>()->currentRow() : -1; }
void ListBox::setListIndex(int index) {
  auto* l = w<QListWidget>();
  if (!l) return;
  checkIndex(index, true);
  {
    QSignalBlocker block(l);
    if (index < 0) {
      // The selection and the current row are separate in Qt; both are cleared so that no row
      // stays marked and `ListIndex` reads -1.
      l->clearSelection();
      l->setCurrentRow(-1);
    } else {
      // In single selection the row becomes the chosen one. In the multi-select modes only the
      // current row moves and the selected items stay as they are.
      if (multi_ == vbMultiSelectNone) l->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
      else l->setCurrentRow(index, QItemSelectionModel::NoUpdate);
      l->scrollToItem(l->item(index));
    }
  }
  if (index >= 0) Click();
}
int32_t ListBox::ItemData(int index) {
  auto* l = w<QListWidget>();
  if (!l) return 0;
  checkIndex(index, false);
  return l->item(index)->data(Qt::UserRole).toInt();
}
void ListBox::setItemData(int index, int32_t value) {
  auto* l = w<QListWidget>();
  if (!l) return;
  checkIndex(index, false);
  l->item(index)->setData(Qt::UserRole, value);
}
bool ListBox::Selected(int index) {
  auto* l = w<QListWidget>();
  if (!l) return false;
  checkIndex(index, false);
  return l->item(index)->isSelected();
}
void ListBox::setSelected(int index, bool on) {
  auto* l = w<QListWidget>();
  if (!l) return;
  checkIndex(index, false);
  if (multi_ == vbMultiSelectNone && on) {
    // `setListIndex` selects the row and raises `Click` itself, so returning here avoids a second
    // event.
    setListIndex(index);
    return;
  }
  if (l->item(index)->isSelected() == on) return;
  {
    QSignalBlocker block(l);
    l->item(index)->setSelected(on);
  }
  Click();
}
int ListBox::SelCount() { return w<QListWidget>() ? int(w<QListWidget>()->selectedItems().size()) : 0; }
int ListBox::NewIndex() {
  widget();
  return newIndex_;
}
int ListBox::TopIndex() {
  auto* l = w<QListWidget>();
  if (!l || l->count() == 0) return 0;
  // The top row is the item found just inside the upper left corner of the visible area; if there
  // is none at that point, 0 is returned.
  auto idx = l->indexAt(QPoint(1, 1));
  return idx.isValid() ? idx.row() : 0;
}
void ListBox::setTopIndex(int index) {
  auto* l = w<QListWidget>();
  if (!l) return;
  checkIndex(index, false);
  l->scrollToItem(l->item(index), QAbstractItemView::PositionAtTop);
}
QString ListBox::Text() { return List(ListIndex()); }
bool ListBox::Sorted() {
  widget();
  return sorted_;
}
// Decides where later `AddItem` calls without an index put their text. Items already in the list
// keep their order.
void ListBox::setSorted(bool on) {
  widget();
  sorted_ = on;
}
int ListBox::MultiSelect() {
  widget();
  return multi_;
}
void ListBox::setMultiSelect(int mode) {
  auto* l = w<QListWidget>();
  if (!l) return;
  if (mode < 0 || mode > 2) invalidProperty();
  // `multi_` has to follow the widget's mode, since `setListIndex` and `setSelected` choose their
  // behaviour by it.
  multi_ = mode;
  l->setSelectionMode(mode == 0 ? QAbstractItemView::SingleSelection
                      : mode == 1 ? QAbstractItemView::MultiSelection
                                  : QAbstractItemView::ExtendedSelection);
}
void ListBox::copyDesignFrom(Control& other) {
  Control::copyDesignFrom(other);
  if (auto* o = dynamic_cast<ListBox*>(&other)) {
    setSorted(o->Sorted());
    setMultiSelect(o->MultiSelect());
  }
}

// ---- ComboBox ----
QWidget* ComboBox::createWidget(QWidget* parent) {
  auto* c = new QComboBox(parent);
  c->setEditable(true);
  // Keeps Qt from adding the typed text to the list when the user presses Enter.
  c->setInsertPolicy(QComboBox::NoInsert);
  c->setMaxVisibleItems(8);
  return c;
}
void ComboBox::onCreated() {
  style_ = vbComboDropdown;
  sorted_ = locked_ = false;
  newIndex_ = -1;
  auto* c = w<QComboBox>();
  // `activated` fires for a choice made by the user, even of the item already shown, but not when
  // the program sets the index; `setListIndex` raises `Click` for that case.
  QObject::connect(c, QOverload<int>::of(&QComboBox::activated), context(), [this](int) {
    Dispatch d;
    Click();
  });
  if (c->lineEdit())
    QObject::connect(c->lineEdit(), &QLineEdit::textEdited, context(), [this] {
      Dispatch d;
      Change();
    });
}
void ComboBox::checkIndex(int index, bool allowMinusOne) {
  if (index < (allowMinusOne ? -1 : 0) || index >= ListCount()) invalidProperty();
}
int ComboBox::Style() {
  widget();
  return style_;
}
void ComboBox::setStyle(int s) {
  auto* c = w<QComboBox>();
  if (!c) return;
  if (s < 0 || s > 2) invalidProperty();
  style_ = s;
  QSignalBlocker block(c);
  // Making the box non-editable destroys its line edit and going back creates a new one, so the
  // locked state has to be applied again afterwards.
  c->setEditable(s != vbComboDropdownList);
  if (c->lineEdit()) {
    c->lineEdit()->setReadOnly(locked_);
    // Once per line edit (a lambda cannot be a unique connection).
    if (!c->lineEdit()->property("suiteChange").toBool()) {
      c->lineEdit()->setProperty("suiteChange", true);
      QObject::connect(c->lineEdit(), &QLineEdit::textEdited, context(), [this] {
        Dispatch d;
        Change();
      });
    }
  }
  if (s == vbComboDropdownList) c->setCurrentIndex(-1);
}
void ComboBox::AddItem(const QString& text, int index) {
  auto* c = w<QComboBox>();
  if (!c) return;
  if (index < -1 || index > c->count()) invalidArgument();
  int at = index;
  if (at < 0) {
    at = c->count();
    if (sorted_) {
      at = 0;
      while (at < c->count() && QString::compare(c->itemText(at), text, Qt::CaseInsensitive) <= 0) ++at;
    }
  }
  QSignalBlocker block(c);
  // Text and index are saved because Qt makes the first item added to an empty box the current
  // one. The index is restored before the text, since going back to -1 also empties the edit
  // field.
  QString keep = c->isEditable() ? c->currentText() : QString();
  int cur = c->currentIndex();
  c->insertItem(at, text, 0);
  // Adding an item neither selects it nor changes the text shown.
  if (cur < 0) c->setCurrentIndex(-1);
  if (c->isEditable()) c->setEditText(keep);
  newIndex_ = at;
}
void ComboBox::RemoveItem(int index) {
  auto* c = w<QComboBox>();
  if (!c) return;
  if (index < 0 || index >= c->count()) invalidArgument();
  QSignalBlocker block(c);
  c->removeItem(index);
}
void ComboBox::Clear() {
  auto* c = w<QComboBox>();
  if (!c) return;
  QSignalBlocker block(c);
  c->clear();
  if (c->isEditable()) c->setEditText({});
}
int ComboBox::ListCount() { return w<QComboBox>() ? w<QComboBox>()->count() : 0; }
QString ComboBox::List(int index) {
  auto* c = w<QComboBox>();
  if (!c || index < 0 || index >= c->count()) return {};
  return c->itemText(index);
}
void ComboBox::setList(int index, const QString& text) {
  auto* c = w<QComboBox>();
  if (!c) return;
  if (index < 0 || index >= c->count()) invalidArgument();
  c->setItemText(index, text);
}
int ComboBox::ListIndex() { return w<QComboBox>() ? w<QComboBox>()->currentIndex() : -1; }
void ComboBox::setListIndex(int index) {
  auto* c = w<QComboBox>();
  if (!c) return;
  checkIndex(index, true);
  {
    QSignalBlocker block(c);
    c->setCurrentIndex(index);
    if (index < 0 && c->isEditable()) c->setEditText({});
  }
  if (index >= 0) Click();
}
int32_t ComboBox::ItemData(int index) {
  auto* c = w<QComboBox>();
  if (!c) return 0;
  checkIndex(index, false);
  return c->itemData(index).toInt();
}
void ComboBox::setItemData(int index, int32_t value) {
  auto* c = w<QComboBox>();
  if (!c) return;
  checkIndex(index, false);
  c->setItemData(index, value);
}
int ComboBox::NewIndex() {
  widget();
  return newIndex_;
}
QString ComboBox::Text() { return w<QComboBox>() ? w<QComboBox>()->currentText() : QString(); }
void ComboBox::setText(const QString& text) {
  auto* c = w<QComboBox>();
  if (!c) return;
  if (style_ == vbComboDropdownList) {
    // A drop-down list accepts only a text it contains, matched whole but without regard to case,
    // so "pear" picks "Pear". A new choice raises `Click`, not `Change`; the item already chosen
    // raises nothing, and an unknown text raises error 383.
    int i = c->findText(text, Qt::MatchFixedString);
    if (i < 0) throw platform::VbError(383, "'Text' property is read-only");
    if (i != c->currentIndex()) setListIndex(i);
    return;
  }
  if (c->currentText() == text) return;
  {
    QSignalBlocker block(c);
    c->setEditText(text);
  }
  Change();
}
bool ComboBox::Sorted() {
  widget();
  return sorted_;
}
void ComboBox::setSorted(bool on) {
  widget();
  sorted_ = on;
}
bool ComboBox::Locked() {
  widget();
  return locked_;
}
void ComboBox::setLocked(bool on) {
  auto* c = w<QComboBox>();
  if (!c) return;
  // Remembered in a member as well, so that `setStyle` can pass it on to a newly created line
  // edit.
  locked_ = on;
  if (c->lineEdit()) c->lineEdit()->setReadOnly(on);
}
void ComboBox::copyDesignFrom(Control& other) {
  Control::copyDesignFrom(other);
  if (auto* o = dynamic_cast<ComboBox*>(&other)) setStyle(o->Style());
}

}  // namespace platform::ui
