#pragma once
// Control base, containers and control arrays.
//
// A control is a member of its form with the program's name (`Command1`, `txtPath`). It owns a Qt
// widget while the form is loaded; every property read or write first loads the form when it is
// not loaded ("load on first touch"). Properties are C++ methods named after the property:
// `Caption()` reads, `setCaption(x)` writes. Positions and sizes are twips inside the container.
// Events are Event<> members named after the event (`Click`, `Change`, `KeyDown`), wired once in
// the form's constructor.
#include "platform/ui/Event.h"

#include <QPointer>
#include <algorithm>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

namespace platform::ui {

class Form;
class Container;

class Control {
public:
  Control(Form* form, const QString& name, int index = -1);
  Control(Container& container, const QString& name, int index = -1);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const QString& Name() const { return name_; }
  // Index in its control array, -1 for a single control.
  int Index() const { return index_; }
  Form* Parent() const { return form_; }
  Container* ContainerControl() const { return container_; }

  // ---- Geometry (twips, inside the container) ----
  int Left();
  int Top();
  int Width();
  int Height();
  void setLeft(int twips);
  void setTop(int twips);
  void setWidth(int twips);
  void setHeight(int twips);
  // Move(left, top[, width, height]); a negative width/height keeps the current one.
  void Move(int left, int top, int width = -1, int height = -1);

  // ---- Common properties ----
  virtual bool Visible();
  virtual void setVisible(bool on);
  virtual bool Enabled();
  virtual void setEnabled(bool on);
  QString ToolTipText();
  void setToolTipText(const QString& text);
  QString Tag();
  void setTag(const QString& tag);
  int TabIndex();
  void setTabIndex(int i);
  bool TabStop();
  void setTabStop(bool on);
  // Colour numbers (see Geometry.h).
  virtual uint32_t BackColor();
  virtual void setBackColor(uint32_t colour);
  virtual uint32_t ForeColor();
  virtual void setForeColor(uint32_t colour);
  QString FontName();
  void setFontName(const QString& name);
  double FontSize();
  void setFontSize(double points);
  bool FontBold();
  void setFontBold(bool on);
  bool FontItalic();
  void setFontItalic(bool on);
  bool FontUnderline();
  void setFontUnderline(bool on);
  int MousePointer();
  void setMousePointer(int pointer);
  // OLEDropMode 1 (manual): files dropped on the control raise OLEDragDrop with their paths.
  int OLEDropMode();
  void setOLEDropMode(int mode);

  void SetFocus();
  // ZOrder 0 brings the control to the front, 1 sends it to the back.
  void ZOrder(int position = 0);
  void Refresh();

  // The Qt widget (loads the form). nullptr for controls without a window (Timer, Menu).
  QWidget* widget();
  // The widget if it exists, without loading the form.
  QWidget* existingWidget() const { return widget_; }

  // ---- Events most controls raise ----
  Event<> Click;
  Event<> DblClick;
  Event<> GotFocus;
  Event<> LostFocus;
  Event<int&, int> KeyDown;  // KeyCode (Windows code; set 0 to swallow), Shift mask
  Event<int&, int> KeyUp;
  Event<int&> KeyPress;  // KeyAscii (set 0 to swallow)
  Event<int, int, float, float> MouseDown;  // Button (1 left, 2 right, 4 middle), Shift, X, Y (twips)
  Event<int, int, float, float> MouseMove;
  Event<int, int, float, float> MouseUp;
  Event<const QStringList&> OLEDragDrop;  // native paths of the dropped files (never empty)

  // ---- Used by the layer ----
  void create(QWidget* parent);  // builds the widget at load
  void createNow();              // builds it at once when the form is already loaded
  void destroyed();              // forgets the widget at unload
  virtual void copyDesignFrom(Control& other);  // a control-array element loaded at run time
  virtual QWidget* childArea() { return nullptr; }  // where contained controls go
  // Controls without a click signal of their own (labels, images, pictures, frames) raise Click
  // when the left button is released over them.
  virtual bool clickOnRelease() const { return false; }

protected:
  // Builds the Qt widget; the layer keeps ownership through the form's window.
  virtual QWidget* createWidget(QWidget* parent) = 0;
  // At each load, before createWidget: put the control's own (non-widget) state back to design defaults.
  virtual void resetState() {}
  // After createWidget: connect signals (use context() as the connection context).
  virtual void onCreated() {}
  // Before the widget goes away (form unload): drop pointers into it.
  virtual void onUnload() {}
  // Connection context for this load; disconnected at unload.
  QObject* context();
  // Loads the form if needed and returns the widget (as W).
  template <class W>
  W* w() {
    return static_cast<W*>(widget());
  }
  // Re-creates the widget in place (a property that Qt fixes at creation changed).
  void recreateWidget();
  // Raises an event guarded against the form unloading under it.
  bool alive() const { return widget_ != nullptr; }
  Form* form_ = nullptr;

private:
  friend class Form;
  void installFilters();
  QString name_;
  int index_ = -1;
  Container* container_ = nullptr;
  QPointer<QWidget> widget_;
  std::unique_ptr<QObject> context_;
  QString tag_;
  int tabIndex_ = -1;
  int oleDropMode_ = 0;
  int mousePointer_ = 0;
};

// A control that holds other controls (Frame, PictureBox, a tab page).
class Container : public Control {
public:
  using Control::Control;
  QWidget* childArea() override;
};

// A control array: elements share a name and their handlers receive the Index.
//   ControlArray<OptionButton> opFq{fraFreq, "opFq", 10};          // opFq(0) .. opFq(9)
//   opFq.bind(&OptionButton::Click, [this](int Index) { opFq_Click(Index); });
//   opFq[3].setValue(true);
template <class T>
class ControlArray {
public:
  template <class P>
  ControlArray(P&& parent, const QString& name, int count) : name_(name) {
    makeParent(std::forward<P>(parent));
    for (int i = 0; i < count; ++i) add(i, false);
  }
  template <class P>
  ControlArray(P&& parent, const QString& name, std::initializer_list<int> indexes) : name_(name) {
    makeParent(std::forward<P>(parent));
    for (int i : indexes) add(i, false);
  }

  // The element; a missing index raises error 340.
  T& operator[](int index) { return element(index); }
  T& operator()(int index) { return element(index); }
  T& element(int index);
  bool exists(int index) const { return items_.count(index) != 0; }
  int Count() const { return int(items_.size()); }
  int LBound() const { return items_.empty() ? 0 : items_.begin()->first; }
  int UBound() const { return items_.empty() ? -1 : items_.rbegin()->first; }
  std::vector<int> Indexes() const {
    std::vector<int> v;
    for (auto& [i, _] : items_) v.push_back(i);
    return v;
  }
  const QString& Name() const { return name_; }

  // Load statement: a new element copied from the lowest one, hidden; gone again at form unload.
  // An index in use raises error 360.
  T& Load(int index);
  // Unload statement for an element loaded at run time (error 362 for a design-time one).
  void Unload(int index);

  // One handler for the event of every element (present and later loaded); gets the Index first.
  template <class C, class... A, class F>
  void bind(Event<A...> C::*event, F handler) {
    static_assert(std::is_base_of_v<C, T>, "event of another control kind");
    auto apply = [event, h = std::function<void(int, A...)>(std::move(handler))](T& e, int idx) {
      (static_cast<C&>(e).*event) = [h, idx](A... a) { h(idx, std::forward<A>(a)...); };
    };
    for (auto& [i, e] : items_) apply(*e, i);
    binders_.push_back(apply);
  }

private:
  template <class P>
  void makeParent(P&& p) {
    if constexpr (std::is_pointer_v<std::decay_t<P>>) {
      Form* f = p;
      parent_ = [f](const QString& n, int i) { return std::make_unique<T>(f, n, i); };
    } else {
      auto* ptr = &p;
      parent_ = [ptr](const QString& n, int i) { return std::make_unique<T>(*ptr, n, i); };
    }
  }
  T& add(int index, bool runtime);
  QString name_;
  std::function<std::unique_ptr<T>(const QString&, int)> parent_;
  std::map<int, std::unique_ptr<T>> items_;
  std::vector<int> runtime_;
  std::vector<std::function<void(T&, int)>> binders_;
};

// Error raised for a missing control-array element and friends (defined in Control.cpp).
[[noreturn]] void raiseArrayError(int number, const QString& name, int index);
// Registers a callback run when the form of `c` unloads (used by control arrays).
void onFormUnload(Control& c, std::function<void()> fn);

template <class T>
T& ControlArray<T>::element(int index) {
  auto it = items_.find(index);
  if (it == items_.end()) raiseArrayError(340, name_, index);
  return *it->second;
}

template <class T>
T& ControlArray<T>::add(int index, bool runtime) {
  auto e = parent_(name_, index);
  T& ref = *e;
  items_[index] = std::move(e);
  if (runtime) ref.createNow();
  for (auto& b : binders_) b(ref, index);
  if (runtime) runtime_.push_back(index);
  return ref;
}

template <class T>
T& ControlArray<T>::Load(int index) {
  if (items_.count(index)) raiseArrayError(360, name_, index);
  if (items_.empty()) raiseArrayError(340, name_, index);
  T& first = *items_.begin()->second;
  T& e = add(index, true);
  e.copyDesignFrom(first);
  onFormUnload(first, [this, index] {
    // Elements loaded at run time do not outlive the form's load.
    auto it = std::find(runtime_.begin(), runtime_.end(), index);
    if (it == runtime_.end()) return;
    runtime_.erase(it);
    items_.erase(index);
  });
  return e;
}

template <class T>
void ControlArray<T>::Unload(int index) {
  auto it = std::find(runtime_.begin(), runtime_.end(), index);
  if (it == runtime_.end()) raiseArrayError(362, name_, index);
  runtime_.erase(it);
  items_.erase(index);
}

}  // namespace platform::ui
