// The item, graphic, animation, effect, picture, colour, background, sound, music and code
// dialogs through the command panel: new-command values, enabling, the parallel flag of the
// pausing ones, the colour swatch, the code check.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "CommandDialogFixture.h"
#include "TestSupport.h"
#include "editor/behaviour/ScreenCommandDialogs.h"
#include "editor/behaviour/SoundCodeDialogs.h"
#include "editor/framework/InputBox.h"
#include "editor/framework/RecordFiles.h"
#include "editor/framework/StringInputDialog.h"
#include "editor/model/VarNames.h"
#include "editor/stage/StageDocument.h"
#include "foundation/DialogSeam.h"
#include "model/Command.h"
#include "model/Database.h"
#include "model/PaletteFiles.h"
#include "model/Stage.h"
#include "resources/CommandDialogIds.h"
#include "resources/SharedDialogIds.h"

namespace cmdtest {
namespace {

// These tests open command dialogs on a command, work their controls from a callback while the
// dialog is up, and check the command after it closes. Run takes an existing command and RunNew a
// fresh one; the tests expect 1 after OK and 0 after Cancel or closing. The dialogs draw their
// choices from global lists, so SetUp fills those with a few entries and TearDown empties them
// again. What a control shows has to be captured inside the callback, because the window is gone
// once Run returns.
class ActDialogs : public CommandDialogs {
 protected:
  void SetUp() override {
    CommandDialogs::SetUp();
    g_Database.m_vAnimeSet.assign(2, cEdAnimeSet());
    g_Database.m_vAnimeSet[0].m_strName = "基本";
    g_Database.m_vEffect.assign(2, cEdEffect());
    g_Database.m_vCharaEffect.assign(2, cEdCharaEffect());
    g_Database.m_vScrEffect.assign(2, cEdScrEffect());
    g_Database.m_vPicture.assign(2, cEdPicture());
    g_Database.m_vBgm.assign(2, cEdBgm());
    // Entry 0 is not a valid choice, so three entries make 2 the highest number the graphic dialog
    // accepts.
    g_Database.m_vCharaExcBmp.assign(3, cEdCharaExcBmp());
    // The two palettes differ in size on purpose: four common items give three choices and three
    // stage items give two, so a combo filled from the wrong palette shows up in the count.
    g_CommonPalette.m_vItem.assign(4, cEdItem());
    g_Stage.m_vPaletteItem.assign(3, cEdItem());
  }
  void TearDown() override {
    g_Database.m_vAnimeSet.clear();
    g_Database.m_vEffect.clear();
    g_Database.m_vCharaEffect.clear();
    g_Database.m_vScrEffect.clear();
    g_Database.m_vPicture.clear();
    g_Database.m_vBgm.clear();
    g_Database.m_vCharaExcBmp.clear();
    g_CommonPalette.m_vItem.clear();
    g_Stage.m_vPaletteItem.clear();
    // One test sets this mode to 2, and it outlives the dialog, so it goes back to 0 for the tests
    // that follow.
    g_StageDocument.m_nDataWindowMode = 0;
    CommandDialogs::TearDown();
  }
  // Replaces the whole parameter list of an existing command, so the caller gives every parameter
  // in order.
  static cEdCommand Stored(int kind, std::vector<int32_t> params) {
    cEdCommand command = Existing(kind);
    command.m_vnParam = std::move(params);
    return command;
  }
};

using Params = std::vector<int32_t>;

// A new command of each kind, OK at once: its parameters (time 0, parallel 1, the picture and
// the effect parallel from "一時停止"). Every bound control has its window.
TEST_F(ActDialogs, NewCommandValuesAndTemplates) {
  // The `inside` function of a row runs while its dialog is open; nullptr means there is nothing
  // extra to look at.
  const struct {
    int kind;
    const char* shot;
    Params params;
    int parallel;
    std::function<void()> inside;
  } rows[] = {
      {kMoveGetItem, "get_item.bmp", {0, 1}, 1, nullptr},
      {kMoveGraphic, "graphic.bmp", {1, 1, 0}, 1, nullptr},
      {kMoveAnimeSet, "anime_set.bmp", {0}, 1,
       []() { EXPECT_EQ("001 基本", ItemText(Dlg(), IDC_ANIMESET_SET)); }},
      {kMoveAnime, "anime.bmp", {1}, 1, []() { EXPECT_EQ("001 歩く", ItemText(Dlg(), IDC_ANIME_ANIME)); }},
      {kMoveEffect, "effect.bmp", {1, 0, 0, 0, 0, 0, 100, 0}, 1, nullptr},
      {kMoveCharaEffect, "chara_effect.bmp", {1, 0, 0}, 1, nullptr},
      {kMoveScrEffect, "scr_effect.bmp", {1, 0, 0}, 1, nullptr},
      {kMovePicture, "picture.bmp", {1, 0, 0, 0, 0, 0, 1, 100, 0, 10, 1, 0, 0, 0}, 0, nullptr},
      {kMoveScreenColor, "screen_color.bmp", {0, 0, 0, 0, 0, 0, 0, 1}, 1,
       []() {
         EXPECT_EQ("1", ItemText(Dlg(), IDC_COLOR_FLASH_COUNT));
         auto* dialog = static_cast<cCmdScreenColorDialog*>(g_pCommandDialog);
         // The swatch is drawn explicitly before its pixel is read. Red, green and blue are all 0
         // in a new command, so the pixel is black once the mask has dropped the top byte.
         dialog->DrawSwatch();
         EXPECT_EQ(0u, reinterpret_cast<const uint32_t*>(dialog->m_Swatch.m_Ctrl.m_Bitmap.Row(5))[5] & 0xFFFFFF);
       }},
      {kMoveBackground, "back.bmp", {1, 0}, 1, nullptr},
      {kMoveSound, "sound.bmp", {1}, 1, nullptr},
      {kMoveBgm, "bgm.bmp", {1, 0}, 1, nullptr},
      {kMoveCode, "code.bmp", {}, 1, nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.shot);
    cEdCommand command;
    // A time other than 0 makes the reset visible: the other kinds end with 0, while the code
    // command keeps the 7.
    command.m_sTime = 7;
    std::vector<int> missing;
    EXPECT_EQ(1, RunNew(command, row.kind, [&]() {
                // The ids are collected while the controls exist and judged after the dialog has
                // closed.
                missing = MissingIds();
                if (row.inside) row.inside();
                SaveShot(Dlg(), row.shot);
                Click(IDC_CMD_OK);
              }));
    EXPECT_TRUE(missing.empty()) << "first missing id " << (missing.empty() ? 0 : missing[0]);
    EXPECT_EQ(row.params, command.m_vnParam);
    EXPECT_EQ(row.kind == kMoveCode ? 7 : 0, command.m_sTime);
    if (row.kind != kMoveCode) {
      EXPECT_EQ(row.parallel, command.m_cParallel);
    }
  }
}

TEST_F(ActDialogs, ItemGraphicAndEffectRules) {
  // Item acquisition: the stage source refills the items; a common entry offers one source.
  cEdCommand item = Stored(kMoveGetItem, {0, 2});
  int common = 0, stage = 0, sources = 0;
  EXPECT_EQ(1, Run(item, 0, [&]() {
              sources = ComboCount(IDC_GETITEM_SOURCE);
              common = ComboCount(IDC_GETITEM_ITEM);
              // Changing the source refills the item combo at once, so both counts come from the
              // same dialog. Item 2 is the last one the stage palette offers, which is why the
              // result is {1, 2} and not a lower item.
              Select(IDC_GETITEM_SOURCE, 1);
              stage = ComboCount(IDC_GETITEM_ITEM);
              Click(IDC_CMD_OK);
            }));
  EXPECT_EQ(2, sources);
  EXPECT_EQ(3, common);
  EXPECT_EQ(2, stage);
  EXPECT_EQ((Params{1, 2}), item.m_vnParam) << "the item kept within the stage list";
  g_StageDocument.m_nDataWindowMode = 2;
  EXPECT_EQ(0, Run(item, 0, [&]() {
              sources = ComboCount(IDC_GETITEM_SOURCE);
              Click(IDC_CMD_CANCEL);
            }));
  EXPECT_EQ(1, sources);
  g_StageDocument.m_nDataWindowMode = 0;

  // Graphic change: "専用bmp" with three dedicated entries allows 1..2 and -239..239;
  // "ブロック" disables the offset and limits the number to 119.
  cEdCommand graphic = Stored(kMoveGraphic, {1, 1, 0});
  struct {
    int excNumber = 0, excShift = 0, blockNumber = 0;
    bool excPick = true, blockShift = true;
  } seen;
  EXPECT_EQ(1, Run(graphic, 0, [&]() {
              Select(IDC_GRAPHIC_KIND, 4);
              // The typed 5 is corrected to 2 straight away, and the -300 below to -239, so both
              // limits can be read back before OK.
              Type(IDC_GRAPHIC_NUMBER, "5");
              seen.excNumber = ShownInt(IDC_GRAPHIC_NUMBER);
              Type(IDC_GRAPHIC_SHIFT, "-300");
              seen.excShift = ShownInt(IDC_GRAPHIC_SHIFT);
              seen.excPick = Enabled(IDC_GRAPHIC_PICK);
              // Back on kind 0 the limits change again: 200 becomes 119, and the offset is greyed
              // without losing its value.
              Select(IDC_GRAPHIC_KIND, 0);
              Type(IDC_GRAPHIC_NUMBER, "200");
              seen.blockNumber = ShownInt(IDC_GRAPHIC_NUMBER);
              seen.blockShift = Enabled(IDC_GRAPHIC_SHIFT);
              Click(IDC_CMD_OK);
            }));
  EXPECT_EQ(2, seen.excNumber);
  EXPECT_EQ(-239, seen.excShift);
  EXPECT_FALSE(seen.excPick);
  EXPECT_EQ(119, seen.blockNumber);
  EXPECT_FALSE(seen.blockShift);
  // The greyed offset is still stored: -239 was entered under the earlier kind and comes through
  // OK unchanged.
  EXPECT_EQ((Params{0, 119, -239}), graphic.m_vnParam);

  // Effect: "エフェクトの消去" greys every other control; the coordinates only for positions 3, 4.
  cEdCommand effect = Stored(kMoveEffect, {1, 2, 0, 0, 0, 0, 100, 1});
  bool heroNoXY = false, stageXY = false, eraseOff = false;
  EXPECT_EQ(1, Run(effect, 0, [&]() {
              heroNoXY = !Enabled(IDC_EFFECT_X) && !Enabled(IDC_EFFECT_Y);
              Select(IDC_EFFECT_PLACE, 4);
              stageXY = Enabled(IDC_EFFECT_X) && Enabled(IDC_EFFECT_Y);
              Select(IDC_EFFECT_EFFECT, 0);
              // Starts true and is combined with each control in turn, so a single one left
              // enabled makes it false.
              eraseOff = true;
              for (int id : {IDC_EFFECT_PLACE, IDC_EFFECT_X, IDC_EFFECT_Y, IDC_EFFECT_SHIFT_X, IDC_EFFECT_SHIFT_Y,
                             IDC_EFFECT_SCALE, IDC_EFFECT_PAUSE})
                eraseOff = eraseOff && !Enabled(id);
              Click(IDC_CMD_OK);
            }));
  EXPECT_TRUE(heroNoXY);
  EXPECT_TRUE(stageXY);
  EXPECT_TRUE(eraseOff);
  // The last stored parameter, 1, opened the dialog with the pause box checked. Choosing the erase
  // entry greys that box but does not clear it, so OK still writes a command that is not parallel.
  EXPECT_EQ(0, effect.m_cParallel) << "一時停止 was checked";
}

TEST_F(ActDialogs, PicturePauseAndScreenColour) {
  // Until the advance key: pauses (parameter 10 = 1, not parallel); timed without pause: parallel.
  cEdCommand keyed;
  EXPECT_EQ(1, RunNew(keyed, kMovePicture, []() { Click(IDC_CMD_OK); }));
  EXPECT_EQ(1, keyed.m_vnParam[10]);
  EXPECT_EQ(0, keyed.m_cParallel);
  cEdCommand timed;
  bool idOff = false, idOn = false;
  EXPECT_EQ(1, RunNew(timed, kMovePicture, [&]() {
              idOff = !Enabled(IDC_PICTURE_ID);
              SetCheck(IDC_PICTURE_USE_ID, 1);
              idOn = Enabled(IDC_PICTURE_ID);
              Select(IDC_PICTURE_DURATION, 2);
              // The picture dialog uses the same control id for its pause box as the effect
              // dialog.
              SetCheck(IDC_EFFECT_PAUSE, 0);
              Click(IDC_CMD_OK);
            }));
  EXPECT_TRUE(idOff);
  EXPECT_TRUE(idOn);
  EXPECT_EQ(0, timed.m_vnParam[10]);
  EXPECT_EQ(1, timed.m_cParallel);

  // Moving R recolours the swatch and its number; the parameters wait for OK.
  const auto moveBar = [](int id, int pos) {
    // TBM_SETPOS moves the thumb without notifying the parent, so the scroll message that a drag
    // would cause is sent by hand, with the bar's handle in lParam.
    const HWND bar = Item(id);
    SendMessageA(bar, TBM_SETPOS, TRUE, pos);
    SendMessageA(Dlg(), WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, pos), reinterpret_cast<LPARAM>(bar));
  };
  const auto swatch = []() {
    auto* dialog = static_cast<cCmdScreenColorDialog*>(g_pCommandDialog);
    // Reads one pixel inside the swatch and drops the top byte. A red of 200 is 0xC8, which gives
    // 0xC80000 with green and blue at 0.
    return reinterpret_cast<const uint32_t*>(dialog->m_Swatch.m_Ctrl.m_Bitmap.Row(10))[10] & 0xFFFFFF;
  };
  cEdCommand colour = Stored(kMoveScreenColor, {0, 0, 0, 0, 0, 0, 0, 1});
  uint32_t red = 0;
  std::string shownR;
  // Starts at -1, so the 0 expected later can only come from the callback having read the
  // parameter.
  int paramWhileOpen = -1;
  EXPECT_EQ(0, Run(colour, 0, [&]() {
              moveBar(IDC_COLOR_R, 200);
              red = swatch();
              shownR = ItemText(Dlg(), IDC_COLOR_R_TEXT);
              paramWhileOpen = colour.m_vnParam[0];
              Click(IDC_CMD_CANCEL);
            }));
  EXPECT_EQ(0xC80000u, red) << "the swatch in 0xRRGGBB";
  EXPECT_EQ("200", shownR);
  EXPECT_EQ(0, paramWhileOpen);
  EXPECT_EQ(0, colour.m_vnParam[0]) << "Cancel keeps the parameters";

  bool restoreRule = false;
  // The same command is opened again; Cancel left it all zero apart from the last parameter, so
  // what is stored now comes from this run alone.
  EXPECT_EQ(1, Run(colour, 0, [&]() {
              moveBar(IDC_COLOR_G, 100);
              SetCheck(IDC_COLOR_FLASH, 1);
              SetCheck(IDC_COLOR_RESTORE, 1);
              // The flash box was checked just before, so this shows that the restore choice both
              // clears it and greys it.
              restoreRule = !Enabled(IDC_COLOR_R) && !Enabled(IDC_COLOR_PERCENT) && !Enabled(IDC_COLOR_FLASH) &&
                            !Checked(IDC_COLOR_FLASH) && !Enabled(IDC_COLOR_FLASH_COUNT) &&
                            !Enabled(IDC_COLOR_R_TEXT);
              Click(IDC_CMD_OK);
            }));
  EXPECT_TRUE(restoreRule);
  // Greying does not discard the colour: green is stored as 100 although its bar is disabled.
  // Parameter 4 holds the restore choice, and the flash in parameter 6 is 0 because its box was
  // cleared.
  EXPECT_EQ(100, colour.m_vnParam[1]);
  EXPECT_EQ(1, colour.m_vnParam[4]);
  EXPECT_EQ(0, colour.m_vnParam[6]);
}

TEST_F(ActDialogs, SoundMusicAndCode) {
  // A MIDI sound cannot be played here; "再生" with "BGMの停止" does nothing.
  cScopedBoxAnswerer boxes;
  cEdCommand sound = Stored(kMoveSound, {1});
  EXPECT_EQ(1, Run(sound, 0, []() {
              // Choosing an entry is enough to start the preview; no play button is pressed, yet
              // the failure box appears.
              Select(IDC_SOUND_SOUND, 0);
              Click(IDC_CMD_OK);
            }));
  EXPECT_EQ(1, boxes.Count());
  EXPECT_EQ("読み込み失敗！", boxes.LastText());
  cEdCommand music = Stored(kMoveBgm, {0, 0});
  EXPECT_EQ(0, Run(music, 0, []() {
              Click(IDC_BGM_PLAY);
              // Closing the window counts as Cancel, so Run gives 0.
              SendMessageA(Dlg(), WM_CLOSE, 0, 0);
            }));
  EXPECT_EQ(1, boxes.Count()) << "nothing played, nothing failed";

  // The code: a good one closes, an unknown object keeps the dialog open with the checker's box.
  cEdCommand good = Existing(kMoveCode);
  EXPECT_EQ(1, Run(good, 0, []() {
              Type(IDC_CODE_TEXT, "hp = hp + 10");
              Click(IDC_CMD_OK);
            }));
  EXPECT_EQ("hp = hp + 10", good.m_strText);
  // The answerer counts over the whole test, so a count still at 1 means the good code raised no
  // box.
  EXPECT_EQ(1, boxes.Count());
  cEdCommand bad = Existing(kMoveCode);
  bad.m_strText = "v1 = 1";
  bool stayed = false;
  EXPECT_EQ(0, Run(bad, 0, [&]() {
              Type(IDC_CODE_TEXT, "abc.hp = 1");
              Click(IDC_CMD_OK);
              // A dialog that still has its controls after OK was refused. The Cancel that follows
              // is needed to end Run.
              stayed = g_pCommandDialog->CtrlCount() > 0;
              Click(IDC_CMD_CANCEL);
            }));
  EXPECT_TRUE(stayed);
  EXPECT_GE(boxes.Count(), 2);
  EXPECT_EQ("v1 = 1", bad.m_strText) << "nothing changes until OK succeeds";

  // A stored code of 120 bytes keeps its first whole characters within 100 bytes.
  cEdCommand longer = Existing(kMoveCode);
  // The text is 6 + 93 = 99 single bytes, one two-byte character and 19 spaces, 120 bytes in all.
  // The 100-byte limit falls between the two bytes of that character, so it is dropped whole and
  // 99 bytes remain.
  longer.m_strText = "hp = 1" + std::string(93, ' ') + "\x82\xA0" + std::string(19, ' ');
  std::string shown;
  EXPECT_EQ(1, Run(longer, 0, [&]() {
              shown = ItemText(Dlg(), IDC_CODE_TEXT);
              Click(IDC_CMD_OK);
            }));
  EXPECT_EQ(99u, shown.size()) << "never half a character";
  // OK stores the shortened text, so opening and confirming a longer code is enough to cut it.
  EXPECT_EQ(99u, longer.m_strText.size());
  // A limit of 3 would split the two-byte character and leaves "ab"; a limit of 4 holds all of it.
  EXPECT_EQ(CutToWholeChars("ab\x82\xA0", 3), "ab");
  EXPECT_EQ(CutToWholeChars("ab\x82\xA0", 4), "ab\x82\xA0");
}

TEST_F(ActDialogs, RenamingACommonVariableInTheCodeDialogSavesAtOnce) {
  test::TempDir dir(true);
  // The names file is written to a relative path, so the temporary folder gets the data folder the
  // save expects.
  CreateDirectoryA("data", nullptr);
  g_VarNames.assign(10, cEdVarName());
  for (int i = 1; i < 10; ++i) g_VarNames[static_cast<size_t>(i)].m_strName = "コモン" + std::to_string(i);
  cEdCommand code = Existing(kMoveCode);
  std::string label;
  bool saved = false;
  EXPECT_EQ(0, Run(code, 0, [&]() {
              // Variable 0 is not listed, so position 4 in the combo is variable 5, labelled "005"
              // and found at index 5 of the saved list.
              Select(IDC_CODE_COMMON, 4);
              // The answer is arranged before the rename button is pressed. Its callback runs with
              // the code dialog still open, so the label and the file are checked before Cancel
              // and prove that the rename itself saved them.
              AnswerNameBox("所持金", [&]() {
                char text[64] = "";
                SendMessageA(Item(IDC_CODE_COMMON), CB_GETLBTEXT, 4, reinterpret_cast<LPARAM>(text));
                label = text;
                std::vector<cEdVarName> names;
                saved = LoadListFile(names, kVarNamesFile) && names.size() == 10 && names[5].m_strName == "所持金";
                Click(IDC_CMD_CANCEL);
              });
              // The click is posted, not sent, so this callback can return before the name box
              // opens; a sent message would hold it here until that box had closed.
              PostMessageA(Dlg(), WM_COMMAND, MAKEWPARAM(IDC_CODE_COMMON_RENAME, BN_CLICKED), 0);
            }));
  EXPECT_EQ("005 所持金", label);
  EXPECT_TRUE(saved);
  EXPECT_EQ("所持金", g_VarNames[5].m_strName) << "kept after Cancel";
  // The fixture's TearDown does not empty this list, so the test does it itself.
  g_VarNames.clear();
}

}  // namespace
}  // namespace cmdtest
