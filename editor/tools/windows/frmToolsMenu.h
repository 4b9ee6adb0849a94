#pragma once
// The editor's tools menu: a form that is never shown and only holds the menu mnuTools, which the
// main window pops up at the mouse. Its entries start the other programs of the suite from the
// program folder, open tool windows of the editor, and convert the speed of the loaded document.
#include "shared/effects/EffectHost.h"
#include "editor/tools/windows/ToolsHost.h"
#include "platform/ui/Ui.h"

namespace quorvel {

using namespace platform::ui;

class frmToolsMenuForm : public Form {
public:
  frmToolsMenuForm();

  // The main window hands itself in once, before the menu is first popped up.
  void Attach(editor::EffectHost& host, ToolsHost& tools) {
    host_ = &host;
    tools_ = &tools;
  }

  Menu mnuTools{this, "mnuTools"};
  Menu mnuConversion{mnuTools, "mnuConversion"};
  Menu mnuKalveth{mnuConversion, "mnuKalveth"};
  Menu mnuTessomar{mnuConversion, "mnuTessomar"};
  Menu mnuConverter{mnuConversion, "mnuConverter"};
  Menu mnuCDTools{mnuTools, "mnuCDTools"};
  Menu mnuDiscBurner{mnuCDTools, "mnuDiscBurner"};
  Menu mnuRipper{mnuCDTools, "mnuRipper"};
  Menu mnuDiscArt{mnuCDTools, "mnuDiscArt"};
  Menu mnuLabelMaker{mnuDiscArt, "mnuLabelMaker"};
  Menu mnuCoverMaker{mnuDiscArt, "mnuCoverMaker"};
  Menu mnuChoppers{mnuTools, "mnuChoppers"};
  Menu mnuAlbumMaker{mnuChoppers, "mnuAlbumMaker"};
  Menu mnuFileChopper{mnuChoppers, "mnuFileChopper"};
  Menu mnuSampleLoop{mnuChoppers, "mnuSampleLoop"};
  Menu mnuTagging{mnuTools, "mnuTagging"};
  Menu mnuTrellic{mnuTagging, "mnuTrellic"};
  Menu mnuZentova{mnuTagging, "mnuZentova"};
  Menu mnuPlayers{mnuTools, "mnuPlayers"};
  Menu mnuFestoran{mnuPlayers, "mnuFestoran"};
  Menu mnuOrsinade{mnuPlayers, "mnuOrsinade"};
  Menu mnuUlbrane{mnuPlayers, "mnuUlbrane"};
  Menu mnuPlenvic{mnuPlayers, "mnuPlenvic"};
  Menu mnuRecorders{mnuTools, "mnuRecorders"};
  Menu mnuPrundle{mnuRecorders, "mnuPrundle"};
  Menu mnuSorvanne{mnuRecorders, "mnuSorvanne"};
  Menu mnuHaldrune{mnuRecorders, "mnuHaldrune"};
  Menu mnuTimedRecording{mnuRecorders, "mnuTimedRecording"};
  Menu mnuWembrick{mnuRecorders, "mnuWembrick"};
  Menu mnuVinyl{mnuTools, "mnuVinyl"};
  Menu mnuCrackle{mnuVinyl, "mnuCrackle"};
  Menu mnuNormalize{mnuVinyl, "mnuNormalize"};
  Menu mnuBigClicks{mnuVinyl, "mnuBigClicks"};
  Menu mnuClickRemoval{mnuBigClicks, "mnuClickRemoval"};
  Menu mnuSpeedDecode{mnuVinyl, "mnuSpeedDecode"};
  Menu mnuHalfSpeed{mnuSpeedDecode, "mnuHalfSpeed"};
  Menu mnu78Convert{mnuSpeedDecode, "mnu78Convert"};
  Menu mnuDoubleSpeed{mnuSpeedDecode, "mnuDoubleSpeed"};
  Menu mnuMorquel{mnuTools, "mnuMorquel"};

  // Handlers of the entries that do more than start a program.
  void mnuAlbumMaker_Click();
  void mnuClickRemoval_Click();
  void mnuNormalize_Click();
  void mnuHalfSpeed_Click();
  void mnu78Convert_Click();
  void mnuDoubleSpeed_Click();

protected:
  void Design() override;

private:
  void startOn(Menu& item, const QString& exeName);
  void showOn(Menu& item, ToolWindow which);
  void showTool(ToolWindow which);
  void speedConvert(double percent);
  editor::EffectHost* host_ = nullptr;
  ToolsHost* tools_ = nullptr;
};

inline DefaultForm<frmToolsMenuForm> frmToolsMenu;

}  // namespace quorvel
