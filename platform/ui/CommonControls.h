#pragma once
// The common controls: Slider, ProgressBar, StatusBar, UpDown, ListView (report mode) and the
// tab control.
#include "platform/ui/Control.h"

#include <QString>
#include <QStringList>
#include <vector>

class QTreeWidgetItem;

namespace platform::ui {

enum SliderOrientation : int { ccOrientationHorizontal = 0, ccOrientationVertical = 1 };
enum TickStyle : int { sldBottomRight = 0, sldTopLeft = 1, sldBoth = 2, sldNoTicks = 3 };

// Slider: Change when the value changed (by the user or by code, only when it differs),
// Scroll while it is dragged.
class Slider : public Control {
public:
  using Control::Control;
  int Min();
  void setMin(int v);
  int Max();
  void setMax(int v);
  int Value();
  void setValue(int v);  // clamped into Min..Max
  int SmallChange();
  void setSmallChange(int v);
  int LargeChange();
  void setLargeChange(int v);
  int TickFrequency();
  void setTickFrequency(int v);
  int TickStyle();
  void setTickStyle(int style);
  int Orientation();
  void setOrientation(int o);
  // A click on the track moves the thumb there and commits the value (Change), as media
  // players' seek bars do; otherwise a click steps by LargeChange.
  void setJumpToClick(bool on);
  // Flat colours: the background, the whole groove on both sides of the thumb, the thumb.
  void setFlatColours(uint32_t back, uint32_t track, uint32_t thumb);

  Event<> Change;
  Event<> Scroll;

protected:
  QWidget* createWidget(QWidget* parent) override;
  void onCreated() override;
  // True while setValue (the program) is changing the value.
  bool settingByCode() const { return byCode_; }
public:
  void copyDesignFrom(Control& other) override;

protected:

private:
  int last_ = 0;
  bool byCode_ = false;
};

class ProgressBar : public Control {
public:
  using Control::Control;
  int Min();
  void setMin(int v);
  int Max();
  void setMax(int v);
  int Value();
  void setValue(int v);  // outside Min..Max raises error 380

protected:
  QWidget* createWidget(QWidget* parent) override;
};

enum StatusBarStyle : int { sbrNormal = 0, sbrSimple = 1 };

class StatusBar : public Control {
public:
  using Control::Control;
  // Panels are numbered from 1.
  int PanelCount();
  int AddPanel(const QString& text = {}, int widthTwips = 1440);
  QString PanelText(int index);
  void setPanelText(int index, const QString& text);
  int PanelWidth(int index);
  void setPanelWidth(int index, int twips);
  QString SimpleText();
  void setSimpleText(const QString& text);
  int Style();
  void setStyle(int style);

  Event<int> PanelClick;  // panel index

protected:
  QWidget* createWidget(QWidget* parent) override;
  void onCreated() override;

private:
  void check(int index);
};

// UpDown: a pair of arrows stepping Value by Increment between Min and Max; Change on every step.
class UpDown : public Control {
public:
  using Control::Control;
  int Min();
  void setMin(int v);
  int Max();
  void setMax(int v);
  int Value();
  void setValue(int v);
  int Increment();
  void setIncrement(int v);
  bool Wrap();
  void setWrap(bool on);

  Event<> Change;
  Event<> UpClick;
  Event<> DownClick;

protected:
  QWidget* createWidget(QWidget* parent) override;
  void onCreated() override;

private:
  void step(int dir);
  int min_ = 0, max_ = 10, value_ = 0, increment_ = 1;
  bool wrap_ = false;
};

class ListView;

// One row of a ListView (a handle: copy freely; invalid after the row is removed).
class ListItem {
public:
  ListItem() = default;
  bool valid() const { return item_ != nullptr; }
  int Index() const;  // 1-based
  QString Text() const;
  void setText(const QString& t);
  // Sub-items are numbered from 1 (column 2 onwards).
  QString SubItems(int i) const;
  void setSubItems(int i, const QString& t);
  bool Selected() const;
  void setSelected(bool on);
  void EnsureVisible();  // scrolls the list so that the row shows
  QString Key() const;
  QString Tag() const;
  void setTag(const QString& t);
  bool operator==(const ListItem& o) const { return item_ == o.item_; }

private:
  friend class ListView;
  ListItem(ListView* v, QTreeWidgetItem* i) : view_(v), item_(i) {}
  ListView* view_ = nullptr;
  QTreeWidgetItem* item_ = nullptr;
};

// ListView in report mode: column headers with widths in twips, rows with sub-items.
class ListView : public Control {
public:
  using Control::Control;
  // Columns (1-based).
  int ColumnCount();
  void AddColumn(const QString& text, int widthTwips = 1440, int alignment = 0);
  QString ColumnText(int index);
  int ColumnWidth(int index);
  void setColumnWidth(int index, int twips);
  void ClearColumns();

  // Rows (1-based). Add(index 0 = at the end).
  ListItem AddItem(const QString& text, const QString& key = {}, int index = 0);
  // Appends one row per entry (its text, then its sub-items, without keys) in one step: a list of
  // thousands of rows fills in a moment, where adding and then filling rows one by one takes
  // the view's layout again at each row.
  void AddRows(const QList<QStringList>& rows);
  ListItem Item(int index);  // error 35600 "Index out of bounds" outside 1..Count
  ListItem Item(const QString& key);
  int ItemCount();
  void RemoveItem(int index);
  void ClearItems();
  // The selected (focused) row, invalid when none.
  ListItem SelectedItem();
  void setSelectedItem(const ListItem& item);
  bool MultiSelect();
  void setMultiSelect(bool on);
  bool FullRowSelect();
  void setFullRowSelect(bool on);
  bool GridLines();
  void setGridLines(bool on);
  bool HideSelection();
  void setHideSelection(bool on);
  bool HideColumnHeaders();
  void setHideColumnHeaders(bool on);
  bool Sorted();
  void setSorted(bool on);
  int SortKey();
  void setSortKey(int column0);

  Event<ListItem> ItemClick;
  Event<int> ColumnClick;  // 1-based column

protected:
  QWidget* createWidget(QWidget* parent) override;
  void onCreated() override;

private:
  friend class ListItem;
  ListItem wrap(QTreeWidgetItem* i) { return ListItem(this, i); }
};

// Tab control (SSTab): pages that hold controls; `Tab` is the page shown (0-based).
//   TabControl SSTab1{this, "SSTab1", 3};
//   Label lblInfo{SSTab1.Page(0), "lblInfo"};
class TabPage;
class TabControl : public Control {
public:
  TabControl(Form* form, const QString& name, int tabs, int index = -1);
  TabControl(Container& container, const QString& name, int tabs, int index = -1);
  ~TabControl() override;
  Container& Page(int tab);
  int Tabs() const { return int(pages_.size()); }
  int Tab();
  void setTab(int tab);  // runs Click(previous tab) when it changes
  QString TabCaption(int tab);
  void setTabCaption(int tab, const QString& caption);
  bool TabEnabled(int tab);
  void setTabEnabled(int tab, bool on);

  Event<int> TabClick;  // Click(PreviousTab)

protected:
  QWidget* createWidget(QWidget* parent) override;
  void onCreated() override;

private:
  void makePages(int tabs);
  std::vector<std::unique_ptr<TabPage>> pages_;
  int previous_ = 0;
  friend class TabPage;
};

}  // namespace platform::ui
