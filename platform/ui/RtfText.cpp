#include "platform/ui/RtfText.h"

#include "platform/core/TextCodec.h"
#include "platform/ui/Internal.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace platform::ui {

QString normaliseLineEnds(const QString& text) {
  QString t = text;
  t.replace("\r\n", "\n");
  t.replace('\r', '\n');
  return t;
}

QString decodeTextFile(const QByteArray& data) { return platform::text::decode8Bit(data); }

namespace {

using platform::text::cp1252;

bool isDestination(const QByteArray& w) {
  static const char* const kSkip[] = {
      "fonttbl", "colortbl", "stylesheet", "info", "pict", "object", "header", "footer", "headerl",
      "headerr", "headerf", "footerl", "footerr", "footerf", "themedata", "colorschememapping",
      "datastore", "latentstyles", "listtable", "listoverridetable", "rsidtbl", "generator",
      "xmlnstbl", "mmathPr", "fldinst", "filetbl", "revtbl", "pgdsctbl", "objdata", "nonshppict",
      "blipuid", "field-inst", "private", "xe", "tc", "bkmkstart", "bkmkend", "footnote", "annotation"};
  for (const char* k : kSkip)
    if (w == k) return true;
  return false;
}

struct RtfState {
  bool skip = false;
  int uc = 1;
};

class RtfReader {
public:
  explicit RtfReader(const QByteArray& d) : d_(d) {}
  QString run() {
    std::vector<RtfState> stack;
    RtfState st;
    qsizetype i = 0, n = d_.size();
    while (i < n) {
      unsigned char c = static_cast<unsigned char>(d_[i]);
      if (c == '{') {
        stack.push_back(st);
        ++i;
      } else if (c == '}') {
        if (!stack.empty()) {
          st = stack.back();
          stack.pop_back();
        }
        pendingSkip_ = 0;
        ++i;
      } else if (c == '\\') {
        i = control(i + 1, st);
      } else if (c == '\r' || c == '\n') {
        ++i;
      } else {
        put(cp1252(c), st);
        ++i;
      }
    }
    return out_;
  }

private:
  void put(QChar ch, const RtfState& st) {
    if (pendingSkip_ > 0) {
      --pendingSkip_;
      return;
    }
    if (st.skip) return;
    if (ch.unicode() < 0x20 && ch != '\n' && ch != '\t') return;
    out_ += ch;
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
        int v = hex.size() == 2 ? hex.toInt(&ok, 16) : 0;
        if (ok) put(cp1252(static_cast<unsigned char>(v)), st);
        return std::min(n, i + 3);
      }
      case '*':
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
      long long v = param < 0 ? param + 65536 : param;
      if (v > 0 && v < 0x10000) put(QChar(char16_t(v)), st);
      pendingSkip_ = st.uc;
    } else if (w == "bin" && hasParam) {
      return std::min(d_.size(), i + qsizetype(std::max(0LL, param)));
    } else if (isDestination(w)) {
      st.skip = true;
    }
    return i;
  }
  const QByteArray& d_;
  QString out_;
  int pendingSkip_ = 0;
};

}  // namespace

QString rtfToPlainText(const QByteArray& data) {
  QByteArray head = data.left(16).trimmed();
  if (!head.startsWith("{\\rtf")) return normaliseLineEnds(decodeTextFile(data));
  QString text = RtfReader(data).run();
  while (text.endsWith('\n')) text.chop(1);
  return text;
}

}  // namespace platform::ui
