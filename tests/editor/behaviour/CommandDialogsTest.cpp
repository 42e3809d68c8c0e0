// The command panel and the wait, movement, turn and jump dialogs from the editor's templates:
// each run goes through the panel as the behaviour page runs it, while scripts act inside the
// modal loops. Every dialog's picture is kept beside the test program.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CommandDialogFixture.h"
#include "foundation/DialogSeam.h"
#include "model/Command.h"
#include "resources/CommandDialogIds.h"

namespace cmdtest {
namespace {

TEST_F(CommandDialogs, PanelOpensTheKindsDialogOrShowsItsButtons) {
  // An existing command opens its kind's dialog at once; the panel is never shown.
  cEdCommand rush = Existing(kMoveCharge);
  CreateMove(rush.m_pMove);
  // The flag starts true and the template id starts at 0, so both expectations below can pass only
  // if the script ran while the dialog was open.
  bool panelShown = true;
  WORD opened = 0;
  EXPECT_EQ(1, Run(rush, 0, [&]() {
              panelShown = IsWindowVisible(g_pCommandPanel->m_hWnd) != FALSE;
              opened = g_pCommandDialog->m_wTemplateId;
              Click(IDC_CMD_OK);
            }));
  EXPECT_FALSE(panelShown);
  EXPECT_EQ(IDD_CMD_RUSH_MOVE, opened);

  // Kind 0 shows the panel with the 36 names; the kind chosen stays after Cancel.
  cEdCommand none = Existing(kMoveNone);
  // The flow table is set beforehand, so the move table found after the run must come from the
  // choice made in the panel.
  none.m_cTable = kTableFlow;
  std::vector<std::string> captions;
  int hidden = 0;
  // A modal dialog shows itself once its own loop finds the queue empty: the look at the panel
  // is the script's next step, run from that loop.
  EXPECT_EQ(0, Run(none, 0, [&]() {
              Next([&]() {
                const HWND panel = g_pCommandPanel->m_hWnd;
                panelShown = IsWindowVisible(panel) != FALSE;
                // The walk starts at slot 1 because slot 0 holds no button: its control id is 0.
                for (int slot = 1; slot < kCommandSlotCount; ++slot) {
                  const HWND button = GetDlgItem(panel, CommandButtonId(slot));
                  // The button's own style bit is read because IsWindowVisible also answers no
                  // when a parent is hidden, which would mix the panel's state into the count.
                  if (GetWindowLongA(button, GWL_STYLE) & WS_VISIBLE)
                    captions.push_back(Text(button));
                  else
                    ++hidden;
                }
                // The Cancel step is queued before the button press is posted. Posting lets this
                // step return first; a sent message would open the kind's modal dialog inside the
                // script. Id 1275 is slot 9, between 1274 for slot 8 and 1276 for slot 10.
                Next([]() { Click(IDC_CMD_CANCEL); });
                PostMessageA(panel, WM_COMMAND, MAKEWPARAM(1275, BN_CLICKED), 0);
              });
            }));
  EXPECT_TRUE(panelShown);
  // A wrong count must stop the test here, because the loop below indexes the captions up to 35
  // and front() and back() need a non-empty list. The 36 shown and 9 hidden buttons make up slots
  // 1 to 45.
  ASSERT_EQ(36u, captions.size());
  EXPECT_EQ(9, hidden);
  // Captions were collected in slot order, so kind 1 is compared with captions[0] and kind 36 with
  // captions[35].
  for (int kind = 1; kind <= 36; ++kind) EXPECT_EQ(MoveCommandTable[kind].name, captions[kind - 1]);
  EXPECT_EQ("ウエイト", captions.front());
  EXPECT_EQ("コードの実行", captions.back());
  EXPECT_EQ(int{kMoveFacing}, none.m_cKind) << "the kind stays after Cancel";
  EXPECT_EQ(int{kTableMove}, none.m_cTable);

  // The panel's close box and Escape both end it with 0 and choose no kind.
  for (const UINT message : {static_cast<UINT>(WM_CLOSE), static_cast<UINT>(WM_COMMAND)}) {
    // A fresh command for each message keeps a kind set in one pass from being taken for the
    // result of the other.
    cEdCommand fresh;
    EXPECT_EQ(0, Run(fresh, 1, [&]() {
                const HWND panel = g_pCommandPanel->m_hWnd;
                // A dialog's message loop turns Escape into WM_COMMAND with IDCANCEL, so sending
                // that command takes the same path as the key.
                if (message == WM_CLOSE)
                  SendMessageA(panel, WM_CLOSE, 0, 0);
                else
                  SendMessageA(panel, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);  // Escape
              }))
        << message;
    EXPECT_EQ(0, fresh.m_cKind) << message;
  }

  // Kinds 7 and 8 share one class on two templates; each gets its button's kind.
  for (const auto& row : {std::make_pair(kMoveDodge, IDD_CMD_AVOID_MOVE), std::make_pair(kMoveDisable, IDD_CMD_DISABLE_MOVE)}) {
    cEdCommand command;
    EXPECT_EQ(0, RunNew(command, row.first, [&]() {
                opened = g_pCommandDialog->m_wTemplateId;
                Click(IDC_CMD_CANCEL);
              }));
    EXPECT_EQ(row.second, opened);
    // The run was cancelled and returned 0, yet the command keeps the kind: choosing the button
    // writes it before the dialog's result is known.
    EXPECT_EQ(static_cast<int>(row.first), command.m_cKind);
  }
}

TEST_F(CommandDialogs, ParametersAreSizedOnOpeningAlsoWhenCancelled) {
  const struct {
    int kind;
    size_t before;
    size_t after;
  } rows[] = {{kMoveJump, 8, 5}, {kMoveJump, 2, 5}, {kMoveFacing, 0, 1}, {kMoveWait, 4, 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.kind);
    cEdCommand command = Existing(row.kind);
    // Old parameters are filled with 1 so that they can be told from the zeros added by growing. A
    // jump that starts with two ends as 1, 1, 0, 0, 0; one that starts with eight is cut to five
    // ones.
    command.m_vnParam.assign(row.before, 1);
    EXPECT_EQ(0, Run(command, 0, []() { Click(IDC_CMD_CANCEL); }));
    // The size has to be right before the loop below reads that many elements.
    ASSERT_EQ(row.after, command.m_vnParam.size());
    for (size_t i = 0; i < row.after; ++i) EXPECT_EQ(i < row.before ? 1 : 0, command.m_vnParam[i]);
  }
}

TEST_F(CommandDialogs, LineMoveChecksDistanceOverSpeed) {
  const struct {
    int unit;
    const char* speed;
    const char* shown;
    bool passes;
  } rows[] = {{1, "10", "0.10", true},  {1, "11", "0.09", false}, {0, "100", "0.16", true},
              {0, "200", "0.08", false}, {1, "0", "0.00", false},  {1, "-10", "-0.10", true}};
  // Unit 1 takes the distance in dots, so 1 over 11 shows 0.09 and is refused. Unit 0 multiplies
  // the distance by 16: 16 over 100 shows 0.16 and passes, 16 over 200 shows 0.08 and is refused.
  // Speed 0 shows 0.00 instead of dividing.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.speed);
    cEdCommand command;
    std::string shown;
    bool ratioVisible = false;
    // The answerer keeps a script from hanging on a message box and counts the boxes. It is made
    // anew for each row, so a passing row can expect 0 right after a refused one.
    cScopedBoxAnswerer boxes;
    // Neither expected count is -1, so a script that did not reach OK is noticed.
    int boxesWhileOpen = -1;
    bool stayedOpen = false;
    const int result = RunNew(command, kMoveLine, [&]() {
      EXPECT_FALSE(Visible(IDC_MV_RATIO)) << "time and speed: no ratio";
      Select(IDC_MV_TIMING, 2);
      Select(IDC_MV_DISTANCE_UNIT, row.unit);
      Type(IDC_MV_DISTANCE, "1");
      Type(IDC_MV_SPEED, row.speed);
      // The timing is chosen again after the unit, distance and speed are in place, so the ratio
      // is read after a last choice made with the final values.
      Select(IDC_MV_TIMING, 2);
      ratioVisible = Visible(IDC_MV_RATIO) && Visible(IDC_MV_RATIO_NOTE);
      shown = ItemText(Dlg(), IDC_MV_RATIO);
      Click(IDC_CMD_OK);
      // Count and open state are taken between OK and Cancel, because after Cancel a refused
      // dialog would look the same as an accepted one.
      boxesWhileOpen = boxes.Count();
      stayedOpen = g_pCommandDialog->CtrlCount() > 0;  // End empties the control list
      // A refused OK leaves the dialog in its modal loop; without this Cancel the run would not
      // come back. It is also why refused rows return 0.
      if (!row.passes) Click(IDC_CMD_CANCEL);
    });
    EXPECT_TRUE(ratioVisible);
    EXPECT_EQ(std::string("距離(dot)÷速度　＝　") + row.shown + " (※分身は無視)", shown);
    EXPECT_EQ(row.passes ? 1 : 0, result);
    EXPECT_EQ(row.passes ? 0 : 1, boxesWhileOpen);
    EXPECT_EQ(!row.passes, stayedOpen);
    if (!row.passes) {
      EXPECT_EQ("「距離÷速度」を0.10以上、または-0.10以下にして下さい！", boxes.LastText());
      // The dialog had timing 2 selected when OK was refused, so a 0 here shows that the check
      // comes before anything is copied to the command.
      EXPECT_EQ(0, command.m_pMove->m_cTimingType) << "nothing stored while the check fails";
    } else {
      EXPECT_EQ(2, command.m_pMove->m_cTimingType);
      EXPECT_EQ(atoi(row.speed), command.m_pMove->m_sSpeed);
    }
  }
}

TEST_F(CommandDialogs, EnablingRules) {
  // The line move: targets, flips, direction, inertia and the anime.
  cEdCommand line;
  // States are noted while the dialog is open and checked after it has closed, when its controls
  // no longer exist. All flags start false, so a step that was not reached fails its check.
  struct {
    bool flipsOffAbsolute = false, flipsBack = false, rotationOffForInput = false, inertiaOff = false;
    bool animeOffFirst = false, animeOnWithBox = false;
  } seen;
  EXPECT_EQ(1, RunNew(line, kMoveLine, [&]() {
              Select(IDC_MV_SETUP, 1);
              // Both flips are checked first so that the change to target type 2 has something to
              // clear; a disabled but still checked box would fail the next test.
              SetCheck(IDC_MV_MIRROR_X, 1);
              SetCheck(IDC_MV_MIRROR_Y, 1);
              Select(IDC_MV_TARGET_TYPE, 2);
              seen.flipsOffAbsolute = !Enabled(IDC_MV_MIRROR_X) && !Enabled(IDC_MV_MIRROR_Y) &&
                                      !Checked(IDC_MV_MIRROR_X) && !Checked(IDC_MV_MIRROR_Y);
              Select(IDC_MV_TARGET_TYPE, 0);
              // Going back to target type 0 enables the flips again but does not bring the check
              // marks back, so the earlier choice is lost.
              seen.flipsBack = Enabled(IDC_MV_MIRROR_X) && Enabled(IDC_MV_MIRROR_Y) && !Checked(IDC_MV_MIRROR_X) &&
                               !Checked(IDC_MV_MIRROR_Y);
              Select(IDC_MV_SETUP, 0);
              Select(IDC_MV_DIRECTION, 12);
              // Direction 12 is the input direction. It disables reverse rotation, while the
              // direction box stays usable and the target type is off because set-up 0 aims by
              // direction.
              seen.rotationOffForInput = !Enabled(IDC_MV_REVERSE_ROTATION) && Enabled(IDC_MV_DIRECTION) &&
                                         !Enabled(IDC_MV_TARGET_TYPE);
              // Inertia is turned on just long enough to type in its two edits. Turning it off
              // again disables them with their text still in place, and OK reads that text.
              SetCheck(IDC_MV_INERTIA, 1);
              Type(IDC_MV_MAX_SPEED, "150");
              Type(IDC_MV_TURN_FACTOR, "2.5");
              SetCheck(IDC_MV_INERTIA, 0);
              seen.inertiaOff = !Enabled(IDC_MV_MAX_SPEED) && !Enabled(IDC_MV_TURN_FACTOR) &&
                                !Enabled(IDC_MV_MAX_SPEED_SPIN);
              seen.animeOffFirst = !Enabled(IDC_CMD_ANIME);
              SetCheck(IDC_MV_NO_MOVE_ANIME, 1);
              seen.animeOnWithBox = Enabled(IDC_CMD_ANIME);
              // The anime can be chosen at this point because the no-move-anime box was checked
              // first; before that its list is disabled.
              Select(IDC_CMD_ANIME, 2);
              Click(IDC_CMD_OK);
            }));
  EXPECT_TRUE(seen.flipsOffAbsolute);
  EXPECT_TRUE(seen.flipsBack);
  EXPECT_TRUE(seen.rotationOffForInput);
  EXPECT_TRUE(seen.inertiaOff);
  EXPECT_TRUE(seen.animeOffFirst);
  EXPECT_TRUE(seen.animeOnWithBox);
  EXPECT_EQ(0, line.m_pMove->m_bInertia);
  EXPECT_EQ(150, line.m_pMove->m_sMaxSpeed) << "disabled values are stored";
  EXPECT_DOUBLE_EQ(2.5, line.m_pMove->m_dTurnSpeedFactor);
  EXPECT_EQ(12, line.m_pMove->m_cDirection);
  EXPECT_EQ(2, line.m_sAnime);

  // The jump: type 2 enables the thresholds and the low height; the high height always.
  cEdCommand jump;
  std::vector<std::vector<bool>> states;
  EXPECT_EQ(1, RunNew(jump, kMoveJump, [&]() {
              // Type 2 comes first and type 1 last, so the run sees the controls turned on and
              // then off, and the command is stored with type 1.
              for (int type : {2, 0, 1}) {
                Select(IDC_JUMP_TYPE, type);
                // Each row lists the high speed, low speed, low height and high height controls in
                // that order; the expected table below must keep it.
                states.push_back({Enabled(IDC_JUMP_HIGH_SPEED), Enabled(IDC_JUMP_LOW_SPEED),
                                  Enabled(IDC_JUMP_LOW_HEIGHT), Enabled(IDC_JUMP_HIGH_HEIGHT)});
              }
              Click(IDC_CMD_OK);
            }));
  const std::vector<std::vector<bool>> expected = {
      {true, true, true, true}, {false, false, false, true}, {false, false, false, true}};
  EXPECT_EQ(expected, states);
  EXPECT_EQ(1, jump.m_vnParam[0]);
  // The dialog closes with type 1, which disables the speed thresholds, and parameter 1 still
  // holds the 100 a new jump starts with.
  EXPECT_EQ(100, jump.m_vnParam[1]) << "disabled values are stored as they were";

  // The circle: time setting 0 edits the time, 1 the speed.
  cEdCommand circle;
  bool timeMode = false, speedMode = false;
  EXPECT_EQ(1, RunNew(circle, kMoveCircle, [&]() {
              // This is read before any selection, so it also shows that a new circle opens with
              // time setting 1, the one that edits the speed.
              speedMode = !Enabled(IDC_CMD_TIME) && Enabled(IDC_MV_SPEED);
              Select(IDC_MV_TIMING, 0);
              timeMode = Enabled(IDC_CMD_TIME) && !Enabled(IDC_MV_SPEED);
              Click(IDC_CMD_OK);
            }));
  EXPECT_TRUE(speedMode);
  EXPECT_TRUE(timeMode);
}

// A new command of every kind here, OK at once: the values it gets. Every bound control has its
// window in the template; the dialog's picture is kept.
TEST_F(CommandDialogs, NewCommandValuesAndTemplates) {
  const cEdMove fresh;
  const auto moveDefaults = [&](const cEdCommand& c) {
    // ASSERT returns from this lambda alone, which is enough to keep the null detail from being
    // dereferenced below.
    ASSERT_TRUE(c.m_pMove);
    cEdMove expected = fresh;
    // A new movement command differs from a plain default detail in its maximum speed of 200. Kind
    // 273 expects it too, although OK in that dialog does not store the speed, so the value is set
    // before OK.
    expected.m_sMaxSpeed = 200;
    // The distance edit (1..64) shows and stores 1 for the default 0; 273 has no distance edit.
    if (c.m_cKind != kMoveDisable) expected.m_sDistance = 1;
    EXPECT_TRUE(expected == *c.m_pMove);
    EXPECT_EQ(1, c.m_sTime);
  };
  const struct {
    int kind;
    const char* shot;
    std::function<void(const cEdCommand&)> check;
  } rows[] = {
      {kMoveWait, "wait.bmp", [](const cEdCommand& c) { EXPECT_EQ(1, c.m_sTime); }},
      {kMoveLine, "line_move.bmp", moveDefaults},
      {kMoveGroundTurn, "ground_turn_move.bmp", moveDefaults},
      {kMoveCircle, "circle_move.bmp",
       [](const cEdCommand& c) {
         EXPECT_EQ(1, c.m_sTime);
         EXPECT_EQ(1, c.m_pMove->m_cTimingType);
         EXPECT_EQ(20, c.m_pMove->m_sSpeed);
         EXPECT_EQ(0, c.m_pMove->m_sAngle);
         // A circle keeps its start angle in m_sAngle and its end angle in m_sDistance, so a new
         // one runs from 0 to 360 degrees.
         EXPECT_EQ(360, c.m_pMove->m_sDistance);
         EXPECT_EQ(6, c.m_pMove->m_sExtraA);
       }},
      {kMoveCharge, "rush_move.bmp", moveDefaults},
      {kMoveHoming, "homing_move.bmp", moveDefaults},
      {kMoveDodge, "avoid_move.bmp", moveDefaults},
      {kMoveDisable, "disable_move.bmp", moveDefaults},
      {kMoveFacing, "turn.bmp",
       [](const cEdCommand& c) {
         EXPECT_EQ(1, c.m_sTime);
         // A facing command has a single parameter, the way to turn; the list in the dialog must
         // show the same 5 while it is open.
         EXPECT_EQ(std::vector<int32_t>{5}, c.m_vnParam);
       }},
      {kMoveJump, "jump.bmp",
       [](const cEdCommand& c) {
         EXPECT_EQ(1, c.m_sTime);
         // Unlike the other kinds checked here, a new jump is expected to run in parallel.
         EXPECT_EQ(1, c.m_cParallel);
         EXPECT_EQ((std::vector<int32_t>{0, 100, 7, 0, 4}), c.m_vnParam);
         EXPECT_EQ(1, c.m_bSoundOnScreenOnly);
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.shot);
    cEdCommand command;
    std::vector<int> missing;
    int turnShown = -1;
    EXPECT_EQ(1, RunNew(command, row.kind, [&]() {
                // Both the control check and the picture need living windows, so they come before
                // OK closes the dialog.
                missing = MissingIds();
                if (row.kind == kMoveFacing) turnShown = Selected(IDC_TURN_WAY);
                SaveShot(Dlg(), row.shot);
                Click(IDC_CMD_OK);
              }));
    // Kind 8 shares its class with kind 7 but uses the smaller template 273, so bound controls
    // without a window are expected there and left unchecked.
    if (row.kind != kMoveDisable) {
      EXPECT_TRUE(missing.empty()) << "first missing id " << (missing.empty() ? 0 : missing[0]);
    }
    if (row.kind == kMoveFacing) {
      EXPECT_EQ(5, turnShown);
    }
    EXPECT_EQ(row.kind, command.m_cKind);
    row.check(command);
  }
  // The panel's own picture.
  cEdCommand shown;
  // No kind is chosen here; the script ends the run itself by closing the panel, which gives 0.
  EXPECT_EQ(0, Run(shown, 1, []() {
              SaveShot(g_pCommandPanel->m_hWnd, "command_panel.bmp");
              SendMessageA(g_pCommandPanel->m_hWnd, WM_CLOSE, 0, 0);
            }));
}

TEST_F(CommandDialogs, MissingDetailsAndTheTimeOnlyTemplate) {
  // A kind-2 command without its detail opens on a default one.
  cEdCommand bare = Existing(kMoveLine);
  int shownSpeed = 0;
  EXPECT_EQ(1, Run(bare, 0, [&]() {
              shownSpeed = atoi(ItemText(Dlg(), IDC_MV_SPEED).c_str());
              Click(IDC_CMD_OK);
            }));
  // The detail must exist before it is dereferenced. It was missing when the dialog opened, so
  // opening or OK had to create it.
  ASSERT_TRUE(bare.m_pMove);
  EXPECT_EQ(10, shownSpeed);
  EXPECT_EQ(10, bare.m_pMove->m_sSpeed);

  // OK in 273 stores the parallel flag and the time only.
  cEdCommand off = Existing(kMoveDisable);
  CreateMove(off.m_pMove);
  // Speed, timing, maximum speed, the anime box and the anime get values unlike those of a new
  // command, so a control that stored its own content on OK would show up in the comparison.
  off.m_pMove->m_sSpeed = -33;
  off.m_pMove->m_cTimingType = 2;
  off.m_pMove->m_sMaxSpeed = 77;
  off.m_pMove->m_bNoMoveAnime = 1;
  off.m_sAnime = 2;
  // The whole detail is copied before the run, so the comparison covers every field that its ==
  // looks at and not just the four set above.
  const cEdMove before = *off.m_pMove;
  EXPECT_EQ(1, Run(off, 0, []() {
              Type(IDC_CMD_TIME, "25");
              SetCheck(IDC_CMD_PARALLEL, 1);
              Click(IDC_CMD_OK);
            }));
  EXPECT_TRUE(before == *off.m_pMove);
  EXPECT_EQ(2, off.m_sAnime);
  EXPECT_EQ(25, off.m_sTime);
  EXPECT_EQ(1, off.m_cParallel);
}

TEST_F(CommandDialogs, ChoosingASoundPlaysIt) {
  cEdCommand turn = Existing(kMoveFacing);
  cScopedBoxAnswerer boxes;
  int afterEntry = -1, afterNone = -1;
  EXPECT_EQ(1, Run(turn, 0, [&]() {
              Select(IDC_CMD_SOUND, 1);
              // The count is taken right after each selection because the boxes add up: the
              // selection of entry 1 further down brings another one.
              afterEntry = boxes.Count();
              Select(IDC_CMD_SOUND, 0);
              afterNone = boxes.Count();
              // Entry 1 is chosen again so that OK has a sound to store after the list was set to
              // none.
              Select(IDC_CMD_SOUND, 1);
              Click(IDC_CMD_OK);
            }));
  EXPECT_EQ(1, afterEntry) << "a MIDI file cannot be played here";
  EXPECT_EQ("読み込み失敗！", boxes.LastText());
  EXPECT_EQ(1, afterNone) << "なし plays nothing";
  EXPECT_EQ(1, turn.m_sSound);
}

}  // namespace
}  // namespace cmdtest
