#pragma once
// The standard controls: buttons, labels, text boxes, check and option buttons, frames,
// scroll bars, list and combo boxes.
//
// Events raised by code: setting ListIndex runs Click at once (every set of a valid index);
// setting an option button's Value to true runs its Click; setting a check box's Value, a scroll
// bar's Value or a combo box's Text runs Click/Change only when the value changes.
#include "platform/ui/Control.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace platform::ui {

enum Alignment : int { vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2 };
enum BackStyle : int { vbTransparent = 0, vbOpaque = 1 };
enum CheckValue : int { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };

class CommandButton : public Control {
public:
  using Control::Control;
  QString Caption();
  void setCaption(const QString& caption);  // "&" marks the access key, "&&" is an ampersand
  // A picture shown on the button (file path; "" removes it).
  void setPicture(const QString& imagePath);
  // An icon of the suite's set (platform/ui/Icons.h) by name; "" removes it.
  void setIconName(const QString& name);
  QString IconName();
  bool Default();
  void setDefault(bool on);  // Enter runs Click
  bool Cancel();
  void setCancel(bool on);  // Escape runs Click
  // Value = true runs Click (as the programs press a button from code).
  void setValue(bool on);

protected:
  QWidget* createWidget(QWidget* parent) override;
  void onCreated() override;
public:
  void copyDesignFrom(Control& other) override;

protected:
};

// The suite's own push button (SMButton.Button): a flat face with its own colours and border.
class SMButton : public CommandButton {
public:
  using CommandButton::CommandButton;
  uint32_t BorderColor();
  void setBorderColor(uint32_t colour);
  void setBackColor(uint32_t colour) override;
  void setForeColor(uint32_t colour) override;

protected:
  void onCreated() override;

private:
  void restyle();
  uint32_t border_ = 0x808080, face_ = 0xFFFFFF, text_ = 0;
  bool faceSet_ = false, textSet_ = false;
};

class Label : public Control {
public:
  using Control::Control;
  bool clickOnRelease() const override { return true; }
  QString Caption();
  void setCaption(const QString& caption);  // shown as plain text; "&" as in VB unless UseMnemonic off
  int Alignment();
  void setAlignment(int a);
  int BackStyle();
  void setBackStyle(int style);  // vbTransparent / vbOpaque
  void setBackColor(uint32_t colour) override;
  bool AutoSize();
  void setAutoSize(bool on);
  bool WordWrap();
  void setWordWrap(bool on);
  bool UseMnemonic();
  void setUseMnemonic(bool on);
  int BorderStyle();
  void setBorderStyle(int style);  // 0 none, 1 fixed single

protected:
  QWidget* createWidget(QWidget* parent) override;
  void onCreated() override;
public:
  void copyDesignFrom(Control& other) override;

protected:

private:
  void applyBack();
  int backStyle_ = vbOpaque;
  bool mnemonic_ = true;
  QString caption_;
};

class TextBox : public Control {
public:
  using Control::Control;
  QString Text();
  void setText(const QString& text);  // runs Change when the text changes
  bool Locked();
  void setLocked(bool on);
  int MaxLength();
  void setMaxLength(int n);  // 0 = no limit
  bool MultiLine();
  void setMultiLine(bool on);  // a design value: set it in Design()
  QString PasswordChar();
  void setPasswordChar(const QString& ch);
  // Only digits can be typed (code may still set any text).
  bool DigitsOnly();
  void setDigitsOnly(bool on);
  int Alignment();
  void setAlignment(int a);
  int SelStart();
  void setSelStart(int pos);
  int SelLength();
  void setSelLength(int len);
  QString SelText();
  void setSelText(const QString& text);

  Event<> Change;

protected:
  QWidget* createWidget(QWidget* parent) override;
  void onCreated() override;
public:
  void copyDesignFrom(Control& other) override;

protected:

  void resetState() override;

private:
  void applyOptions();
  bool multi_ = false;
  bool locked_ = false;
  bool digits_ = false;
  int maxLength_ = 0;
  int align_ = 0;
  QString password_;
};

class CheckBox : public Control {
public:
  using Control::Control;
  // The box or circle keeps a face that shows on any back colour; the caption takes the colours.
  void setBackColor(uint32_t colour) override;
  void setForeColor(uint32_t colour) override;
  QString Caption();
  void setCaption(const QString& caption);
  int Value();
  void setValue(int v);  // 0, 1, 2; Click runs only when the value changes

protected:
  QWidget* createWidget(QWidget* parent) override;
  void onCreated() override;
public:
  void copyDesignFrom(Control& other) override;

protected:
};

// Option buttons in the same container form one group.
class OptionButton : public Control {
public:
  using Control::Control;
  // The box or circle keeps a face that shows on any back colour; the caption takes the colours.
  void setBackColor(uint32_t colour) override;
  void setForeColor(uint32_t colour) override;
  QString Caption();
  void setCaption(const QString& caption);
  bool Value();
  void setValue(bool on);  // true selects it (others of the group clear) and runs Click

protected:
  QWidget* createWidget(QWidget* parent) override;
  void onCreated() override;
public:
  void copyDesignFrom(Control& other) override;

protected:
};

// Frame: a captioned container; disabling or hiding it disables or hides what it holds.
class Frame : public Container {
public:
  using Container::Container;
  bool clickOnRelease() const override { return true; }
  QString Caption();
  void setCaption(const QString& caption);
  int BorderStyle();
  void setBorderStyle(int style);  // 0 none, 1 fixed single

protected:
  QWidget* createWidget(QWidget* parent) override;
};

// Horizontal and vertical scroll bars: Change when the value changed (user or code), Scroll while
// the thumb is dragged.
class ScrollBar : public Control {
public:
  using Control::Control;
  int Min();
  void setMin(int v);
  int Max();
  void setMax(int v);  // Min may exceed Max (the bar then runs backwards)
  int Value();
  void setValue(int v);  // outside Min..Max raises error 380
  int SmallChange();
  void setSmallChange(int v);
  int LargeChange();
  void setLargeChange(int v);

  Event<> Change;
  Event<> Scroll;

protected:
  QWidget* createWidget(QWidget* parent) override;
  void onCreated() override;
public:
  void copyDesignFrom(Control& other) override;

protected:
  virtual bool vertical() const = 0;

private:
  void applyRange();
  int min_ = 0, max_ = 32767;
  int value_ = 0;
  bool dragging_ = false;
};
class HScrollBar : public ScrollBar {
public:
  using ScrollBar::ScrollBar;

protected:
  bool vertical() const override { return false; }
};
class VScrollBar : public ScrollBar {
public:
  using ScrollBar::ScrollBar;

protected:
  bool vertical() const override { return true; }
};

enum MultiSelect : int { vbMultiSelectNone = 0, vbMultiSelectSimple = 1, vbMultiSelectExtended = 2 };

class ListBox : public Control {
public:
  using Control::Control;
  // AddItem(text[, index]); NewIndex tells where it went (sorted lists place it in order).
  void AddItem(const QString& text, int index = -1);
  void RemoveItem(int index);
  void Clear();
  int ListCount();
  QString List(int index);  // "" outside the list
  void setList(int index, const QString& text);
  // -1 when nothing is selected. Setting it (from -1 to ListCount-1) selects the item and runs Click;
  // any other value raises error 380 "Invalid property value".
  int ListIndex();
  void setListIndex(int index);
  int32_t ItemData(int index);
  void setItemData(int index, int32_t value);
  bool Selected(int index);
  void setSelected(int index, bool on);
  int SelCount();
  int NewIndex();
  int TopIndex();
  void setTopIndex(int index);
  QString Text();  // the selected item's text
  bool Sorted();
  void setSorted(bool on);  // a design value
  int MultiSelect();
  void setMultiSelect(int mode);  // a design value

protected:
  QWidget* createWidget(QWidget* parent) override;
  void onCreated() override;
public:
  void copyDesignFrom(Control& other) override;

protected:
  void checkIndex(int index, bool allowMinusOne);

private:
  bool sorted_ = false;
  int multi_ = 0;
  int newIndex_ = -1;
};

enum ComboStyle : int { vbComboDropdown = 0, vbComboSimple = 1, vbComboDropdownList = 2 };

// Combo box: Click when an item is chosen (by the user, by ListIndex or by Text naming an item of
// a drop-down list); Change when the text of an editable box is edited or set to a new value.
class ComboBox : public Control {
public:
  using Control::Control;
  int Style();
  void setStyle(int style);  // a design value
  void AddItem(const QString& text, int index = -1);
  void RemoveItem(int index);
  void Clear();
  int ListCount();
  QString List(int index);
  void setList(int index, const QString& text);
  int ListIndex();
  void setListIndex(int index);  // runs Click; invalid index: error 380
  int32_t ItemData(int index);
  void setItemData(int index, int32_t value);
  int NewIndex();
  QString Text();
  // Editable box: sets the text (Change when it differs). Drop-down list: selects the item with
  // that text (Click) or raises error 383 "'Text' property is read-only" when there is none.
  void setText(const QString& text);
  bool Sorted();
  void setSorted(bool on);
  bool Locked();
  void setLocked(bool on);

  Event<> Change;
  Event<> DropDown;

protected:
  QWidget* createWidget(QWidget* parent) override;
  void onCreated() override;
public:
  void copyDesignFrom(Control& other) override;

protected:

private:
  void checkIndex(int index, bool allowMinusOne);
  int style_ = vbComboDropdown;
  bool sorted_ = false;
  bool locked_ = false;
  int newIndex_ = -1;
};

}  // namespace platform::ui
