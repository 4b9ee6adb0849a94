#pragma once
// Rich-text box: shows text; LoadFile reads plain text or RTF (through our own reader, which never
// fails on bad input) and shows RTF with its bold, italic, underline, strike-through, sizes, colours,
// fonts and paragraph alignment; SaveFile writes text.
#include "platform/ui/Control.h"
#include "platform/ui/RtfText.h"

namespace platform::ui {

enum RichTextFileType : int { rtfRTF = 0, rtfText = 1 };

class RichTextBox : public Control {
public:
  using Control::Control;
  QString Text();
  void setText(const QString& text);
  // Raises error 75 "Path/File access error" when the file cannot be read.
  void LoadFile(const QString& path, int fileType = rtfRTF);
  // Writes the text with CR LF line ends; error 75 when the file cannot be written.
  void SaveFile(const QString& path, int fileType = rtfText);
  bool Locked();
  void setLocked(bool on);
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
};

}  // namespace platform::ui
