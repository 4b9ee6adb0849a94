#pragma once
// What the album maker and sample-and-loop need of the main window beyond EffectHost: writing
// its caption and its document path box. The main window implements it.
#include <QString>

namespace quorvel {

class JoinerHost {
public:
  virtual ~JoinerHost() = default;
  // The main window's caption (title bar).
  virtual void setMainCaption(const QString& caption) = 0;
  // The main window's hidden path box txtFile_Name; "" = the document has no file.
  virtual void setTxtFile_Name(const QString& path) = 0;
};

}  // namespace quorvel
