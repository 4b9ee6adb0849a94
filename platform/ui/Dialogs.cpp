/*
 * Shows message, input, file, colour and folder dialogs, or has a script answer them. Each entry
 * point first asks dialogsScripted(): if true it describes the dialog in a Shown record and takes
 * a queued answer, otherwise it builds the Qt dialog. CommonDialog works from the fields set
 * before a Show call and writes the choice back to the same fields; its cancels end in
 * cancelled(), which returns false or throws. ShowSave also calls MsgBox, so one save can use up
 * several scripted answers. Filter numbers are 1-based and follow the order parseFilter gives.
 */
#include "platform/ui/Dialogs.h"

#include "platform/core/VbError.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/Form.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Internal.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>

#include <memory>

namespace platform::ui {

namespace {

QString titleOr(const QString& t) { return t.isEmpty() ? App::Title() : t; }

// The value a box gives when it is closed without a choice.
int cancelValue(int set) {
  // MsgBox returns this for Escape, for a failed script and when no known button was clicked. Sets
  // without a Cancel button give their refusing one, so vbYesNo yields vbNo; a lone OK yields
  // vbOK.
  switch (set) {
    case vbOKCancel:
    case vbYesNoCancel:
    case vbRetryCancel: return vbCancel;
    case vbYesNo: return vbNo;
    case vbAbortRetryIgnore: return vbAbort;
    default: return vbOK;
  }
}

// The order matters: MsgBox uses the default button number as an index into this list, so number 1
// of vbYesNo is vbNo.
std::vector<int> buttonsOf(int set) {
  switch (set) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
  }
}

QMessageBox::StandardButton qtButton(int b) {
  switch (b) {
    case vbCancel: return QMessageBox::Cancel;
    case vbAbort: return QMessageBox::Abort;
    case vbRetry: return QMessageBox::Retry;
    case vbIgnore: return QMessageBox::Ignore;
    case vbYes: return QMessageBox::Yes;
    case vbNo: return QMessageBox::No;
    default: return QMessageBox::Ok;
  }
}

QWidget* activeWindow() {
  Form* f = ActiveForm();
  return f ? f->existingWindow() : QApplication::activeWindow();
}

void plainLabels(QWidget* dialog) {
  // Qt guesses the format of label text by default, and a prompt that looks like HTML would be
  // rendered as such. Only labels that already exist are reached, so call this after the dialog's
  // text is set.
  for (QLabel* l : dialog->findChildren<QLabel*>()) l->setTextFormat(Qt::PlainText);
}

// "*.wav" -> "*.[wW][aA][vV]" so the Qt dialog matches without regard to case.
QString caseless(const QString& pattern) {
  QString out;
  for (QChar c : pattern) {
    // Characters without two cases are copied as they are: "*.mp3" becomes "*.[mM][pP]3".
    if (c.isLetter() && c.toLower() != c.toUpper()) out += QString("[%1%2]").arg(c.toLower(), c.toUpper());
    else out += c;
  }
  return out;
}

QStringList qtFilters(const std::vector<FilterEntry>& entries) {
  QStringList out;
  for (const FilterEntry& e : entries) {
    QStringList pats;
    // "*.*" would demand a dot in the name; as "*" it also shows files without an extension.
    for (const QString& p : e.patterns) pats << caseless(p == "*.*" ? "*" : p);
    out << QString("%1 (%2)").arg(e.description, pats.join(' '));
  }
  // A dialog without filters still gets one entry that matches everything. It has no counterpart
  // in parseFilter's result, so code that indexes the parsed entries must check the range.
  if (out.isEmpty()) out << "(*)";
  return out;
}

// The 1-based number of the filter the user left chosen. With the details hidden, the dialog
// gives back the shown text, without the trailing pattern list ("M3U PlayList (*.m3u)" for
// "M3U PlayList (*.m3u) (*.[mM]3[uU])").
int chosenFilter(const QStringList& qf, const QString& selected) {
  // Exact matches are tried over the whole list before the looser prefix test, so a full filter
  // text is never taken for an earlier entry that merely starts alike. 0 means that neither pass
  // found it.
  for (int i = 0; i < qf.size(); ++i)
    if (qf[i] == selected) return i + 1;
  for (int i = 0; i < qf.size(); ++i)
    if (qf[i].startsWith(selected + QLatin1String(" (")) && qf[i].endsWith(QLatin1Char(')'))) return i + 1;
  return 0;
}

}  // namespace

int MsgBox(const QString& Prompt, int Buttons, const QString& Title) {
  const int set = Buttons & kButtonsMask;
  const int icon = Buttons & kIconMask;
  // Zero-based, with the third button tested first: vbYesNo with vbDefaultButton2 gives 1, which
  // is No.
  const int def = (Buttons & vbDefaultButton3) ? 2 : (Buttons & vbDefaultButton2) ? 1 : 0;
  if (dialogsScripted()) {
    DialogScript::Shown s{DialogScript::Kind::MsgBox};
    s.text = Prompt;
    s.title = titleOr(Title);
    s.buttons = set;
    s.icon = icon;
    s.defaultButton = def;
    DialogScript::Answer a;
    auto& script = DialogScript::instance();
    if (!script.take(s, a)) return cancelValue(set);
    // The action runs before the result is checked or returned, while the caller of MsgBox is
    // still waiting, as it would be with a real box open.
    if (a.whileOpen) a.whileOpen();
    auto allowed = buttonsOf(set);
    // A scripted result must be a button the box really has: vbCancel for a vbYesNo box is
    // reported as a failure, and vbNo is returned if the handler lets the call go on.
    if (std::find(allowed.begin(), allowed.end(), a.result) == allowed.end()) {
      script.fail(QString("answer %1 is not a button of message box \"%2\"").arg(a.result).arg(Prompt));
      return cancelValue(set);
    }
    return a.result;
  }
  Dispatch d;
  QMessageBox box(activeWindow());
  box.setTextFormat(Qt::PlainText);
  box.setText(normaliseLineEnds(Prompt));
  box.setWindowTitle(titleOr(Title));
  box.setIcon(icon == vbCritical ? QMessageBox::Critical : icon == vbQuestion ? QMessageBox::Question
              : icon == vbExclamation ? QMessageBox::Warning : icon == vbInformation ? QMessageBox::Information
                                                                                     : QMessageBox::NoIcon);
  auto allowed = buttonsOf(set);
  for (int b : allowed) box.addButton(qtButton(b));
  // The index is held to the last button: a default of 2 on a vbYesNo box becomes 1, so No is
  // preselected instead of reading past the list.
  box.setDefaultButton(qtButton(allowed[std::min<size_t>(def, allowed.size() - 1)]));
  box.setEscapeButton(qtButton(cancelValue(set)));
  plainLabels(&box);
  if (Buttons & vbSystemModal) box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  // Maps the clicked Qt button back to its number by comparing pointers; if none matches, the box
  // counts as closed without a choice.
  for (int b : allowed)
    if (clicked == box.button(qtButton(b))) return b;
  return cancelValue(set);
}

namespace {

QString inputBox(const QString& Prompt, const QString& Title, const QString& Default, const QPoint* at,
                 bool* cancelled) {
  // Reset first, so that on return the flag alone tells a cancel from an accepted empty text; both
  // return an empty string.
  if (cancelled) *cancelled = false;
  if (dialogsScripted()) {
    DialogScript::Shown s{DialogScript::Kind::InputBox};
    s.text = Prompt;
    s.title = titleOr(Title);
    s.fileName = Default;
    if (at) {
      s.positioned = true;
      s.x = at->x();
      s.y = at->y();
    }
    DialogScript::Answer a;
    // A failed take() and a scripted cancel end the same way, and neither runs the whileOpen
    // action.
    if (!DialogScript::instance().take(s, a) || a.cancel) {
      if (cancelled) *cancelled = true;
      return {};
    }
    if (a.whileOpen) a.whileOpen();
    return a.text;
  }
  Dispatch d;
  QInputDialog dlg(activeWindow());
  dlg.setWindowTitle(titleOr(Title));
  dlg.setLabelText(normaliseLineEnds(Prompt));
  dlg.setTextValue(Default);
  plainLabels(&dlg);
  if (at) {
    QScreen* screen = dlg.parentWidget() ? dlg.parentWidget()->screen() : QGuiApplication::primaryScreen();
    // The position counts from the top-left of the parent's screen, or of the primary screen
    // without a parent. On a screen that starts at pixel 1920, an x of 0 therefore lands at 1920.
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
    dlg.move(origin + QPoint(twipsToPixels(at->x()), twipsToPixels(at->y())));
  }
  if (dlg.exec() != QDialog::Accepted) {
    if (cancelled) *cancelled = true;
    return {};
  }
  return dlg.textValue();
}

}  // namespace

QString InputBox(const QString& Prompt, const QString& Title, const QString& Default, bool* cancelled) {
  return inputBox(Prompt, Title, Default, nullptr, cancelled);
}

QString InputBox(const QString& Prompt, const QString& Title, const QString& Default, int XPos, int YPos,
                 bool* cancelled) {
  const QPoint at(XPos, YPos);
  return inputBox(Prompt, Title, Default, &at, cancelled);
}

// ---- Filters ----
std::vector<FilterEntry> parseFilter(const QString& filter) {
  std::vector<FilterEntry> out;
  if (filter.trimmed().isEmpty()) return out;
  const QStringList parts = filter.split('|');
  // Parts come in pairs of description and patterns. "Lists|*.m3u;*.pls|All|*.*" gives "Lists"
  // with two patterns, then "All" with one. A last description without a partner is kept and gets
  // "*" below.
  for (int i = 0; i < parts.size(); i += 2) {
    FilterEntry e;
    e.description = parts[i].trimmed();
    if (i + 1 < parts.size()) {
      for (const QString& p : parts[i + 1].split(';')) {
        QString t = p.trimmed();
        if (!t.isEmpty()) e.patterns << t;
      }
    }
    // Skipped pairs take no number, so a filter index counts only the entries that are kept.
    if (e.description.isEmpty() && e.patterns.isEmpty()) continue;  // stray "|" separators
    if (e.patterns.isEmpty()) e.patterns << "*";
    out.push_back(e);
  }
  return out;
}

bool matchesFilter(const QString& fileName, const FilterEntry& entry) {
  for (const QString& p : entry.patterns) {
    QString pat = (p == "*.*") ? QString("*") : p;
    // The expression is anchored, so the pattern must cover the whole name. Pass a bare file name,
    // since "*" does not match across a path separator.
    QRegularExpression re = QRegularExpression::fromWildcard(pat, Qt::CaseInsensitive);
    if (re.isValid() && re.match(fileName).hasMatch()) return true;
  }
  return false;
}

// ---- CommonDialog ----
QString CommonDialog::DialogTitle() { return widget(), title_; }
void CommonDialog::setDialogTitle(const QString& t) { widget(), title_ = t; }
QString CommonDialog::Filter() { return widget(), filter_; }
void CommonDialog::setFilter(const QString& f) { widget(), filter_ = f; }
int CommonDialog::FilterIndex() { return widget(), filterIndex_; }
void CommonDialog::setFilterIndex(int i) { widget(), filterIndex_ = i; }
QString CommonDialog::FileName() { return widget(), fileName_; }
void CommonDialog::setFileName(const QString& f) { widget(), fileName_ = f; }
QString CommonDialog::FileTitle() { return widget(), fileTitle_; }
QString CommonDialog::InitDir() { return widget(), initDir_; }
void CommonDialog::setInitDir(const QString& d) { widget(), initDir_ = d; }
QString CommonDialog::DefaultExt() { return widget(), defaultExt_; }
void CommonDialog::setDefaultExt(const QString& e) { widget(), defaultExt_ = e; }
int CommonDialog::Flags() { return widget(), flags_; }
void CommonDialog::setFlags(int f) { widget(), flags_ = f; }
bool CommonDialog::CancelError() { return widget(), cancelError_; }
void CommonDialog::setCancelError(bool on) { widget(), cancelError_ = on; }
uint32_t CommonDialog::Color() { return widget(), colour_; }
void CommonDialog::setColor(uint32_t c) { widget(), colour_ = c; }
int CommonDialog::MaxFileSize() { return widget(), maxFileSize_; }
void CommonDialog::setMaxFileSize(int n) { widget(), maxFileSize_ = n; }
QStringList CommonDialog::FileNames() { return widget(), files_; }

bool CommonDialog::cancelled() {
  // May leave by exception, so callers must put their fields in order before calling it.
  if (cancelError_) throw platform::VbError(cdlCancel, "Cancel was selected.");
  return false;
}


// A scripted open or save dialog: what it would show goes to the script, its answer comes back;
// false when the script cancels it. `index` takes the filter the answer chose.
static bool takeScriptedFileAnswer(DialogScript::Kind kind, const QString& title, const QString& filter,
                                   const QString& initDir, const QString& fileName, int flags, int& index,
                                   DialogScript::Answer& a) {
  DialogScript::Shown s{kind};
  s.title = title;
  s.filter = filter;
  s.filterIndex = index;
  s.initDir = initDir;
  s.fileName = fileName;
  s.flags = flags;
  if (!DialogScript::instance().take(s, a) || a.cancel) return false;
  if (a.whileOpen) a.whileOpen();
  // A filter number of 0 in the answer leaves the index the dialog was given.
  if (a.filterIndex > 0) index = a.filterIndex;
  return true;
}

bool CommonDialog::ShowOpen() {
  widget();
  const bool multi = flags_ & cdlOFNAllowMultiselect;
  QStringList chosen;
  int index = filterIndex_;
  if (dialogsScripted()) {
    DialogScript::Answer a;
    if (!takeScriptedFileAnswer(DialogScript::Kind::Open, title_.isEmpty() ? QString("Open") : title_, filter_,
                                initDir_, fileName_, flags_, index, a)) {
      // Cleared before cancelled(), because with CancelError on that call throws and nothing after
      // it would run.
      fileName_.clear();
      return cancelled();
    }
    // Without the multiselect flag only the first scripted path counts, as the real dialog would
    // allow just one.
    chosen = multi ? a.paths : a.paths.mid(0, 1);
  } else {
    Dispatch d;
    auto entries = parseFilter(filter_);
    QFileDialog dlg(activeWindow(), title_.isEmpty() ? QString("Open") : title_, initDir_);
    dlg.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(multi ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    QStringList qf = qtFilters(entries);
    dlg.setNameFilters(qf);
    // FilterIndex starts at 1 while the list starts at 0; a value outside the list leaves Qt's own
    // initial choice.
    if (filterIndex_ >= 1 && filterIndex_ <= qf.size()) dlg.selectNameFilter(qf[filterIndex_ - 1]);
    if (!fileName_.isEmpty()) dlg.selectFile(fileName_);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) {
      fileName_.clear();
      return cancelled();
    }
    chosen = dlg.selectedFiles();
    index = chosenFilter(qf, dlg.selectedNameFilter());
  }
  if (chosen.isEmpty()) {
    fileName_.clear();
    return cancelled();
  }
  files_ = chosen;
  filterIndex_ = index;
  if (chosen.size() == 1) {
    fileName_ = chosen.first();
    fileTitle_ = QFileInfo(fileName_).fileName();
  } else {
    // Several files: the folder, then each name, separated by NUL characters.
    QString folder = QFileInfo(chosen.first()).absolutePath();
    QStringList parts{folder};
    for (const QString& p : chosen) parts << QFileInfo(p).fileName();
    // Choosing /a/x.pls and /a/y.pls gives "/a", "x.pls" and "y.pls" joined by NULs. The folder
    // comes from the first file alone; FileNames() keeps the full paths.
    fileName_ = parts.join(QChar(0));
    fileTitle_.clear();
  }
  return true;
}

namespace {

// The extension a filter entry names plainly: "pls" for "*.pls"; "" for "*.*" or a wildcard one.
QString plainExtension(const FilterEntry& e) {
  // Only the first pattern counts: "*.m3u;*.pls" gives "m3u". A compound one such as "*.tar.gz"
  // gives "", because a further dot is refused below.
  const QString p = e.patterns.value(0);
  if (!p.startsWith(QLatin1String("*."))) return {};
  const QString ext = p.mid(2);
  if (ext.isEmpty() || ext.contains(QRegularExpression(QStringLiteral("[*?\\[\\].;]")))) return {};
  return ext;
}

// The name is saved as typed; one without an extension takes the chosen type's, else DefaultExt.
QString savedName(const QString& typed, const QString& filter, int index, const QString& defaultExt) {
  // Any suffix counts as an extension, so "mix.2" stays as typed. An empty name stays empty, which
  // ShowSave reads as a cancel.
  if (typed.isEmpty() || !QFileInfo(typed).suffix().isEmpty()) return typed;
  const auto entries = parseFilter(filter);
  // With "Lists|*.pls" and index 1, "mix" becomes "mix.pls". An index outside the entries,
  // including 0 for no known filter, falls through to DefaultExt, which may be given with or
  // without its dot.
  QString ext = index >= 1 && index <= int(entries.size()) ? plainExtension(entries[size_t(index - 1)]) : QString();
  if (ext.isEmpty()) ext = defaultExt.startsWith('.') ? defaultExt.mid(1) : defaultExt;
  return ext.isEmpty() ? typed : typed + "." + ext;
}

// The save dialog itself: the typed name, "" on Cancel; `index` in and out.
QString askSaveName(const QString& title, const QString& filter, const QString& initDir, const QString& fileName,
                    int flags, int& index) {
  if (dialogsScripted()) {
    DialogScript::Answer a;
    if (!takeScriptedFileAnswer(DialogScript::Kind::Save, title, filter, initDir, fileName, flags, index, a))
      return {};
    return a.paths.value(0);
  }
  Dispatch d;
  QFileDialog dlg(activeWindow(), title, initDir);
  // Qt's own overwrite question is turned off because ShowSave asks it, and only when the flag
  // calls for it.
  dlg.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails |
                 QFileDialog::DontConfirmOverwrite);
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  dlg.setFileMode(QFileDialog::AnyFile);
  const QStringList qf = qtFilters(parseFilter(filter));
  dlg.setNameFilters(qf);
  if (index >= 1 && index <= qf.size()) dlg.selectNameFilter(qf[index - 1]);
  if (!fileName.isEmpty()) dlg.selectFile(fileName);
  // Choosing another type would put the type's pattern in place of the typed extension: the
  // typed name stays as the user left it.
  if (auto* edit = dlg.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
    auto typed = std::make_shared<QString>(edit->text());
    // textEdited fires for the user's typing but not for setText, so neither the dialog's
    // rewriting nor the restore below changes the remembered name. Both handlers share that
    // string, which lives as long as they do.
    QObject::connect(edit, &QLineEdit::textEdited, &dlg, [typed](const QString& t) { *typed = t; });
    QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, [edit, typed] {
      if (!typed->isEmpty() && edit->text() != *typed) edit->setText(*typed);
    });
  }
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
  index = chosenFilter(qf, dlg.selectedNameFilter());
  return dlg.selectedFiles().first();
}

}  // namespace

bool CommonDialog::ShowSave() {
  widget();
  QString chosen;
  int index = filterIndex_;
  const QString title = title_.isEmpty() ? QString("Save As") : title_;
  QString shown = fileName_;
  // Asks again until a name is accepted or the dialog is cancelled, starting each time from the
  // last name and filter. Scripted, each round takes its own answers: refusing to replace a file
  // needs a save answer, vbNo, then another save answer. If the queue runs dry, the empty name
  // ends the loop.
  for (;;) {
    const QString typed = askSaveName(title, filter_, initDir_, shown, flags_, index);
    chosen = savedName(typed, filter_, index, defaultExt_);
    if (chosen.isEmpty()) {
      fileName_.clear();
      return cancelled();
    }
    shown = chosen;
    // The dialog's own messages; each goes back to the dialog.
    const QFileInfo info(chosen);
    // The folder is checked after the extension is added and before the overwrite question.
    // Scripted, this message needs a queued vbOK of its own.
    if (!QFileInfo(info.absolutePath()).isDir()) {
      MsgBox(info.absolutePath() + "\r\nPath does not exist.\r\nCheck the path and try again.", vbOKOnly | vbExclamation,
             title);
      continue;
    }
    if (!(flags_ & cdlOFNOverwritePrompt) || !info.exists()) break;
    if (MsgBox(info.fileName() + " already exists.\r\nDo you want to replace it?", vbYesNo | vbExclamation, title) ==
        vbYes)
      break;
  }
  // Results are stored only once a name is accepted, so a cancel leaves the title, file list and
  // filter index alone and clears just the name.
  fileName_ = chosen;
  fileTitle_ = QFileInfo(chosen).fileName();
  files_ = QStringList{chosen};
  filterIndex_ = index;
  return true;
}

bool CommonDialog::ShowColor() {
  widget();
  if (dialogsScripted()) {
    DialogScript::Shown s{DialogScript::Kind::Color};
    s.title = title_;
    s.flags = flags_;
    // A Shown record has no colour field, so the starting colour travels as a decimal number in
    // fileName.
    s.fileName = QString::number(colour_);
    DialogScript::Answer a;
    if (!DialogScript::instance().take(s, a) || a.cancel) return cancelled();
    if (a.whileOpen) a.whileOpen();
    colour_ = a.colour;
    return true;
  }
  Dispatch d;
  QColor c = QColorDialog::getColor(toQColor(colour_), activeWindow(), title_);
  // getColor returns an invalid colour on cancel; leaving here keeps the previous colour.
  if (!c.isValid()) return cancelled();
  colour_ = toColourNumber(c);
  return true;
}

QString BrowseForFolder(Form* owner, const QString& prompt) {
  if (dialogsScripted()) {
    DialogScript::Shown s{DialogScript::Kind::Folder};
    s.text = prompt;
    s.title = owner ? owner->Name() : QString();
    DialogScript::Answer a;
    if (!DialogScript::instance().take(s, a) || a.cancel) return {};
    if (a.whileOpen) a.whileOpen();
    // Checked after whileOpen has run, so that action may create the folder. A path that is not an
    // existing directory gives "", the same as a cancel.
    return QFileInfo(a.text).isDir() ? QDir::cleanPath(a.text) : QString();
  }
  Dispatch d;
  QWidget* parent = owner ? owner->existingWindow() : activeWindow();
  QString dir = QFileDialog::getExistingDirectory(parent, prompt, QString(),
                                                  QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  return dir.isEmpty() ? QString() : QDir::cleanPath(dir);
}

}  // namespace platform::ui
