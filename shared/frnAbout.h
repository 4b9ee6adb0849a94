#pragma once
// The suite's about box: product line, the maker's name, slogan and web address over a picture.
// A click on the picture, the maker's name or the address opens the maker's web site and closes
// the box. It also carries the commands that about boxes with more buttons bind (system
// information, task manager, close).
#include "platform/ui/Ui.h"

#include <QString>
#include <cstdint>

// The texts and addresses the box shows, in one place. Defaults are neutral placeholders; each can
// be overridden by a string value under SOFTWARE\AudioSuite\About in the settings store
// ("Maker", "Slogan", "MakerAddress", "ProductAddress", "Picture").
struct AboutTexts {
  QString product = "Quorvel PRO v2018.1";
  QString maker = "Nolvaric";
  QString slogan = "Audio tools for the desktop";
  QString makerAddress = "https://www.example.com/";
  QString productAddress = "https://www.example.com/quorvel/";
  QString picture;  // image file; empty = the built-in banner
  // The fourth line (productAddress) inside a taller box; without it that label stays hidden.
  bool fourthLine = false;

  // Defaults with the settings applied; product is the program's own line.
  static AboutTexts load(const QString& product = "Quorvel PRO v2018.1");
};

class frnAboutForm : public platform::ui::Form {
public:
  frnAboutForm();

  // Texts to show from the next load on (a program sets its own product line before Show).
  void setTexts(const AboutTexts& texts) { texts_ = texts; }
  const AboutTexts& texts() const { return texts_; }

  platform::ui::Image Image1{this, "Image1"};
  platform::ui::Label Label5{this, "Label5"};
  platform::ui::Label Label1{this, "Label1"};
  platform::ui::Label Label2{this, "Label2"};
  platform::ui::Label Label3{this, "Label3"};
  platform::ui::Label Label4{this, "Label4"};

  // Starts the system-information tool, or says that it cannot.
  void StartSysInfo();
  // Reads a value of the settings store (KeyRoot is ignored: the store has one hive). True when
  // read; a string comes back as is, a number as "&h" and its bytes in hex, last byte first.
  bool GetKeyValue(int32_t KeyRoot, const QString& KeyName, const QString& SubKeyRef, QString& KeyVal);
  void ShowSysInfoAndClose();
  void CloseAbout();
  // Starts the task manager (the program folder's "taskmgr", else the desktop's system monitor)
  // and closes the box; a failure leaves it open, silently.
  void RunTaskManager();

protected:
  void Design() override;

private:
  void OpenWebSite();
  AboutTexts texts_;
};

inline platform::ui::DefaultForm<frnAboutForm> frnAbout;

// The message shown when no system-information tool can be started.
inline const QString kSysInfoUnavailable = "System Information Is Unavailable At This Time";
