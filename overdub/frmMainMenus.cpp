// frmMain: the hidden pop-up menus, their entries, and what the column buttons and the menu
// entries run; the editors' events; the Mixer buttons.
#include "overdub/DeckEffects.h"
#include "overdub/frmContolPanel.h"
#include "overdub/frmMain.h"

#include "components/editor/BuiltInEffects.h"
#include "shared/Guarded.h"

namespace overdub {

namespace {

// Gives the pop-up menus their captions and connects buttons, menu entries and editor events to
// the code that serves them. designMenus passes Entry lists to captions and then hides the menus,
// which stay reachable through PopupMenu. wireMenus handles what both decks have in common in one
// loop and the remaining entries one by one after it. It dereferences both decks, so they must
// have been created before it runs.
struct Entry {
  Menu* menu;
  const char* caption;
};

// The list holds pointers to the form's own Menu members and is used only during the call, so
// nothing here owns a menu.
void captions(std::initializer_list<Entry> entries) {
  for (const Entry& e : entries) e.menu->setCaption(QString::fromUtf8(e.caption));
}

}  // namespace

void frmMainForm::designMenus() {
  // Only texts are set here; which menu an entry belongs to was fixed by its parent argument in
  // the class declaration.
  captions({{&mnuFile, "File"}, {&mnuOpen, "Open"}, {&mnuNew, "New"}, {&mnuSave, "Save"}, {&mnuSaveAs, "Save As"},
            {&mnuSaveSelectedAs, "Save Selected As"}, {&mnuConvert_sampleRate, "Convert Sample Rate"},
            {&mnuExit, "Exit"}});
  // A caption of "-" makes the entry a separator line.
  captions({{&mnuEdit, "Edit"}, {&mnuCopy, "Copy"}, {&mnuCut, "Cut"}, {&mnuDeleteSelected, "Delete Selected"},
            {&mnuPaste, "Paste"}, {&mnuPasteFromFile, "Paste from File"}, {&mnuSelectAll, "Select All"},
            {&mnuSep1, "-"}, {&mnuMix, "Mix"}, {&mnuMixFromFile, "Mix from File"}, {&mnuSep2, "-"}});
  // The digit in these names is not a deck number: mnuAmplify2 and mnuFade2 are deck 1's "-"
  // entries, mnuAmplify1 and mnuFade1 its "+" entries. Deck 2's counterparts are captioned further
  // down.
  captions({{&mnuEffects, "Effects"}, {&mnuAmplify2, "Amplify -"}, {&mnuAmplify1, "Amplify +"},
            {&mnuChorus, "Chorus"}, {&mnuEcho, "Echo"}, {&mnuDelSilence, "Delete Silence"},
            {&mnuFade2, "Fade - (loud to soft)"}, {&mnuFade1, "Fade + (soft to loud)"},
            {&mnuFadeFunction, "Fade + and - / automatic"}, {&mnuFlanger, "Flanger"},
            {&mnuInsSilence, "Insert Silence"}, {&mnuSilenceSet, "Set value of 2 sec"},
            {&silence_selected, "Within selected "}, {&noralize, "Normalize"}, {&mnuReverb, "Reverb"},
            {&reverse, "Reverse"}, {&mnuTimeShift, "Time Shift"}, {&mnuVibrato, "Vibrato"},
            {&mnuVocalRemover, "Vocal Reducer"}});
  captions({{&mnuFile2, "File"}, {&mnuOpen2, "Open"}, {&mnuNew2, "New"}, {&mnuSave2, "Save"},
            {&mnuSaveAs2, "Save As"}, {&mnuSaveSelected2, "Save Selected As"}});
  captions({{&mnuEdit2, "Edit"}, {&mnuCopy2, "Copy"}, {&mnuCut2, "Cut"}, {&mnuDelete2, "Delete Selected"},
            {&mnuPaste2, "Paste"}, {&mnuPasteFile2, "Paste from file"}, {&mnuSelectAll2, "Select All"},
            {&mnuSep3, "-"}, {&mnuMix2, "Mix"}, {&mnuMixeFile2, "Mix from File"}, {&mnuSep4, "-"}});
  // Deck 2 has a shorter effects menu: amplify, fades, insert silence and normalize. The other
  // effects are offered for deck 1 only.
  captions({{&mnuEffects2, "Effects"}, {&mnuAmplify2_2, "Amplify -"}, {&mnuAmplify1_2, "Amplify +"},
            {&mnuFade_minus2, "Fade - (loud to soft)"}, {&mnuFade_plus2, "Fade + (soft to loud)"},
            {&mnuInsSilence2, "Insert Silence"}, {&mnutwo_secs2, "Set value of 2 sec"},
            {&mnuDel_sil_within2, "Within Selected"}, {&noralize2, "Normalize"}});
  captions({{&mnuTxtFile, "TextFile"}, {&mnuLoadLryicsFile, "Load Lyrics File"},
            {&mnuLryicsSaveAs, "Save As - Lyrics File"}});
  // The "&" marks the following letter, g, as the access key and is not part of the visible text.
  captions({{&mnuCofig, "Confi&g"}, {&mnuRecordSource, "Configure Record Source"},
            {&mnuWinsControl, "Sound Control - Set Record or Playback Source"}, {&mnuThemeColor, "Set theme color"}});
  // These five are hidden one by one inside their pop-ups. wireMenus gives them no Click handler,
  // so showing one again also means wiring it.
  for (Menu* m : {&mnuConvert_sampleRate, &mnuExit, &mnuDelSilence, &mnuRecordSource, &mnuThemeColor})
    m->setVisible(false);
  // No menu bar: every menu is a pop-up.
  for (Menu* m : {&mnuFile, &mnuEdit, &mnuEffects, &mnuFile2, &mnuEdit2, &mnuEffects2, &mnuTxtFile, &mnuCofig})
    m->setVisible(false);
}

// Meant to run once per form. A second run would merely replace the Click handlers, but it would
// add a second set of editor connections, and each event would then be handled twice.
void frmMainForm::wireMenus() {
  for (Deck* d : {deck1_.get(), deck2_.get()}) {
    // Both sides of each choice below are members of the same type, so the expression names the
    // member itself and the assignment reaches it. With d->number 2, for example, Button4 gets the
    // handler that pops up mnuFile2. The lambdas copy the flag and the deck pointer because both
    // loop variables are gone by the time of a click.
    const bool one = d->number == 1;
    (one ? BtnEnh3 : Button4).Click = [this, one] { PopupMenu(one ? mnuFile : mnuFile2); };
    (one ? BtnEnh2 : Button5).Click = [this, one] { PopupMenu(one ? mnuEdit : mnuEdit2); };
    (one ? BtnEnh6 : Button6).Click = [this, one] { PopupMenu(one ? mnuEffects : mnuEffects2); };
    (one ? BtnEnh9 : Button8).Click = [d] { d->editor().ZoomIn(); };
    (one ? BtnEnh10 : Button9).Click = [d] { guarded([&] { d->editor().ZoomFull(); }); };
    (one ? BtnEnh12 : Button10).Click = [this, d] { undoDeck(*d, false); };
    (one ? BtnEnh13 : Button11).Click = [this, d] { undoDeck(*d, true); };
    (one ? Button7 : Button34).Click = [this] { mixerClick(); };
    (one ? mnuOpen : mnuOpen2).Click = [this, d] { openDeck(*d); };
    (one ? mnuNew : mnuNew2).Click = [this, d] { newDeck(*d); };
    (one ? mnuSave : mnuSave2).Click = [this, d] { saveDeck(*d); };
    (one ? mnuSaveAs : mnuSaveAs2).Click = [this, d] { saveAsDeck(*d); };
    (one ? mnuSaveSelectedAs : mnuSaveSelected2).Click = [this, d] { saveSelectedAsDeck(*d); };
    (one ? mnuCopy : mnuCopy2).Click = [d] { d->editor().Copy(); };
    (one ? mnuCut : mnuCut2).Click = [d] { d->editor().Cut(); };
    (one ? mnuDeleteSelected : mnuDelete2).Click = [d] { d->editor().DeleteSelect(); };
    (one ? mnuPaste : mnuPaste2).Click = [d] { d->editor().Paste(); };
    (one ? mnuPasteFromFile : mnuPasteFile2).Click = [this, d] { pasteFromFile(*d); };
    (one ? mnuSelectAll : mnuSelectAll2).Click = [d] { builtin::selectAll(d->editor().Position()); };
    (one ? mnuMix : mnuMix2).Click = [this, d] { mixClipboard(*d); };
    (one ? mnuMixFromFile : mnuMixeFile2).Click = [this, d] { mixFromFile(*d); };
    (one ? mnuFade2 : mnuFade_minus2).Click = [this, d] { fadeDeck(*d, false); };
    (one ? mnuFade1 : mnuFade_plus2).Click = [this, d] { fadeDeck(*d, true); };
    (one ? mnuSilenceSet : mnutwo_secs2).Click = [this, d] { insertSilence(*d); };
    (one ? silence_selected : mnuDel_sil_within2).Click = [this, d] { silenceWithin(*d); };
    // Progress carries no deck, since both editors feed the same bar and mouse pointer.
    QObject::connect(&d->editor(), &::AudioEditor2::Progress, [this](int p) { editorProgress(p); });
    // Here the deck is captured, because selectionChanged treats the two decks differently.
    QObject::connect(&d->editor(), &::AudioEditor2::SelectionChanged, [this, d] { selectionChanged(*d); });
    QObject::connect(&d->editor(), &::AudioEditor2::Stopped, [this, d] { deckStoppedByItself(*d); });
  }
  // From here on each entry has a fixed target, so the deck is written into the handler instead of
  // coming from the loop.
  mnuFadeFunction.Click = [this] { builtin::autoFade(deck(1).editor()); };
  // The first argument is the deck, the second selects the effect: 1 is Amplify -, 2 Amplify +, 4
  // Normalize and 30 Time Shift. Deck 2's entries pass the same effect numbers with 2 in front, so
  // a new effect number has to be used alike for both decks.
  mnuAmplify2.Click = [] { showDeckOneSlider(1, 1); };
  mnuAmplify1.Click = [] { showDeckOneSlider(1, 2); };
  noralize.Click = [] { showDeckOneSlider(1, 4); };
  mnuTimeShift.Click = [] { showDeckOneSlider(1, 30); };
  mnuAmplify2_2.Click = [] { showDeckOneSlider(2, 1); };
  mnuAmplify1_2.Click = [] { showDeckOneSlider(2, 2); };
  noralize2.Click = [] { showDeckOneSlider(2, 4); };
  mnuChorus.Click = [] { showDeckChorus(); };
  mnuEcho.Click = [] { showDeckEcho(); };
  mnuFlanger.Click = [] { showDeckFlanger(); };
  mnuReverb.Click = [] { showDeckReverb(); };
  mnuVibrato.Click = [] { showDeckVibrato(); };
  // Reverse is offered for deck 1 only, although reverseDeck itself accepts either deck.
  reverse.Click = [this] { reverseDeck(deck(1)); };
  mnuVocalRemover.Click = [this] { mnuVocal_Reducer_Click(); };
  Button1.Click = [this] { PopupMenu(mnuTxtFile); };
  mnuLoadLryicsFile.Click = [this] { mnuLoadLryicsFile_Click(); };
  mnuLryicsSaveAs.Click = [this] { mnuLryicsSaveAs_Click(); };
  BtnEnh4.Click = [this] { PopupMenu(mnuCofig); };
  mnuWinsControl.Click = [this] { mnuWinsControl_Click(); };
  Button35.Click = [this] { Button35_Click(); };
  Button36.Click = [this] { Button36_Click(); };
  Button41.Click = [this] { Button41_Click(); };
}

// Both decks stop; an empty deck cannot be a source; the panel shows modeless.
void frmMainForm::mixerClick() {
  // The same routine as the stop-both button, run before the panel appears.
  Button33_Click();
  // The numbers cross over: Check4 belongs to deck 1 and Check1 to deck 2. A deck counts as empty
  // when its editor holds no samples.
  if (deck(1).editor().Position().TotalSamples() == 0) frmContolPanel->Check4.setEnabled(false);
  if (deck(2).editor().Position().TotalSamples() == 0) frmContolPanel->Check1.setEnabled(false);
  frmContolPanel->Show();
}

}  // namespace overdub
