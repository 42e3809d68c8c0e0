// The shot, sword and summon dialogs through the command panel: new-command values, the
// formation and movement parameter rows, the acquired item and the palette entries, the shot
// preview and the sword's time.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "CommandDialogFixture.h"
#include "DialogLayout.h"
#include "editor/behaviour/ShotCommandDialogs.h"
#include "editor/framework/EditorBitmaps.h"
#include "editor/stage/StageDocument.h"
#include "model/Command.h"
#include "model/Database.h"
#include "model/PaletteFiles.h"
#include "model/Stage.h"
#include "resources/CommandDialogIds.h"

namespace cmdtest {
namespace {

// Adds effects, sword types and both palettes to the base database, all in globals that the
// dialogs read. Sizes are picked so that results tell their source: the common palette has four
// items and the stage palette three, and the two sword types add up to different times. Entry 0 of
// the effect and item lists stays unnamed, so named entries start at 1.
class ShotDialogs : public CommandDialogs {
 protected:
  void SetUp() override {
    CommandDialogs::SetUp();
    g_Database.m_vEffect.assign(3, cEdEffect());
    g_Database.m_vEffect[1].m_strName = "爆発";
    g_Database.m_vSwordType.assign(2, cEdSwordType());
    // Three positions of 10 give type 0 a time of 30; the two of 6000 below give type 1 a sum of
    // 12000, beyond the 9999 that the time field holds.
    g_Database.m_vSwordType[0].m_vPositions.assign(3, cEdSwordPos());
    for (cEdSwordPos& position : g_Database.m_vSwordType[0].m_vPositions) position.m_nTime = 10;
    g_Database.m_vSwordType[1].m_vPositions.assign(2, cEdSwordPos());
    for (cEdSwordPos& position : g_Database.m_vSwordType[1].m_vPositions) position.m_nTime = 6000;
    g_CommonPalette.m_vItem.assign(4, cEdItem());
    g_CommonPalette.m_vChara.assign(3, cEdChara());
    g_CommonPalette.m_vBlock.assign(3, cEdBlock());
    g_Stage.m_vPaletteItem.assign(3, cEdItem());
    g_Stage.m_vPaletteChara.assign(2, cEdChara());
    g_Stage.m_vPaletteBlock.assign(2, cEdBlock());
    for (int i = 1; i < 4; ++i) g_CommonPalette.m_vItem[i].m_strName = "コモン" + std::to_string(i);
    for (int i = 1; i < 3; ++i) g_Stage.m_vPaletteItem[i].m_strName = "ステージ" + std::to_string(i);
    // The palette tests depend on this mode: with 1 the item source list has three choices, with 2
    // it has two.
    g_StageDocument.m_nDataWindowMode = 1;
  }
  void TearDown() override {
    g_Database.m_vEffect.clear();
    g_Database.m_vSwordType.clear();
    g_CommonPalette.m_vItem.clear();
    g_CommonPalette.m_vChara.clear();
    g_CommonPalette.m_vBlock.clear();
    g_Stage.m_vPaletteItem.clear();
    g_Stage.m_vPaletteChara.clear();
    g_Stage.m_vPaletteBlock.clear();
    // Reset here because a test may have switched the mode to 2, and the document is shared by the
    // whole program.
    g_StageDocument.m_nDataWindowMode = 0;
    CommandDialogs::TearDown();
  }
  static cEdCommand StoredShot(int kind) {
    cEdCommand command = Existing(kind);
    // The shot has to exist before a test can preset its fields through m_pShot.
    CreateShot(command.m_pShot);
    return command;
  }
};

// Every text of the shot dialog fits its control and its frame, and every choice of its drop-down
// lists (移動タイプ's longest ones too) can be read whole in the open list.
TEST_F(ShotDialogs, EveryTextAndChoiceOfTheShotDialogFits) {
  cEdCommand command;
  // Starts as a failure: if the script never runs, the text remains and the comparison with an
  // empty list fails.
  std::vector<std::string> problems = {"not opened"};
  EXPECT_EQ(1, RunNew(command, kMoveShot, [&]() {
              problems = test::LayoutProblems(Dlg());
              Click(IDC_CMD_OK);
            }));
  EXPECT_EQ(std::vector<std::string>{}, problems);
}

// A new command of each kind, OK at once: the values it gets. Every bound control has its window.
TEST_F(ShotDialogs, NewCommandValuesAndTemplates) {
  using Check = std::function<void(const cEdCommand&, const cEdShot&)>;
  // Each row gives the kind to create, the name used for both the trace and the saved picture, and
  // the check to run on the stored command.
  const struct {
    int kind;
    const char* shot;
    Check check;
  } rows[] = {
      {kMoveShot, "shot.bmp",
       [](const cEdCommand& c, const cEdShot& s) {
         EXPECT_EQ(1, s.m_sGraphic);
         EXPECT_EQ(1, c.m_sTime);
         EXPECT_EQ(20, s.m_sSpeed);
         EXPECT_EQ(1, s.m_nPower);
         EXPECT_EQ(1, s.m_cPassBlocks);
         EXPECT_EQ(0, s.m_cPassCharas);
         EXPECT_EQ(3, s.m_cZ);
         EXPECT_EQ(1, c.m_sAnime);
         EXPECT_EQ(1, c.m_sSound);
         EXPECT_EQ(1, s.m_sEffect);
       }},
      {kMoveSword, "sword.bmp",
       [](const cEdCommand& c, const cEdShot& s) {
         EXPECT_EQ(1, s.m_cPassBlocks);
         EXPECT_EQ(1, s.m_cPassCharas);
         EXPECT_EQ(0, s.m_cVanishByShot);
         EXPECT_EQ(10, s.m_nPower);
         EXPECT_EQ(3, s.m_cZ);
         EXPECT_EQ(0, s.m_bTransparent);
         EXPECT_EQ(1, c.m_sAnime);
         EXPECT_EQ(1, c.m_sSound);
         EXPECT_EQ(1, s.m_sEffect);
         // Type 0 is preselected, so the time is its three positions of 10 added up.
         EXPECT_EQ(30, c.m_sTime) << "the time of sword type 0";
       }},
      {kMoveSummonBlock, "block_summon.bmp",
       [](const cEdCommand& c, const cEdShot& s) {
         EXPECT_EQ(1, c.m_sTime);
         EXPECT_EQ(1, s.m_sSummonIndex);
         EXPECT_EQ(0, s.m_bFailIfHero);
         EXPECT_EQ(1, s.m_bFailIfEnemy);
         EXPECT_EQ(1, s.m_bMirrorX);
       }},
      {kMoveSummonChara, "chara_summon.bmp",
       [](const cEdCommand& c, const cEdShot& s) {
         EXPECT_EQ(1, s.m_bUseRange);
         EXPECT_EQ(100, s.m_sRange);
         EXPECT_EQ(1, s.m_bScoreZero);
         EXPECT_EQ(1, c.m_sAnime);
       }},
      {kMoveSummonItem, "item_summon.bmp",
       [](const cEdCommand& c, const cEdShot& s) {
         EXPECT_EQ(1, s.m_bUseRange);
         EXPECT_EQ(100, s.m_sRange);
         EXPECT_EQ(1, s.m_bScoreZero);
         EXPECT_EQ(1, s.m_bMirrorX);
         EXPECT_EQ(1, c.m_sSound);
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.shot);
    cEdCommand command;
    std::vector<int> missing;
    EXPECT_EQ(1, RunNew(command, row.kind, [&]() {
                // Collected inside the script, because the lookup goes through the open dialog,
                // which is gone once RunNew returns.
                missing = MissingIds();
                SaveShot(Dlg(), row.shot);
                Click(IDC_CMD_OK);
              }));
    EXPECT_TRUE(missing.empty()) << "first missing id " << (missing.empty() ? 0 : missing[0]);
    // Stops the test here, since the next line dereferences the shot.
    ASSERT_TRUE(command.m_pShot);
    row.check(command, *command.m_pShot);
  }
}

TEST_F(ShotDialogs, ParameterRowsClampOnOpeningAndResetOnChange) {
  // Stored: "拡散" (angle 0..180, two rows without caption), "ウェーブ" (0..100, 0..100, 0..359).
  cEdCommand stored = StoredShot(kMoveShot);
  // The checks after each run read through this reference, so they rely on the dialog storing into
  // the same shot object.
  cEdShot& shot = *stored.m_pShot;
  shot.m_cFormation = 2;
  // Values outside the ranges on purpose: 500 must come down to 180, and the 7 and 9 belong to
  // rows without caption, which must show 0.
  shot.m_sFormationParam[0] = 500;
  shot.m_sFormationParam[1] = 7;
  shot.m_sFormationParam[2] = 9;
  shot.m_cTrajectory = 8;
  // 200 and 300 both exceed 100 and 400 exceeds 359, so the three rows must open as 100, 100 and
  // 359.
  shot.m_sTrajectoryParam[0] = 200;
  shot.m_sTrajectoryParam[1] = 300;
  shot.m_sTrajectoryParam[2] = 400;
  std::vector<int> shown;
  std::string caption;
  bool secondRowOff = false;
  EXPECT_EQ(1, Run(stored, 0, [&]() {
              for (int id : {IDC_SHOT_FORMATION_P1, IDC_SHOT_FORMATION_P2, IDC_SHOT_FORMATION_P3, IDC_SHOT_TRAJECTORY_P1,
                             IDC_SHOT_TRAJECTORY_P2, IDC_SHOT_TRAJECTORY_P3})
                shown.push_back(ShownInt(id));
              caption = ItemText(Dlg(), IDC_SHOT_FORMATION_C1);
              secondRowOff = !Enabled(IDC_SHOT_FORMATION_P2) && Enabled(IDC_SHOT_FORMATION_P1);
              Click(IDC_CMD_OK);
            }));
  EXPECT_EQ((std::vector<int>{180, 0, 0, 100, 100, 359}), shown);
  EXPECT_EQ("角度", caption);
  EXPECT_TRUE(secondRowOff);
  EXPECT_EQ(180, shot.m_sFormationParam[0]);
  EXPECT_EQ(0, shot.m_sFormationParam[1]) << "a row without caption stores 0";
  EXPECT_EQ(359, shot.m_sTrajectoryParam[2]);

  // Each change sets the new choice's defaults; "爆発" turns the rows and the aim off.
  struct {
    std::vector<int> lightning, homing;
    bool blastOff = false;
  } seen;
  EXPECT_EQ(1, Run(stored, 0, [&]() {
              // A typed 20 differs from the default 0 of the next choice, so the row shows whether
              // the change really reset it.
              Type(IDC_SHOT_FORMATION_P1, "20");
              SetCheck(IDC_SHOT_AIM, 1);
              Select(IDC_SHOT_FORMATION, 3);
              seen.lightning = {ShownInt(IDC_SHOT_FORMATION_P1), ShownInt(IDC_SHOT_FORMATION_P2),
                                ShownInt(IDC_SHOT_FORMATION_P3)};
              Select(IDC_SHOT_TRAJECTORY, 4);
              seen.homing = {ShownInt(IDC_SHOT_TRAJECTORY_P1), ShownInt(IDC_SHOT_TRAJECTORY_P2),
                             ShownInt(IDC_SHOT_TRAJECTORY_P3)};
              // This choice must also clear the check box, not just disable it, although the aim
              // was checked before.
              Select(IDC_SHOT_FORMATION, 4);
              seen.blastOff = !Enabled(IDC_SHOT_FORMATION_P1) && !Enabled(IDC_SHOT_FORMATION_P2) &&
                              !Enabled(IDC_SHOT_FORMATION_P3) && !Enabled(IDC_SHOT_AIM) && !Checked(IDC_SHOT_AIM) &&
                              !Enabled(IDC_SHOT_MOVE_FIRING_POINT) && !Enabled(IDC_SHOT_AIM_OBJECT);
              // Going back before OK makes the stored values prove a second reset: the middle row
              // returns to 1 and the aim is checked again after having been cleared.
              Select(IDC_SHOT_FORMATION, 3);
              Click(IDC_CMD_OK);
            }));
  EXPECT_EQ((std::vector<int>{0, 1, 0}), seen.lightning);
  EXPECT_EQ((std::vector<int>{0, 999, 0}), seen.homing);
  EXPECT_TRUE(seen.blastOff);
  EXPECT_EQ(3, shot.m_cFormation);
  EXPECT_EQ(1, shot.m_sFormationParam[1]) << "the defaults again after 爆発";
  EXPECT_EQ(1, shot.m_bAimAtObject) << "落雷 checks the aim";
  EXPECT_EQ(999, shot.m_sTrajectoryParam[1]);
}

TEST_F(ShotDialogs, PreviewCellsAndItemChoice) {
  // A 32-bit shot sheet of 128 x 480 with a mark at (32, 0) and at (32, 16).
  cDibBitmap& sheet = g_EditorBitmaps.m_Bitmap[kBmpShot];
  ASSERT_EQ(1, sheet.Create(128, 480, 32, 0));
  sheet.Clear(RGB(0, 0, 0));
  // A 32-bit bitmap pixel keeps blue in its lowest byte, the reverse of the RGB macro, so 0x0000FF
  // is blue here.
  const auto put = [&](int x, int y, uint32_t bgr) { reinterpret_cast<uint32_t*>(sheet.Row(y))[x] = bgr; };
  put(32, 0, 0x0000FF);
  put(32, 16, 0x00FF00);
  put(127, 479, 0xFF0000);
  const struct {
    int graphic;
    uint32_t corner;
  } cells[] = {{30, 0x0000FF}, {31, 0x00FF00}, {120, 0x000000}};
  for (const auto& cell : cells) {
    SCOPED_TRACE(cell.graphic);
    cEdCommand stored = StoredShot(kMoveShot);
    stored.m_pShot->m_sGraphic = static_cast<int16_t>(cell.graphic);
    // No row expects 1, so a script that never ran cannot pass as a black corner.
    uint32_t corner = 1;
    EXPECT_EQ(0, Run(stored, 0, [&]() {
                auto* dialog = static_cast<cCmdShotDialog*>(g_pCommandDialog);
                // Called directly so that the preview bitmap is filled before it is read, whether
                // or not a paint message has arrived.
                dialog->DrawGraphicPreview();
                const cDibBitmap& preview = dialog->m_Preview.m_Ctrl.m_Bitmap;
                // The top byte of a 32-bit pixel carries no colour and is masked out of the
                // comparison.
                corner = reinterpret_cast<const uint32_t*>(preview.Row(0))[0] & 0xFFFFFF;
                Click(IDC_CMD_CANCEL);
              }));
    EXPECT_EQ(cell.corner, corner);
  }
  // A graphic beyond the sheet gives a rectangle of no width, which matches the black corner
  // expected for 120 above.
  const RECT past = ShotPreviewCell(120, 128, 480);
  EXPECT_EQ(past.left, past.right) << "graphic 120 lies right of the sheet";
  const RECT last = ShotPreviewCell(119, 128, 480);
  EXPECT_EQ(96, last.left);
  EXPECT_EQ(464, last.top);
  EXPECT_EQ(16, last.right - last.left);
  // The sheet is a global shared with other tests, so the marked bitmap must not stay behind.
  sheet.Release();

  // "なし" disables the item combo and keeps the stored index; the stage source refills it.
  cEdCommand stored = StoredShot(kMoveShot);
  // Source 0 goes with a disabled item combo, yet the index 2 must come through OK unchanged.
  stored.m_pShot->m_cItemSource = 0;
  stored.m_pShot->m_sItemIndex = 2;
  struct {
    bool offWithNone = false;
    int commonCount = 0, stageCount = 0, sources = 0;
  } seen;
  EXPECT_EQ(1, Run(stored, 0, [&]() {
              seen.offWithNone = !Enabled(IDC_SHOT_ITEM);
              seen.sources = ComboCount(IDC_SHOT_ITEM_SOURCE);
              Click(IDC_CMD_OK);
            }));
  EXPECT_EQ(2, stored.m_pShot->m_sItemIndex) << "kept and stored again";
  EXPECT_EQ(1, Run(stored, 0, [&]() {
              Select(IDC_SHOT_ITEM_SOURCE, 1);
              seen.commonCount = ComboCount(IDC_SHOT_ITEM);
              Select(IDC_SHOT_ITEM_SOURCE, 2);
              seen.stageCount = ComboCount(IDC_SHOT_ITEM);
              // Ends on source 0 again after both palettes have filled the combo. The counts seen
              // on the way are 3 and 2, one less than each palette holds, as entry 0 is not
              // offered.
              Select(IDC_SHOT_ITEM_SOURCE, 0);
              Click(IDC_CMD_OK);
            }));
  EXPECT_TRUE(seen.offWithNone);
  EXPECT_EQ(3, seen.sources);
  EXPECT_EQ(3, seen.commonCount);
  EXPECT_EQ(2, seen.stageCount);

  // A common palette character offers only "なし" and "コモンパレット" (shot, sword) or
  // "コモンパレット" (summons).
  g_StageDocument.m_nDataWindowMode = 2;
  const struct {
    int kind;
    int combo;
    int count;
  } offers[] = {{kMoveShot, IDC_SHOT_ITEM_SOURCE, 2},
                {kMoveSword, IDC_SHOT_ITEM_SOURCE, 2},
                {kMoveSummonBlock, IDC_SUMMON_PALETTE, 1},
                {kMoveSummonChara, IDC_SUMMON_PALETTE, 1},
                {kMoveSummonItem, IDC_SUMMON_PALETTE, 1}};
  for (const auto& offer : offers) {
    SCOPED_TRACE(offer.kind);
    cEdCommand command;
    // Starts at -1, which no combo count in the table equals, so a dialog that never opened is
    // noticed.
    int count = -1;
    EXPECT_EQ(0, RunNew(command, offer.kind, [&]() {
                count = ComboCount(offer.combo);
                Click(IDC_CMD_CANCEL);
              }));
    EXPECT_EQ(offer.count, count);
  }
}

TEST_F(ShotDialogs, SwordTimeAndSummonRules) {
  // Sword type 1 adds up to 12000: shown and stored as 9999; type 0 (30) at once on a change.
  cEdCommand sword = StoredShot(kMoveSword);
  sword.m_pShot->m_cTrajectory = 1;
  // A stored 5 that matches neither sword type shows that opening works the time out from the type
  // instead of keeping the stored one.
  sword.m_sTime = 5;
  int opened = 0, changed = 0;
  bool timeOff = false;
  EXPECT_EQ(1, Run(sword, 0, [&]() {
              opened = ShownInt(IDC_CMD_TIME);
              timeOff = !Enabled(IDC_CMD_TIME);
              Select(IDC_SWORD_TYPE, 0);
              changed = ShownInt(IDC_CMD_TIME);
              // Type 1 is chosen again before OK, so the stored 9999 comes from this last change
              // and not from the 30 shown in between.
              Select(IDC_SWORD_TYPE, 1);
              Click(IDC_CMD_OK);
            }));
  EXPECT_EQ(9999, opened);
  EXPECT_TRUE(timeOff);
  EXPECT_EQ(30, changed);
  EXPECT_EQ(9999, sword.m_sTime);

  // "ブロックを消す" disables the palette, the entry and both failure boxes and keeps them.
  cEdCommand block = StoredShot(kMoveSummonBlock);
  block.m_pShot->m_cSummonPalette = 1;
  block.m_pShot->m_sSummonIndex = 1;
  block.m_pShot->m_bFailIfHero = 1;
  bool erasing = false, back = false;
  EXPECT_EQ(1, Run(block, 0, [&]() {
              Select(IDC_SUMMON_TYPE, 1);
              erasing = !Enabled(IDC_SUMMON_PALETTE) && !Enabled(IDC_SUMMON_ENTRY) &&
                        !Enabled(IDC_SUMMON_FAIL_IF_HERO) && !Enabled(IDC_SUMMON_FAIL_IF_ENEMY);
              Select(IDC_SUMMON_TYPE, 2);
              back = Enabled(IDC_SUMMON_PALETTE) && Enabled(IDC_SUMMON_FAIL_IF_ENEMY);
              // OK is pressed while the controls are disabled; only so do the checks below show
              // that the palette, the entry and the failure box keep their stored values.
              Select(IDC_SUMMON_TYPE, 1);
              Click(IDC_CMD_OK);
            }));
  EXPECT_TRUE(erasing);
  EXPECT_TRUE(back);
  EXPECT_EQ(1, block.m_pShot->m_cBlockSummonType);
  EXPECT_EQ(1, block.m_pShot->m_cSummonPalette);
  EXPECT_EQ(1, block.m_pShot->m_sSummonIndex);
  EXPECT_EQ(1, block.m_pShot->m_bFailIfHero);

  // The faction number only with "番号で指定"; a formation change resets its rows.
  cEdCommand chara = StoredShot(kMoveSummonChara);
  chara.m_pShot->m_cFaction = 5;
  chara.m_pShot->m_cFactionMode = 2;
  chara.m_pShot->m_cFormation = 5;
  chara.m_pShot->m_sFormationParam[0] = 12;
  std::vector<bool> factionOn;
  // Both start values differ from the expected 12 and 6, so neither check can pass without the
  // script.
  int keptDistance = 0, resetDistance = -1;
  EXPECT_EQ(1, Run(chara, 0, [&]() {
              keptDistance = ShownInt(IDC_SHOT_FORMATION_P1);
              // The number box is on for mode 2 alone. Ending on mode 1 means the faction 5 is
              // stored from a disabled box and must still be kept.
              for (int mode : {2, 0, 1}) {
                Select(IDC_SUMMON_TYPE, mode);
                factionOn.push_back(Enabled(IDC_SUMMON_FACTION));
              }
              // Leaving formation 5 and returning to it triggers the reset: the stored distance
              // 12, shown unchanged on opening, gives way to the default 6, which OK then stores.
              Select(IDC_SHOT_FORMATION, 0);
              Select(IDC_SHOT_FORMATION, 5);
              resetDistance = ShownInt(IDC_SHOT_FORMATION_P1);
              Click(IDC_CMD_OK);
            }));
  EXPECT_EQ((std::vector<bool>{true, false, false}), factionOn);
  EXPECT_EQ(12, keptDistance);
  EXPECT_EQ(6, resetDistance);
  EXPECT_EQ(5, chara.m_pShot->m_cFaction) << "kept while not editable";
  EXPECT_EQ(1, chara.m_pShot->m_cFactionMode);
  EXPECT_EQ(6, chara.m_pShot->m_sFormationParam[0]);
}

}  // namespace
}  // namespace cmdtest
