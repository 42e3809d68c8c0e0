// The editor's boxes and dialogs from its own templates under real keys (SendInput), the way a
// user meets them: every value box whose range starts above 1 typed digit by digit, pastes
// (Ctrl+V) into the text fields, and Escape in the modal dialogs that have no Cancel button.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <prsht.h>

#include <functional>
#include <string>

#include "SheetTestInput.h"
#include "TestSupport.h"
#include "editor/app/BitmapConvertDialog.h"
#include "editor/behaviour/CommandPanel.h"
#include "editor/behaviour/KeyCondDialog.h"
#include "editor/behaviour/SoundCodeDialogs.h"
#include "editor/framework/EditorState.h"
#include "editor/framework/FreeMemory.h"
#include "editor/framework/InputBox.h"
#include "editor/framework/SafeDelete.h"
#include "editor/framework/StringInputDialog.h"
#include "editor/model/EditConfig.h"
#include "editor/pages/DatabasePage.h"
#include "editor/pages/DatabaseWindow.h"
#include "editor/pages/FlowCommandPanel.h"
#include "editor/pages/GraphicPicker.h"
#include "editor/stage/StageBackDialog.h"
#include "editor/stage/StageDocument.h"
#include "editor/stage/StageSettingsSheet.h"
#include "editor/stage/WorldEventDialog.h"
#include "editor/stage/WorldMapSettingsDialog.h"
#include "foundation/DialogSeam.h"
#include "foundation/ModelessManager.h"
#include "foundation/WindowTestSupport.h"
#include "model/Database.h"
#include "model/Stage.h"
#include "model/WorldMap.h"
#include "resources/CommandDialogIds.h"
#include "resources/CondDialogIds.h"
#include "resources/DatabaseIds.h"
#include "resources/DbPageIds.h"
#include "resources/SharedDialogIds.h"
#include "resources/WorldMapIds.h"

namespace {

std::string TextOf(HWND edit) {
  char text[256] = "";
  GetWindowTextA(edit, text, sizeof text);
  return text;
}

// The loop a box runs in while the test types: a modal dialog's own (with its keyboard
// navigation), or the editor's, where every message passes the manager's filter.
using Loop = std::function<bool(const std::function<bool()>& done, int ms)>;
Loop ModalLoop(HWND dialog) {
  return [dialog](const std::function<bool()>& done, int ms) { return test::PumpDialogUntil(dialog, done, ms); };
}
bool EditorLoop(const std::function<bool()>& done, int ms) { return test::PumpManaged(g_ModelessManager, done, ms); }

// One box: the digits of a number of its range whose first digits lie below it, a number below
// the range and the minimum as the box shows it.
struct Typing {
  const char* inRange;
  const char* below;
  const char* minimum;
};

// Gives the box the keyboard and selects its text.
void TakeKeys(HWND edit, const Loop& loop) {
  const HWND top = GetAncestor(edit, GA_ROOT);
  SetForegroundWindow(top);
  loop([top] { return GetForegroundWindow() == top; }, 2000);
  SetFocus(edit);
  loop([edit] { return GetFocus() == edit; }, 1000);
  SendMessageA(edit, EM_SETSEL, 0, -1);
}

// Types the characters one at a time, each shown before the next; what the box showed after
// each, separated by "|".
std::string TypeEach(HWND edit, const char* keys, const Loop& loop) {
  std::string typed, shown;
  for (const char* p = keys; *p; ++p) {
    typed += *p;
    test::TypeCharacter(static_cast<wchar_t>(*p));
    loop([&] { return TextOf(edit) == typed; }, 1000);
    shown += (shown.empty() ? "" : "|") + TextOf(edit);
  }
  return shown;
}

std::string Prefixes(const char* keys) {
  std::string prefix, all;
  for (const char* p = keys; *p; ++p) {
    prefix += *p;
    all += (all.empty() ? "" : "|") + prefix;
  }
  return all;
}

// The steps every box goes through, then Enter with a number below the range still in it.
void TypeInto(HWND edit, const Typing& t, const Loop& loop) {
  ASSERT_NE(nullptr, edit);
  ASSERT_TRUE(IsWindowEnabled(edit));
  TakeKeys(edit, loop);
  EXPECT_EQ(Prefixes(t.inRange), TypeEach(edit, t.inRange, loop)) << "each digit as typed";
  test::PressKey(VK_TAB);
  loop([edit] { return GetFocus() != edit; }, 1000);
  EXPECT_EQ(t.inRange, TextOf(edit)) << "left with the number typed";
  TakeKeys(edit, loop);
  EXPECT_EQ(t.below, TypeEach(edit, t.below, loop)) << "a number below the range waits for the leave";
  test::PressKey(VK_TAB);
  loop([edit] { return GetFocus() != edit; }, 1000);
  EXPECT_EQ(t.minimum, TextOf(edit)) << "and shows the minimum when left";
  TakeKeys(edit, loop);
  TypeEach(edit, t.below, loop);
  test::PressKey(VK_RETURN);
}

class RealTypingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateDirectoryA("data", nullptr));
    ASSERT_TRUE(CreateDirectoryA("data\\database", nullptr));
    ASSERT_TRUE(CreateDirectoryA("e_data", nullptr));
    g_EditConfig.SetDefault();
    g_Database.SetDefault();
    g_Database.m_vCharaEffect.resize(3);
    g_Database.m_vCharaEffect[1].m_nKind = 13;  // 色変化: 色 16 … 207
    g_Database.m_vCharaEffect[1].m_naParam[3] = 100;
    g_Database.m_vCharaEffect[2].m_nKind = 2;  // 分割数 2 … 16
    g_Database.m_vCharaEffect[2].m_naParam[3] = 8;
    ASSERT_EQ(1, g_Database.SaveAll());
    g_StageDocument.ClearUndo();
    g_StageDocument.Reset();
    g_Stage.SetDefault();
    g_Stage.SetSize(40, 30, 0, 0);
    g_Stage.m_bLimitRight = 1;
    g_Stage.m_nScrollMaxX = 35;
    g_Stage.m_bLimitBottom = 1;
    g_Stage.m_nScrollMaxY = 25;
    g_Stage.m_dGravity = 0.4;
    g_Stage.m_nFrameRate = 60;
    g_Stage.m_vBack.assign(1, cEdStageBack());
    g_Stage.m_vBack[0].m_bColourFill = 1;
    g_Stage.m_vBack[0].m_nColour = 100;
    g_WorldMap.SetDefault();
    g_WorldMap.SetSize(50, 40);
    g_WorldMap.m_nBackColor = 100;
    m_Owner.SetLayout(200, 100, 10, 10, 1000, 1000, WS_POPUP | WS_CAPTION, 0, 0, kNoStatusBar, 0, 0);
    m_Owner.MoveTo(600, 600);
    ASSERT_TRUE(m_Owner.Create("owner"));
  }
  void TearDown() override {
    SafeDelete(&g_pStageSettingsSheet);
    g_StageDocument.ClearUndo();
  }

  // The stage settings sheet on its page; `type` gets the page, the loop runs until the sheet
  // has closed by OK.
  static void InStageSheet(int page, const std::function<void(HWND)>& type) {
    ASSERT_EQ(1, OpenStageSettings(nullptr));
    g_pStageSettingsSheet->SetCurPage(page);
    EditorLoop(nullptr, 100);
    type(g_pStageSettingsSheet->m_Pages[static_cast<size_t>(page)]->m_hWnd);
    EXPECT_TRUE(EditorLoop([] { return g_pStageSettingsSheet == nullptr; }, 10000)) << "OK closed the sheet";
  }
  // The database window on a page with the row of its list selected; `type` gets the page, the
  // loop runs until the window has closed by OK.
  void InDatabase(int pageIndex, int listId, int row, const std::function<void(HWND)>& type) {
    ASSERT_EQ(1, OpenDatabaseWindow(&m_Owner, &g_ModelessManager));
    g_pDatabaseWindow->SetCurPage(pageIndex);
    EditorLoop(nullptr, 100);
    const HWND page = g_pDatabaseWindow->m_lpPage[pageIndex]->m_hWnd;
    const HWND list = GetDlgItem(page, listId);
    SendMessageA(list, LB_SETSEL, FALSE, -1);
    SendMessageA(list, LB_SETSEL, TRUE, row);
    SendMessageA(list, LB_SETCARETINDEX, static_cast<WPARAM>(row), 0);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(listId, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    EditorLoop(nullptr, 100);
    type(page);
    EXPECT_TRUE(EditorLoop([] { return g_pDatabaseWindow == nullptr; }, 10000)) << "OK closed the window";
  }
  // A modal dialog that `open` runs; `type` gets it once it is shown and active.
  static void InModal(const std::function<HWND()>& live, const std::function<void(HWND)>& type,
                      const std::function<void()>& open) {
    const bool ran = test::ModalStep::Run(
        [&] { return test::ReadyForKeys(live()); },
        [&] {
          const HWND dialog = live();
          if (!dialog) return;
          type(dialog);
          test::PumpDialogUntil(dialog, [dialog] { return !IsWindowVisible(dialog); }, 3000);
          if (IsWindowVisible(dialog)) SendMessageA(dialog, WM_CLOSE, 0, 0);  // never left open by a failure
        },
        open, 10000);
    EXPECT_TRUE(ran);
  }

  test::TempDir m_Dir{true};
  cScopedFreeMemory m_Memory{64ull << 30};
  test::TopWindowOf<71> m_Owner;
};

// Each digit shows as typed, leaving the box (Tab) shows the number typed, a number below the
// range shows the minimum when the box is left, and one typed below the range and taken by OK
// (Enter, without leaving the box) is stored as the minimum, never below it.
TEST_F(RealTypingTest, EveryValueBoxTakesAnyNumberOfItsRangeTypedDigitByDigit) {
  const auto worldMap = [](int id) {
    return [id](const Typing& t) {
      InModal([] { return g_pWorldMapSettingsDialog ? g_pWorldMapSettingsDialog->m_hWnd : nullptr; },
              [&t, id](HWND d) { TypeInto(GetDlgItem(d, id), t, ModalLoop(d)); },
              [] {
                cWorldMapSettingsDialog dialog(IDD_WORLD_MAP_SETTINGS, nullptr, 0, nullptr);
                dialog.DoModal(0);
              });
    };
  };
  const auto stagePage = [](int page, int id) {
    return [page, id](const Typing& t) {
      InStageSheet(page, [&t, id](HWND p) { TypeInto(GetDlgItem(p, id), t, EditorLoop); });
    };
  };
  const auto background = [](const Typing& t) {
    InStageSheet(0, [&t](HWND basic) {
      InModal([] { return g_pStageBackDialog ? g_pStageBackDialog->m_hWnd : nullptr; },
              [&t](HWND d) { TypeInto(GetDlgItem(d, 1251), t, ModalLoop(d)); },
              [basic] { SendMessageA(basic, WM_COMMAND, MAKEWPARAM(1220, BN_CLICKED), 0); });
      // The background dialog stored into the page's copy; the sheet's OK takes it.
      SendMessageA(g_pStageSettingsSheet->m_hWnd, PSM_PRESSBUTTON, PSBTN_OK, 0);
    });
  };
  const auto charaEffect = [this](int row) {
    return [this, row](const Typing& t) {
      InDatabase(kPageCharaEffect, IDC_DB_CHARA_EFFECT_LIST, row,
                 [&t](HWND page) { TypeInto(GetDlgItem(page, IDC_KE_PARAM4), t, EditorLoop); });
    };
  };
  cEdKeyCond key;
  const auto keyCondTo = [this, &key](const Typing& t) {
    key = cEdKeyCond();
    key.m_sPressMin = 30;  // "to" starts at "from"
    key.m_sPressMax = 40;
    InModal(
        [] {
          const cKeyCondDialog* d = cInstanceProc<cKeyCondDialog>::s_lpInstance;
          return d && d->m_bInitialised ? d->m_hWnd : nullptr;
        },
            [&t](HWND d) { TypeInto(GetDlgItem(d, IDC_KC_PRESS_TO), t, ModalLoop(d)); },
            [this, &key] {
              ItemDialogParam<cEdKeyCond> params;
              params.lpElement = &key;
              cKeyCondDialog dialog(IDD_KEY_COND, &m_Owner, &params, nullptr, nullptr, 0);
              dialog.DoModal(0);
            });
  };

  const struct {
    const char* name;
    Typing typing;
    std::function<void(const Typing&)> run;
    std::function<double()> stored;
    double minimum;
  } boxes[] = {
      {"ワールドマップの設定: 横幅 (20～200)", {"35", "5", "20"}, worldMap(IDC_WS_WIDTH),
       [] { return g_WorldMap.m_nWidth; }, 20},
      {"ワールドマップの設定: 縦幅 (15～150)", {"120", "9", "15"}, worldMap(IDC_WS_HEIGHT),
       [] { return g_WorldMap.m_nHeight; }, 15},
      {"ワールドマップの設定: 背景色 (16～207)", {"150", "8", "16"}, worldMap(IDC_WS_COLOUR),
       [] { return g_WorldMap.m_nBackColor; }, 16},
      {"ステージの設定: 横幅 (20～512)", {"35", "5", "20"}, stagePage(0, 11210), [] { return g_Stage.m_nWidth; }, 20},
      {"ステージの設定: 縦幅 (15～512)", {"120", "9", "15"}, stagePage(0, 11211), [] { return g_Stage.m_nHeight; },
       15},
      {"ステージの設定: 横スクロールの最大値 (19～511)", {"150", "5", "19"}, stagePage(0, 11216),
       [] { return g_Stage.m_nScrollMaxX; }, 19},
      {"ステージの設定: 縦スクロールの最大値 (14～511)", {"120", "5", "14"}, stagePage(0, 11220),
       [] { return g_Stage.m_nScrollMaxY; }, 14},
      {"ステージの設定: 重力 (0.1～1.0)", {"0.5", "0", "0.1"}, stagePage(0, 11223), [] { return g_Stage.m_dGravity; },
       0.1},
      {"高度な設定: フレームレート (30～120)", {"45", "2", "30"}, stagePage(1, 11222),
       [] { return g_Stage.m_nFrameRate; }, 30},
      {"背景: 色番号 (16～207)", {"150", "8", "16"}, background, [] { return g_Stage.m_vBack[0].m_nColour; }, 16},
      {"キャラエフェクト 色変化: 色 (16～207)", {"150", "8", "16"}, charaEffect(0),
       [] { return g_Database.m_vCharaEffect[1].m_naParam[3]; }, 16},
      {"キャラエフェクト: 分割数 (2～16)", {"12", "1", "2"}, charaEffect(1),
       [] { return g_Database.m_vCharaEffect[2].m_naParam[3]; }, 2},
      {"キー条件: 押し続け、まで (押し続け 30 から)", {"45", "5", "30"}, keyCondTo,
       [&key] { return key.m_sPressMax; }, 30},
  };
  for (const auto& box : boxes) {
    SCOPED_TRACE(box.name);
    box.run(box.typing);
    EXPECT_DOUBLE_EQ(box.minimum, box.stored()) << "OK with a number below the range stores the minimum";
  }
}

std::string Repeat(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// Pastes with Ctrl+V over the whole text of the field, then takes the window's OK with Enter;
// what the field showed after the paste.
std::string PasteInto(HWND edit, const std::string& clip, const Loop& loop) {
  if (!edit) return "(no field)";
  TakeKeys(edit, loop);
  const std::string before = TextOf(edit);
  EXPECT_TRUE(test::PutTextOnClipboard(clip));
  test::SendKey(VK_CONTROL, false);
  test::PressKey('V');
  test::SendKey(VK_CONTROL, true);
  loop([&] { return TextOf(edit) != before; }, 1500);
  loop(nullptr, 100);
  const std::string shown = TextOf(edit);
  test::PressKey(VK_RETURN);
  return shown;
}

// A paste longer than a field's limit is cut there on a whole character (a 12-character name of
// the database keeps 12 of 64 characters), and control characters pasted into a one-line field
// (the code command's too, whose descriptor leaves the line count at its default) never reach it
// nor the file it is stored in.
TEST_F(RealTypingTest, APasteIntoATextFieldIsCutAtItsLimitAndLosesItsControlCharacters) {
  const std::string controls = "ab\x01\x07\x1b\x7f" "cd\tef";
  std::string shown;
  const auto databaseName = [this, &shown](const std::string& clip) {
    InDatabase(kPageAnimeSet, IDC_DB_ANIME_SET_LIST, 0,
               [&](HWND page) { shown = PasteInto(GetDlgItem(page, IDC_DB_NAME), clip, EditorLoop); });
  };
  const auto stageName = [&shown](const std::string& clip) {
    InStageSheet(0, [&](HWND page) { shown = PasteInto(GetDlgItem(page, 1002), clip, EditorLoop); });
  };
  cEdWorldEvent event;
  const auto worldEvent = [this, &shown, &event](int id) {
    return [this, &shown, &event, id](const std::string& clip) {
      event.SetDefault();
      InModal([] { return g_pWorldEventDialog ? g_pWorldEventDialog->m_hWnd : nullptr; },
              [&](HWND d) { shown = PasteInto(GetDlgItem(d, id), clip, ModalLoop(d)); },
              [this, &event] { RunWorldEventDialog(&m_Owner, nullptr, &event); });
    };
  };
  std::string variable;
  const auto variableName = [&shown, &variable](const std::string& clip) {
    variable = "old";
    InModal([] { return g_pStringInputDialog ? g_pStringInputDialog->m_hWnd : nullptr; },
            [&](HWND d) { shown = PasteInto(GetDlgItem(d, IDC_INPUT_EDIT), clip, ModalLoop(d)); },
            [&variable] { InputString(nullptr, nullptr, &variable, 12, 1, "変数名の入力", nullptr, 0); });
  };

  cEdCommand code;
  cCommandDialog* codeDialog = nullptr;
  const auto codeLine = [this, &shown, &code, &codeDialog](const std::string& clip) {
    code = cEdCommand();
    cScopedBoxAnswerer refusal;  // a code the check refuses keeps the dialog open: closed below
    InModal([&codeDialog] { return codeDialog ? codeDialog->m_hWnd : nullptr; },
            [&](HWND d) { shown = PasteInto(GetDlgItem(d, IDC_CODE_TEXT), clip, ModalLoop(d)); },
            [this, &code, &codeDialog] {
              CommandEditContext context;
              context.lpCommand = &code;
              RunCommandDialogOf<cCmdCodeDialog>({IDD_CMD_CODE, &m_Owner, context, nullptr, nullptr, &codeDialog});
            });
  };

  const struct {
    const char* name;
    std::string clip;
    std::string kept;
    std::function<void(const std::string&)> paste;
    std::function<std::string()> stored;
  } fields[] = {
      {"データベースの名称 (12 文字)", std::string(64, 'A'), std::string(12, 'A'), databaseName,
       [] { return g_Database.m_vAnimeSet[0].m_strName; }},
      {"データベースの名称: 全角", Repeat("あ", 30), Repeat("あ", 12), databaseName,
       [] { return g_Database.m_vAnimeSet[0].m_strName; }},
      {"データベースの名称: 制御文字", controls, "abcdef", databaseName,
       [] { return g_Database.m_vAnimeSet[0].m_strName; }},
      {"ステージ名 (30 バイト)", "x" + Repeat("あ", 20), "x" + Repeat("あ", 14), stageName,
       [] { return g_Stage.m_strName; }},
      {"イベント名 (20 バイト)", Repeat("あ", 15), Repeat("あ", 10), worldEvent(IDC_WE_NAME),
       [&event] { return event.m_strName; }},
      {"ワールド名: 制御文字", controls, "abcdef", worldEvent(IDC_WE_WORLD_NAME),
       [&event] { return event.m_vPages.empty() ? std::string() : event.m_vPages[0].m_strWorldName; }},
      {"変数名の入力 (12 文字)", std::string(20, 'x'), std::string(12, 'x'), variableName,
       [&variable] { return variable; }},
      {"コードの実行: 制御文字", "hp\x01 = hp\x07 + 10\x1b", "hp = hp + 10", codeLine,
       [&code] { return code.m_strText; }},
  };
  for (const auto& field : fields) {
    SCOPED_TRACE(field.name);
    shown.clear();
    field.paste(field.clip);
    EXPECT_EQ(field.kept, shown);
    EXPECT_EQ(field.kept, field.stored()) << "OK stored what the field showed";
  }
}

// Escape in a modal dialog without a Cancel button closes it as its close box does: the bitmap
// conversion tool, the graphic picker (nothing picked) and the two command panels (no command
// kind chosen).
TEST_F(RealTypingTest, EscapeClosesTheModalDialogsWithoutACancelButton) {
  int16_t picked = 7;
  cEdCommand command;
  const struct {
    const char* name;
    std::function<HWND()> live;
    std::function<int()> run;
  } dialogs[] = {
      {"ビットマップ変換ツール", [] { return g_pBitmapConvertDialog ? g_pBitmapConvertDialog->m_hWnd : nullptr; },
       [this] { return RunBitmapConvertDialog(&m_Owner, nullptr); }},
      {"グラフィック", [] { return g_pGraphicPicker ? g_pGraphicPicker->m_hWnd : nullptr; },
       [this, &picked] { return RunGraphicPicker(&picked, kPickBlocks, &m_Owner, nullptr); }},
      {"コマンド", [] { return g_pCommandPanel ? g_pCommandPanel->m_hWnd : nullptr; },
       [this, &command] {
         CommandEditContext context;
         context.lpCommand = &command;
         context.bNewCommand = 1;
         cCommandPanel panel(IDD_COMMAND_PANEL, &m_Owner, context, nullptr, nullptr, 0);
         return panel.DoModal(0);
       }},
      {"コマンド (アイテムの効果)", [] { return g_pFlowCommandPanel ? g_pFlowCommandPanel->m_hWnd : nullptr; },
       [this, &command] {
         ItemDialogParam<cEdCommand> param;
         param.lpElement = &command;
         param.bNewElement = 1;
         cFlowCommandPanel panel(IDD_FLOW_COMMAND_PANEL, &m_Owner, &param, nullptr, nullptr, 0);
         return panel.DoModal(0);
       }},
  };
  for (const auto& dialog : dialogs) {
    SCOPED_TRACE(dialog.name);
    bool closedByEscape = false;
    int result = -1;
    InModal(dialog.live,
            [&](HWND d) {
              test::PressKey(VK_ESCAPE);
              closedByEscape = test::PumpDialogUntil(d, [d] { return !IsWindowVisible(d); }, 3000);
            },
            [&] { result = dialog.run(); });
    EXPECT_TRUE(closedByEscape);
    EXPECT_EQ(0, result);
  }
  EXPECT_EQ(7, picked) << "the picker picked nothing";
  EXPECT_EQ(0, command.m_cKind) << "no kind was chosen";
}

}  // namespace
