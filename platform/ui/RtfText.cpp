/*
 * Turns RTF bytes into runs of text that share one look. RtfReader goes through the data once:
 * braces save and restore an RtfState, a backslash leads through control() to word() and apply(),
 * and text characters end in put(), which drops them, feeds them to the font or colour table, or
 * adds them to a run. Fonts and colours are looked up as each character arrives, so the tables
 * have to come before the text that uses them. Data that does not begin as RTF becomes one plain
 * run.
 */
#include "platform/ui/RtfText.h"

#include "platform/core/TextCodec.h"
#include "platform/ui/Internal.h"

#include <QHash>

#include <algorithm>
#include <cctype>
#include <vector>

namespace platform::ui {

QString normaliseLineEnds(const QString& text) {
  QString t = text;
  // The pair goes first; replacing lone '\r' before it would turn each CR LF into two line ends.
  t.replace("\r\n", "\n");
  t.replace('\r', '\n');
  return t;
}

QString decodeTextFile(const QByteArray& data) { return platform::text::decode8Bit(data); }

namespace {

using platform::text::cp1252;

// Words that open a group whose content is not body text. The match is exact, including upper and
// lower case.
bool isDestination(const QByteArray& w) {
  static const char* const kSkip[] = {
      "stylesheet", "info", "pict", "object", "header", "footer", "headerl",
      "headerr", "headerf", "footerl", "footerr", "footerf", "themedata", "colorschememapping",
      "datastore", "latentstyles", "listtable", "listoverridetable", "rsidtbl", "generator",
      "xmlnstbl", "mmathPr", "fldinst", "filetbl", "revtbl", "pgdsctbl", "objdata", "nonshppict",
      "blipuid", "field-inst", "private", "xe", "tc", "bkmkstart", "bkmkend", "footnote", "annotation"};
  for (const char* k : kSkip)
    if (w == k) return true;
  return false;
}

enum class Dest { Text, FontTable, ColourTable };

// The part of the state that belongs to a group: copied at '{' and put back at '}', so bold set
// inside a group ends with it. What must outlive a group, such as the tables, is held in
// RtfReader.
struct RtfState {
  bool skip = false;
  int uc = 1;
  Dest dest = Dest::Text;
  RtfRun look;          // character and paragraph formatting (its text stays empty)
  int fontIndex = -1;   // \fN: in the body the font used, in the font table the entry read
  int colourIndex = 0;  // \cfN
};

class RtfReader {
public:
  explicit RtfReader(const QByteArray& d) : d_(d) {}
  std::vector<RtfRun> run() {
    std::vector<RtfState> stack;
    RtfState st;
    qsizetype i = 0, n = d_.size();
    while (i < n) {
      unsigned char c = static_cast<unsigned char>(d_[i]);
      if (c == '{') {
        stack.push_back(st);
        ++i;
      } else if (c == '}') {
        // A '}' without a matching '{' changes no formatting and reading goes on.
        if (!stack.empty()) {
          st = stack.back();
          stack.pop_back();
        }
        pendingSkip_ = 0;
        ++i;
      } else if (c == '\\') {
        i = control(i + 1, st);
      } else if (c == '\r' || c == '\n') {
        // Line breaks in the source only wrap the file; paragraphs come from \par and similar
        // words.
        ++i;
      } else {
        put(cp1252(c), st);
        ++i;
      }
    }
    return std::move(runs_);
  }

private:
  void put(QChar ch, const RtfState& st) {
    if (pendingSkip_ > 0) {
      --pendingSkip_;
      return;
    }
    if (st.skip) return;
    if (st.dest == Dest::FontTable) {
      if (ch == ';') {
        // A name ends at ';' and is stored under the latest \fN of the entry.
        if (st.fontIndex >= 0) fonts_[st.fontIndex] = fontName_.trimmed();
        fontName_.clear();
      } else if (ch.unicode() >= 0x20) {
        fontName_ += ch;
      }
      return;
    }
    if (st.dest == Dest::ColourTable) {
      if (ch == ';') {
        // An entry without components, usually the first, is stored as -1 for the default colour.
        // "\colortbl;\red255\green0\blue0;" gives -1 and 0xFF0000, so \cf1 is red.
        colours_.push_back(rgbSet_ ? rgb_ : -1);
        rgb_ = 0;
        rgbSet_ = false;
      }
      return;
    }
    if (ch.unicode() < 0x20 && ch != '\n' && ch != '\t') return;
    RtfRun look = st.look;
    look.font = fonts_.value(st.fontIndex >= 0 ? st.fontIndex : defaultFont_);
    // A number beyond the table also gives -1, so a damaged file falls back to the default colour.
    look.colour = st.colourIndex >= 0 && st.colourIndex < int(colours_.size()) ? colours_[size_t(st.colourIndex)] : -1;
    if (runs_.empty() || !runs_.back().sameLook(look)) runs_.push_back(look);
    runs_.back().text += ch;
  }
  // Sets one colour component of the colour table entry being read.
  void component(int shift, long long v) {
    // Clears the component's eight bits, then sets them; a value of 300 is held to 255 so that it
    // cannot spill into the next component.
    rgb_ = (rgb_ & ~(0xFF << shift)) | (int(std::clamp<long long>(v, 0, 255)) << shift);
    rgbSet_ = true;
  }
  qsizetype control(qsizetype i, RtfState& st) {
    qsizetype n = d_.size();
    if (i >= n) return i;
    char c = d_[i];
    if (std::isalpha(static_cast<unsigned char>(c))) return word(i, st);
    switch (c) {
      case '\'': {
        bool ok = false;
        QByteArray hex = d_.mid(i + 1, 2);
        // Two hex digits name one byte: \'e9 is 0xE9, an e with acute accent in code page 1252.
        // Bad digits give no character but are still stepped over, without passing the end of the
        // data.
        int v = hex.size() == 2 ? hex.toInt(&ok, 16) : 0;
        if (ok) put(cp1252(static_cast<unsigned char>(v)), st);
        return std::min(n, i + 3);
      }
      case '*':
        // \* marks a group that a reader may ignore, and this one ignores them all: skip holds
        // until the group closes.
        st.skip = true;
        return i + 1;
      case '~':
        put(QChar(0xA0), st);
        return i + 1;
      case '_':
        put(QChar('-'), st);
        return i + 1;
      case '\r':
      case '\n':
        put(QChar('\n'), st);
        return i + 1;
      case '\\':
      case '{':
      case '}':
        put(QChar(c), st);
        return i + 1;
      default:
        return i + 1;  // \- \: \| and unknown symbols carry no text
    }
  }
  // Reads the letters, an optional minus, the digits and one space, which ends the word and is not
  // text: "\fs24 A" gives "fs" with 24, and reading resumes at A.
  qsizetype word(qsizetype i, RtfState& st) {
    qsizetype n = d_.size(), start = i;
    while (i < n && i - start < 32 && std::isalpha(static_cast<unsigned char>(d_[i]))) ++i;
    QByteArray w = d_.mid(start, i - start);
    bool hasParam = false;
    long long param = 0;
    bool neg = false;
    if (i < n && d_[i] == '-') {
      neg = true;
      ++i;
    }
    qsizetype digits = 0;
    // Ten digits at most go into param, which keeps it well inside long long; the loop below steps
    // over the rest.
    while (i < n && std::isdigit(static_cast<unsigned char>(d_[i])) && digits < 10) {
      param = param * 10 + (d_[i] - '0');
      hasParam = true;
      ++i;
      ++digits;
    }
    while (i < n && std::isdigit(static_cast<unsigned char>(d_[i]))) ++i;  // absurdly long numbers
    if (neg) param = -param;
    if (i < n && d_[i] == ' ') ++i;
    return apply(w, hasParam, param, i, st);
  }
  qsizetype apply(const QByteArray& w, bool hasParam, long long param, qsizetype i, RtfState& st) {
    if (w == "par" || w == "line" || w == "sect" || w == "page") put(QChar('\n'), st);
    else if (w == "tab") put(QChar('\t'), st);
    else if (w == "emdash") put(QChar(0x2014), st);
    else if (w == "endash") put(QChar(0x2013), st);
    else if (w == "bullet") put(QChar(0x2022), st);
    else if (w == "lquote") put(QChar(0x2018), st);
    else if (w == "rquote") put(QChar(0x2019), st);
    else if (w == "ldblquote") put(QChar(0x201C), st);
    else if (w == "rdblquote") put(QChar(0x201D), st);
    else if (w == "uc" && hasParam) st.uc = int(std::clamp<long long>(param, 0, 8));
    else if (w == "u" && hasParam) {
      // Undoes the signed form: -3 becomes 65533, U+FFFD. A number out of range adds no character,
      // yet its fallback is still skipped.
      long long v = param < 0 ? param + 65536 : param;
      if (v > 0 && v < 0x10000) put(QChar(char16_t(v)), st);
      pendingSkip_ = st.uc;
    } else if (w == "bin" && hasParam) {
      // The bytes after \binN are raw and may contain braces or backslashes, so they are jumped
      // over, at most to the end of the data.
      return std::min(d_.size(), i + qsizetype(std::max(0LL, param)));
    } else if (w == "fonttbl") {
      st.dest = Dest::FontTable;
    } else if (w == "colortbl") {
      st.dest = Dest::ColourTable;
    } else if (isDestination(w)) {
      st.skip = true;
    } else {
      format(w, hasParam, param, st);
    }
    return i;
  }
  // Character and paragraph formatting words; a switch without a number or with one other than 0
  // is on.
  void format(const QByteArray& w, bool hasParam, long long param, RtfState& st) {
    const bool on = !hasParam || param != 0;
    RtfRun& f = st.look;
    if (w == "b") f.bold = on;
    else if (w == "i") f.italic = on;
    else if (w == "ul") f.underline = on;
    else if (w == "ulnone") f.underline = false;
    else if (w == "strike") f.strike = on;
    else if (w == "fs" && hasParam) f.halfPoints = int(std::clamp<long long>(param, 0, 3276));
    else if (w == "cf" && hasParam) st.colourIndex = int(std::clamp<long long>(param, 0, 1 << 16));
    else if (w == "f" && hasParam) st.fontIndex = int(std::clamp<long long>(param, 0, 1 << 16));
    else if (w == "deff" && hasParam) defaultFont_ = int(std::clamp<long long>(param, 0, 1 << 16));
    else if (w == "red") component(16, param);
    else if (w == "green") component(8, param);
    else if (w == "blue") component(0, param);
    else if (w == "plain") {
      // \plain resets character formatting; alignment belongs to the paragraph and is carried
      // over.
      const RtfRun::Align a = f.align;
      f = RtfRun();
      f.align = a;
      st.fontIndex = -1;
      st.colourIndex = 0;
    } else if (w == "pard" || w == "ql") f.align = RtfRun::Left;
    else if (w == "qr") f.align = RtfRun::Right;
    else if (w == "qc") f.align = RtfRun::Centre;
    else if (w == "qj") f.align = RtfRun::Justify;
  }
  // A reference, so the caller's data has to outlive the reader.
  const QByteArray& d_;
  std::vector<RtfRun> runs_;
  QHash<int, QString> fonts_;
  QString fontName_;
  std::vector<int> colours_;
  // With no \deff this stays -1, which finds no font and leaves the run's font name empty.
  int defaultFont_ = -1;
  int rgb_ = 0;
  bool rgbSet_ = false;
  int pendingSkip_ = 0;
};

}  // namespace

std::vector<RtfRun> rtfToRuns(const QByteArray& data) {
  // Trimming lets white space stand before the opening "{\rtf".
  QByteArray head = data.left(16).trimmed();
  if (!head.startsWith("{\\rtf")) {
    RtfRun plain;
    plain.text = normaliseLineEnds(decodeTextFile(data));
    return {plain};
  }
  std::vector<RtfRun> runs = RtfReader(data).run();
  // Paragraph ends at the very end show nothing.
  while (!runs.empty()) {
    QString& t = runs.back().text;
    while (t.endsWith('\n')) t.chop(1);
    if (!t.isEmpty()) break;
    // The run held nothing but line ends, so the one before it is trimmed next.
    runs.pop_back();
  }
  return runs;
}

QString rtfToPlainText(const QByteArray& data) {
  QString text;
  for (const RtfRun& r : rtfToRuns(data)) text += r.text;
  return text;
}

}  // namespace platform::ui
