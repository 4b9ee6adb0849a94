/*
 * Answers SIGUSR1 by writing a JSON description of the visible windows and open menus to the file
 * named in SUITE_UI_PROBE. The signal handler just puts a byte in a pipe; a notifier on the other
 * end wakes the Qt event loop, and the widgets are read there, outside signal context.
 * probeSnapshot() goes through the top-level windows, collect() descends into each window's
 * children, and describe() turns a named control into an object. A program whose event loop is not
 * running writes nothing until it runs again.
 */
#include "platform/ui/Probe.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRadioButton>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QTextEdit>
#include <QTreeWidget>
#include <QWidget>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform::ui {

namespace {

// Read end first, then write end; -1 until installProbe() opens the pipe. Global because a signal
// handler is given no context of its own.
int g_pipe[2] = {-1, -1};

// Runs in signal context, where few calls are allowed; write() is one of them, Qt code is not.
// When the pipe is full the byte is dropped, which loses nothing, since the bytes still waiting
// already ask for a snapshot.
void onSignal(int) {
  char c = 1;
  [[maybe_unused]] auto n = ::write(g_pipe[1], &c, 1);
}

QJsonObject rectOf(const QWidget* w) {
  QPoint p = w->mapToGlobal(QPoint(0, 0));
  return {{"x", p.x()}, {"y", p.y()}, {"w", w->width()}, {"h", w->height()}};
}

QJsonArray menuItems(const QMenu* m) {
  QJsonArray items;
  for (QAction* a : m->actions()) {
    QJsonObject o{{"text", a->isSeparator() ? QStringLiteral("-") : a->text()},
                  {"shortcut", a->shortcut().toString()},
                  {"checked", a->isChecked()},
                  {"enabled", a->isEnabled()},
                  {"visible", a->isVisible()},
                  {"submenu", a->menu() != nullptr}};
    QRect r = m->actionGeometry(a);
    // An action has a place on screen only while its menu is shown, so cx and cy, its centre in
    // screen coordinates, are left out for closed submenus and hidden entries.
    if (m->isVisible() && r.isValid()) {
      QPoint p = m->mapToGlobal(r.center());
      o["cx"] = p.x();
      o["cy"] = p.y();
    }
    items.append(o);
  }
  return items;
}

// The first matching class decides which extra fields are added; a widget of another class gets
// the common ones and perhaps "texts".
QJsonObject describe(QWidget* w) {
  QJsonObject o{{"name", w->objectName()}, {"class", QString::fromLatin1(w->metaObject()->className())},
                {"enabled", w->isEnabled()}, {"focus", w->hasFocus()}};
  o["rect"] = rectOf(w);
  if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    o["text"] = b->text();
    o["icon"] = !b->icon().isNull();
    if (b->isCheckable()) o["checked"] = b->isChecked();
  } else if (auto* l = qobject_cast<QLabel*>(w)) {
    o["text"] = l->text();
  } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
    o["text"] = e->text();
  } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
    o["text"] = t->toPlainText();
  } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
    o["text"] = g->title();
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    o["text"] = c->currentText();
    QJsonArray items;
    for (int i = 0; i < c->count(); ++i) items.append(c->itemText(i));
    o["items"] = items;
    o["value"] = c->currentIndex();
  } else if (auto* lw = qobject_cast<QListWidget*>(w)) {
    QJsonArray items;
    for (int i = 0; i < lw->count(); ++i) items.append(lw->item(i)->text());
    o["items"] = items;
    o["value"] = lw->currentRow();
  } else if (auto* tw = qobject_cast<QTreeWidget*>(w)) {
    // Rows with their columns joined by tabs; the value is the current row (-1 for none).
    QJsonArray items;
    for (int i = 0; i < tw->topLevelItemCount(); ++i) {
      QStringList cells;
      for (int c = 0; c < tw->columnCount(); ++c) cells << tw->topLevelItem(i)->text(c);
      items.append(cells.join('\t'));
    }
    o["items"] = items;
    QTreeWidgetItem* current = tw->currentItem();
    // A tree can keep a current item that is not selected, which counts as no row. A nested item
    // gives -1 as well, because it has no top-level index.
    o["value"] = current && current->isSelected() ? tw->indexOfTopLevelItem(current) : -1;
  } else if (auto* s = qobject_cast<QAbstractSlider*>(w)) {
    o["value"] = s->value();
    o["min"] = s->minimum();
    o["max"] = s->maximum();
  }
  // Unnamed labels inside (status panels, captions drawn by a composite control).
  QJsonArray texts;
  for (QLabel* l : w->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
    if (l->objectName().isEmpty() && l->isVisible()) texts.append(l->text());
  if (!texts.isEmpty()) o["texts"] = texts;
  return o;
}

void collect(QWidget* w, QJsonArray& out) {
  for (QObject* c : w->children()) {
    auto* cw = qobject_cast<QWidget*>(c);
    // A hidden widget ends its whole branch. Child windows such as dialogs are left out here
    // because probeSnapshot() lists them as windows of their own.
    if (!cw || !cw->isVisible() || cw->isWindow()) continue;
    // Unnamed widgets and Qt's internal "qt_" ones are not listed, but the search still goes
    // through them, so a named control inside a scroll area's viewport is found.
    if (!cw->objectName().isEmpty() && !cw->objectName().startsWith(QLatin1String("qt_")))
      out.append(describe(cw));
    collect(cw, out);
  }
}

void write() {
  // The data goes to a temporary file that commit() renames into place, so a test waiting for the
  // file does not read a half-written one.
  QSaveFile f(qEnvironmentVariable("SUITE_UI_PROBE"));
  if (!f.open(QIODevice::WriteOnly)) return;
  f.write(QJsonDocument(probeSnapshot()).toJson(QJsonDocument::Indented));
  f.commit();
}

}  // namespace

QJsonObject probeSnapshot() {
  QJsonArray windows, menus;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    // An open menu is a top-level window in Qt, so it is caught here and reported apart from the
    // ordinary windows.
    if (auto* m = qobject_cast<QMenu*>(top)) {
      menus.append(QJsonObject{{"title", m->title()}, {"rect", rectOf(m)}, {"items", menuItems(m)}});
      continue;
    }
    QJsonObject win{{"title", top->windowTitle()}, {"name", top->objectName()},
                    {"active", top->isActiveWindow()}, {"rect", rectOf(top)}};
    // The message of a message or input box (its own controls are unnamed).
    if (auto* box = qobject_cast<QMessageBox*>(top)) win["boxText"] = box->text();
    else if (auto* input = qobject_cast<QInputDialog*>(top)) win["boxText"] = input->labelText();
    QJsonArray controls, bar;
    collect(top, controls);
    if (auto* mb = top->findChild<QMenuBar*>()) {
      for (QAction* a : mb->actions()) {
        QJsonObject item{{"text", a->text()}, {"visible", a->isVisible()}, {"enabled", a->isEnabled()}};
        QRect r = mb->actionGeometry(a);
        if (r.isValid()) {
          QPoint p = mb->mapToGlobal(r.center());
          item["cx"] = p.x();
          item["cy"] = p.y();
        }
        bar.append(item);
      }
    }
    win["controls"] = controls;
    win["menubar"] = bar;
    windows.append(win);
  }
  QWidget* f = QApplication::focusWidget();
  return {{"windows", windows}, {"menus", menus},
          {"focus", f ? f->objectName() : QString()},
          {"activeWindow", QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle() : QString()}};
}

void installProbe() {
  static bool done = false;
  // Without an application object the notifier would have no owner, so the call returns with done
  // still false and a later call can install the probe. Once past this test there is no second
  // try, even if the pipe cannot be opened.
  if (done || qEnvironmentVariableIsEmpty("SUITE_UI_PROBE") || !qApp) return;
  done = true;
  if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* n = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, qApp);
  QObject::connect(n, &QSocketNotifier::activated, qApp, [] {
    char buf[64];
    // Empties the pipe, so several signals close together give one snapshot. The loop ends because
    // the pipe is non-blocking; on a blocking one the last read would freeze the interface.
    while (::read(g_pipe[0], buf, sizeof buf) > 0) {
    }
    write();
  });
  // The handler is installed last, when the pipe and its notifier exist, so it has a valid
  // descriptor to write to. SA_RESTART lets many interrupted system calls resume instead of
  // failing.
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sa.sa_flags = SA_RESTART;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGUSR1, &sa, nullptr);
}

}  // namespace platform::ui
