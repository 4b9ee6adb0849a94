#pragma once
// Forms: the windows of the programs, with the life cycle the programs rely on.
//
//   Initialize   once per form object, at its first use (DefaultForm) or first touch;
//   Load         at every load: Design() puts the design values in place, then Form_Load runs.
//                Touching a control, a property or the caption of an unloaded form loads it first
//                (a touch inside Form_Initialize runs Load right there).
//   Show         modeless: shows (a second Show only brings it forward, no reload);
//                vbModal: runs a nested loop until the form is hidden or unloaded.
//   Hide         keeps everything; Unload runs Form_QueryUnload then Form_Unload and destroys the
//                controls' widgets; the next touch reloads with design values. C++ members that
//                are not controls (the form's public variables) keep their values.
//
// A form is a class derived from Form with its controls as members (see README.md).
#include "platform/ui/Control.h"
#include "platform/ui/Event.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QWidget;
class QEventLoop;
class QMenuBar;

namespace platform::ui {

class Menu;
class FormWindow;

enum FormShowStyle : int { vbModeless = 0, vbModal = 1 };
enum QueryUnloadMode : int { vbFormControlMenu = 0, vbFormCode = 1, vbAppWindows = 2,
                             vbAppTaskManager = 3, vbFormMDIForm = 4, vbFormOwner = 5 };
enum FormBorderStyle : int { vbBSNone = 0, vbFixedSingle = 1, vbSizable = 2, vbFixedDialog = 3,
                             vbFixedToolWindow = 4, vbSizableToolWindow = 5 };
enum StartUpPosition : int { vbStartUpManual = 0, vbStartUpOwner = 1, vbStartUpScreen = 2,
                             vbStartUpWindowsDefault = 3 };
enum WindowState : int { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };
enum PopupMenuFlags : int { vbPopupMenuLeftAlign = 0, vbPopupMenuCenterAlign = 4,
                            vbPopupMenuRightAlign = 8, vbPopupMenuRightButton = 2 };

class Form {
public:
  explicit Form(const QString& name);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const QString& Name() const { return name_; }

  // ---- Life cycle ----
  void Initialize();  // runs Form_Initialize once (DefaultForm does this on first use)
  void Load();        // the Load statement: loads when not loaded
  // Show modeless or modal (vbModal); owner is the form it belongs to (centred on, kept above).
  void Show(int modal = vbModeless, Form* owner = nullptr);
  void Hide();
  // The Unload statement (mode vbFormCode). False when Form_QueryUnload or Form_Unload cancelled.
  bool Unload();
  bool Loaded() const { return loaded_; }
  bool IsModal() const { return modalDepth_ > 0; }

  // ---- Window properties (each touch loads the form) ----
  QString Caption();
  void setCaption(const QString& caption);
  // Window position (twips, on the screen).
  int Left();
  int Top();
  void setLeft(int twips);
  void setTop(int twips);
  // Outer size in twips (client area + frame; the frame is 0 while the window was never shown).
  int Width();
  int Height();
  void setWidth(int twips);
  void setHeight(int twips);
  void Move(int left, int top, int width = -1, int height = -1);
  // Client area in twips (ScaleWidth/ScaleHeight); setClientSize is the design size of a window.
  int ScaleWidth();
  int ScaleHeight();
  void setClientSize(int widthTwips, int heightTwips);

  bool Visible();
  void setVisible(bool on);  // true = Show modeless, false = Hide
  bool Enabled();
  void setEnabled(bool on);
  uint32_t BackColor();
  void setBackColor(uint32_t colour);
  uint32_t ForeColor();
  void setForeColor(uint32_t colour);
  int BorderStyle();
  void setBorderStyle(int style);  // FormBorderStyle
  bool ControlBox();
  void setControlBox(bool on);  // false: no close box
  bool MinButton();
  void setMinButton(bool on);
  bool MaxButton();
  void setMaxButton(bool on);
  bool ShowInTaskbar();
  void setShowInTaskbar(bool on);
  int StartUpPosition();
  void setStartUpPosition(int pos);
  int WindowState();
  void setWindowState(int state);
  bool KeyPreview();
  void setKeyPreview(bool on);
  int MousePointer();
  void setMousePointer(int pointer);
  void setIcon(const QString& imagePath);
  // OLEDropMode 1: files dropped on the window's background raise Form_OLEDragDrop.
  int OLEDropMode();
  void setOLEDropMode(int mode);
  // Topmost band of the desktop on or off, position and size kept (see Window.h).
  bool TopMost();
  void setTopMost(bool on);

  // Borderless windows: pressing the left button on the background (and on the given controls)
  // moves the window, as dragging a caption would.
  void enableDragMove();
  void enableDragMove(Control& handle);

  // PopupMenu: shows the menu's items at the mouse (or at x, y twips in this form). The menu may
  // belong to any form, even one never shown (touching it loads that form). Returns when the menu
  // closes; the chosen item's Click has run by then.
  void PopupMenu(Menu& menu, int flags = 0);
  void PopupMenu(Menu& menu, int flags, int xTwips, int yTwips);

  Control* ActiveControl();
  void Refresh();
  void SetFocus();
  void ZOrder(int position = 0);

  // The window handle the programs pass around (`Me.hWnd`): the form itself.
  Form* hWnd() { return this; }
  // The Qt window (loads the form).
  QWidget* window();
  QWidget* existingWindow() const;
  static Form* fromWidget(const QWidget* w);

  // Test and layer hook: a key pressed while this form (or target inside it) has the focus, with
  // everything the form does for a real key: menu shortcut, key preview, control KeyDown/KeyPress.
  void sendKey(int keyCode, int shift = 0, Control* target = nullptr);

  // ---- Handlers (override the ones the form has) ----
  virtual void Form_Initialize() {}
  virtual void Form_Load() {}
  virtual void Form_Activate() {}
  virtual void Form_Deactivate() {}
  virtual void Form_QueryUnload(int& Cancel, int UnloadMode) {}
  virtual void Form_Unload(int& Cancel) {}
  virtual void Form_Resize() {}
  virtual void Form_Paint() {}
  virtual void Form_KeyDown(int& KeyCode, int Shift) {}
  virtual void Form_KeyUp(int& KeyCode, int Shift) {}
  virtual void Form_KeyPress(int& KeyAscii) {}
  virtual void Form_Click() {}
  virtual void Form_DblClick() {}
  virtual void Form_MouseDown(int Button, int Shift, float X, float Y) {}
  virtual void Form_MouseMove(int Button, int Shift, float X, float Y) {}
  virtual void Form_MouseUp(int Button, int Shift, float X, float Y) {}
  virtual void Form_OLEDragDrop(const QStringList& files) {}

  // ---- Used by the layer ----
  void ensureLoaded();
  void registerControl(Control* c);
  void unregisterControl(Control* c);
  void registerMenu(Menu* m);
  void unregisterMenu(Menu* m);
  void addUnloadCallback(std::function<void()> fn);
  bool closeRequested(int mode);  // window close box: QueryUnload/Unload, true when unloaded
  void activated();
  void deactivated();
  bool dispatchKey(int keyCode, int shift, Control* target, bool release);
  const std::vector<Control*>& controls() const { return controls_; }
  // Tab moves through the controls in TabIndex order (controls without one keep their place).
  void applyTabOrder();
  QMenuBar* menuBar();  // the window's menu bar (created when a top-level menu needs it)
  QWidget* clientArea();  // where the form's own controls go

protected:
  // Design values: caption, size, border, and every control's properties. Runs at each load,
  // before Form_Load.
  virtual void Design() {}

private:
  void doLoad();
  void doUnload();
  void applyWindowFlags();
  void runModal();
  void placeOnFirstShow(Form* owner);
  friend class FormWindow;
  bool menuShortcut(int keyCode, int shift);
  bool dialogButtonKey(int keyCode, int shift, Control* target);
  QString name_;
  bool initialized_ = false;
  bool loaded_ = false;
  bool loading_ = false;
  bool unloading_ = false;
  int modalDepth_ = 0;
  QEventLoop* modalLoop_ = nullptr;
  FormWindow* window_ = nullptr;
  std::vector<Control*> controls_;
  std::vector<Menu*> menus_;
  std::vector<std::function<void()>> unloadCallbacks_;
  struct Style;
  std::unique_ptr<Style> style_;
};

// The forms collection: loaded forms in load order.
std::vector<Form*> Forms();
// The form whose window is active (nullptr when none).
Form* ActiveForm();

// Default instance reachable by the program's name:
//   inline platform::ui::DefaultForm<frmMainForm> frmMain;   ...   frmMain->Show();
// Created and initialised at first use; reset() (Set frmMain = Nothing) unloads and deletes it, so
// the next use starts a fresh object.
class DefaultFormBase {
public:
  DefaultFormBase();
  virtual void reset() = 0;

protected:
  ~DefaultFormBase() = default;
};

template <class T>
class DefaultForm : public DefaultFormBase {
public:
  T& get() {
    if (!obj_) {
      obj_ = new T();
      obj_->Initialize();
    }
    return *obj_;
  }
  T* operator->() { return &get(); }
  T& operator*() { return get(); }
  operator T&() { return get(); }
  bool exists() const { return obj_ != nullptr; }
  void reset() override {
    T* o = obj_;
    obj_ = nullptr;
    delete o;
  }

private:
  T* obj_ = nullptr;
};

// Deletes every default instance (tests call this between cases).
void resetDefaultForms();

}  // namespace platform::ui
