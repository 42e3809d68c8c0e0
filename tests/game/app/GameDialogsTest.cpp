// The game's two dialogs run modally on this thread over a hidden main window, driven from a
// second thread as a player would (clicks, keys through the dialog's own message loop, typed
// and pasted text): the start-up choice with user_data\Boot.dat, and the name entry.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "DialogLayout.h"
#include "TestSupport.h"
#include "foundation/DialogSeam.h"
#include "foundation/SoundTestSupport.h"
#include "game/app/BootSetting.h"
#include "game/app/FrameDriver.h"
#include "game/app/GameObjects.h"
#include "game/app/NameEntryDialog.h"
#include "game/app/StartupDialog.h"
#include "game/app/SystemIni.h"
#include "game/graphics/Display.h"
#include "resources/GameDialogIds.h"

namespace {

// The shown dialog of the thread; null while there is none.
HWND ShownDialog(DWORD threadId) {
  HWND found = nullptr;
  EnumThreadWindows(
      threadId,
      [](HWND w, LPARAM out) {
        char name[16] = {};
        GetClassNameA(w, name, sizeof name);
        if (std::string(name) != "#32770" || !IsWindowVisible(w)) return TRUE;
        *reinterpret_cast<HWND*>(out) = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// Runs `run` (which may show a modal dialog) on this thread while `drive` works the dialog
// from another, once it is shown.
template <class Run>
auto RunDriven(Run run, std::function<void(HWND)> drive) {
  const DWORD self = GetCurrentThreadId();
  std::atomic<bool> finished{false};
  std::thread driver([&] {
    const DWORD start = GetTickCount();
    HWND dialog = nullptr;
    while (!finished && !(dialog = ShownDialog(self)) && GetTickCount() - start < 10000) Sleep(10);
    if (dialog) drive(dialog);
  });
  auto result = run();
  finished = true;
  driver.join();
  return result;
}

void Click(HWND dialog, int id) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}
// A key as the dialog's message loop gets it from the keyboard: posted to the focused control.
void Key(HWND control, WPARAM key) {
  PostMessageA(control, WM_KEYDOWN, key, 1);
  PostMessageA(control, WM_KEYUP, key, 0xC0000001);
}
// Waits until the dialog's thread has handled what was posted before.
void Settle(HWND dialog) {
  Sleep(100);
  SendMessageA(dialog, WM_NULL, 0, 0);
}
int Checked(HWND dialog, int id) { return static_cast<int>(SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0)); }
std::string Text(HWND window) {
  char text[256] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}
std::string ItemText(HWND dialog, int id) { return Text(GetDlgItem(dialog, id)); }

std::vector<uint8_t> BootBytes(int mode, int dontAsk) {
  auto le = [](int v) {
    const uint32_t u = static_cast<uint32_t>(v);
    return std::vector<uint8_t>{static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
                                static_cast<uint8_t>(u >> 24)};
  };
  std::vector<uint8_t> bytes;
  for (int v : {677, 2, mode, dontAsk, 0}) {
    const std::vector<uint8_t> word = le(v);
    bytes.insert(bytes.end(), word.begin(), word.end());
  }
  return bytes;
}

class GameDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetRecordVersion(kRecordVersion, 1);
    CreateDirectoryA("user_data", nullptr);
    m_hMain = CreateWindowExA(0, "STATIC", "", WS_POPUP, 100, 100, 640, 480, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, m_hMain);
    g_GameWindow.m_hWnd = m_hMain;
    g_GameWindow.m_nX = 100;
    g_GameWindow.m_nY = 100;
    g_SystemData.m_strGameTitle = "テストゲーム";
    g_IniSettings.English = 0;
    g_BootSetting.SetDefault();
    g_GameOption.SetDefault();
    g_FrameDriver.m_nPlayMode = kSceneOptions;
    g_DDDisplay.bWindowed = 1;
  }
  void TearDown() override {
    g_GameWindow.m_hWnd = nullptr;
    DestroyWindow(m_hMain);
  }

  // Start-up's choice with System.ini's Direct3D; the dialog (if any) driven by `drive`.
  struct Choice {
    bool started;
    int direct3D;
    bool shown;
  };
  Choice Choose(int direct3D, std::function<void(HWND)> drive) {
    std::atomic<bool> shown{false};
    int device = direct3D;
    const bool started = RunDriven([&] { return ChooseDrawingDevice(device); },
                                   [&](HWND dialog) {
                                     shown = true;
                                     drive(dialog);
                                   });
    return {started, device, shown};
  }

  test::TempDir m_Dir{true};
  HWND m_hMain = nullptr;
};

// Boot.dat as it stood when the choice read it: there or not, damaged (kept beside it when it is
// saved over), held by another program that lets it go before Start or holds on, read-only (the
// two that cannot be saved are told in a box and keep their bytes).
TEST_F(GameDialogsTest, StartStoresTheButtonsInBootDat) {
  using test::FileAt;
  const struct {
    const char* what;
    std::vector<uint8_t> before;  // empty: no Boot.dat
    int clickDirectDraw;
    int clickDontAsk;
    int shownDirect3D, shownDirectDraw;
    std::vector<uint8_t> after;
    int direct3D;
    FileAt at = FileAt::Whole;
    bool told = false;  // "… の保存に失敗しました！"
  } cases[] = {
      {"first start", {}, 0, 0, 1, 0, BootBytes(1, 0), 1, FileAt::Missing},
      {"DirectDraw kept", BootBytes(0, 0), 0, 0, 0, 1, BootBytes(0, 0), 0},
      {"mode 5: no button, kept", BootBytes(5, 0), 0, 0, 0, 0, BootBytes(5, 0), 0},
      {"damaged: defaults", {1, 2, 3, 4}, 0, 0, 1, 0, BootBytes(1, 0), 1, FileAt::Damaged},
      // Read again at Start: the choice (both of its values) is saved.
      {"held at the read: defaults", BootBytes(0, 1), 0, 0, 1, 0, BootBytes(1, 0), 1, FileAt::HeldThenLetGo},
      {"held through Start", BootBytes(0, 1), 0, 0, 1, 0, BootBytes(0, 1), 1, FileAt::HeldOn, true},
      {"read-only", BootBytes(0, 0), 0, 0, 0, 1, BootBytes(0, 0), 0, FileAt::ReadOnly, true},
      {"DirectDraw, not again", {}, 1, 1, 1, 0, BootBytes(0, 1), 0, FileAt::Missing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int direct3DShown = -1, directDrawShown = -1, dontAskShown = -1;
    std::string title;
    RECT placed = {};
    cScopedBoxAnswerer boxes(IDOK);
    std::vector<uint8_t> before;
    Choice choice;
    {
      test::FileStanding file(kBootSettingPath, c.before, c.at);
      before = file.Before();
      choice = Choose(2, [&](HWND dialog) {
        direct3DShown = Checked(dialog, IDC_GAME_DIRECT3D);
        directDrawShown = Checked(dialog, IDC_GAME_DIRECTDRAW);
        dontAskShown = Checked(dialog, IDC_GAME_DONT_ASK);
        title = Text(dialog);
        GetWindowRect(dialog, &placed);
        if (c.clickDirectDraw) SendDlgItemMessageA(dialog, IDC_GAME_DIRECTDRAW, BM_CLICK, 0, 0);
        if (c.clickDontAsk) SendDlgItemMessageA(dialog, IDC_GAME_DONT_ASK, BM_CLICK, 0, 0);
        file.LetGoIf(FileAt::HeldThenLetGo);
        Click(dialog, IDC_GAME_START);
      });
    }
    EXPECT_TRUE(choice.shown);
    EXPECT_TRUE(choice.started);
    EXPECT_EQ(c.direct3D, choice.direct3D);
    EXPECT_EQ(c.shownDirect3D, direct3DShown);
    EXPECT_EQ(c.shownDirectDraw, directDrawShown);
    EXPECT_EQ(0, dontAskShown);
    EXPECT_EQ("テストゲーム", title) << "the game title as the caption";
    EXPECT_EQ(100 + 133, placed.left);
    EXPECT_EQ(100 + 104, placed.top);
    EXPECT_EQ(c.after, test::ReadFileBytes(kBootSettingPath));
    EXPECT_EQ(c.told ? 1 : 0, boxes.Count());
    if (c.told) {
      EXPECT_EQ(std::string(kBootSettingPath) + " の保存に失敗しました！", boxes.LastText());
    }
    const std::vector<std::string> kept = test::KeptBeside(kBootSettingPath);
    ASSERT_EQ(c.at == FileAt::Damaged ? 1u : 0u, kept.size()) << "the damaged bytes kept beside it";
    for (const std::string& copy : kept) {
      EXPECT_EQ(before, test::ReadFileBytes(copy));
      DeleteFileA(copy.c_str());
    }
  }

  // Not asked again: the stored mode, no dialog.
  const Choice again = Choose(2, [](HWND dialog) { Click(dialog, IDC_GAME_CANCEL); });
  EXPECT_TRUE(again.started);
  EXPECT_FALSE(again.shown);
  EXPECT_EQ(0, again.direct3D);
  ASSERT_TRUE(test::WriteFileBytes(kBootSettingPath, BootBytes(1, 1)));
  const Choice stored = Choose(3, [](HWND dialog) { Click(dialog, IDC_GAME_CANCEL); });
  EXPECT_TRUE(stored.started);
  EXPECT_FALSE(stored.shown);
  EXPECT_EQ(1, stored.direct3D);
}

TEST_F(GameDialogsTest, OnlyStartGoesOnAndOnlyAnOpenDeviceReadsBootDat) {
  // Cancel and the close box fail start-up; Escape ends nothing and Enter is Start.
  const struct {
    const char* what;
    std::function<void(HWND)> drive;
    bool started;
  } cases[] = {
      {"cancel", [](HWND dialog) { Click(dialog, IDC_GAME_CANCEL); }, false},
      {"close box", [](HWND dialog) { SendMessageA(dialog, WM_CLOSE, 0, 0); }, false},
      {"escape, then enter",
       [](HWND dialog) {
         HWND start = GetDlgItem(dialog, IDC_GAME_START);
         Key(start, VK_ESCAPE);
         Settle(dialog);
         EXPECT_TRUE(IsWindowVisible(dialog)) << "escape ends nothing";
         Key(start, VK_RETURN);
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DeleteFileA(kBootSettingPath);
    const Choice choice = Choose(2, c.drive);
    EXPECT_TRUE(choice.shown);
    EXPECT_EQ(c.started, choice.started);
    EXPECT_EQ(c.started, GetFileAttributesA(kBootSettingPath) != INVALID_FILE_ATTRIBUTES) << "only Start saves";
  }

  // Direct3D 0 and 1 neither read nor write Boot.dat.
  ASSERT_TRUE(test::WriteFileBytes(kBootSettingPath, BootBytes(5, 1)));
  for (int direct3D : {0, 1}) {
    const Choice choice = Choose(direct3D, [](HWND dialog) { Click(dialog, IDC_GAME_START); });
    EXPECT_TRUE(choice.started);
    EXPECT_FALSE(choice.shown);
    EXPECT_EQ(direct3D, choice.direct3D);
  }
  EXPECT_EQ(BootBytes(5, 1), test::ReadFileBytes(kBootSettingPath));

  // A Boot.dat that cannot be saved is reported and told in a box (English with the English
  // setting); the choice holds for this run.
  ASSERT_TRUE(DeleteFileA(kBootSettingPath));
  ASSERT_TRUE(RemoveDirectoryA("user_data"));
  const struct {
    int english;
    const char* text;  // after the path
    const char* caption;
  } boxTexts[] = {{0, " の保存に失敗しました！", "エラー"}, {1, " could not be saved!", "Error"}};
  test::ReportLogCapture log;
  for (const auto& c : boxTexts) {
    SCOPED_TRACE(c.caption);
    g_IniSettings.English = c.english;
    cScopedBoxAnswerer boxes(IDOK);
    const Choice unsaved = Choose(2, [](HWND dialog) {
      SendDlgItemMessageA(dialog, IDC_GAME_DIRECTDRAW, BM_CLICK, 0, 0);
      Click(dialog, IDC_GAME_START);
    });
    EXPECT_TRUE(unsaved.started);
    EXPECT_EQ(0, unsaved.direct3D);
    EXPECT_EQ(std::string(kBootSettingPath) + " を保存できません", log.Last());
    ASSERT_EQ(1, boxes.Count());
    EXPECT_EQ(std::string(kBootSettingPath) + c.text, boxes.LastText());
    EXPECT_EQ(c.caption, boxes.LastCaption());
  }
}

TEST_F(GameDialogsTest, TheStartUpDialogSpeaksEnglishWhenAsked) {
  g_IniSettings.English = 1;
  std::vector<std::string> texts;
  Choose(2, [&](HWND dialog) {
    for (int id : {IDC_GAME_MODE_GROUP, IDC_GAME_START, IDC_GAME_CANCEL, IDC_GAME_INI_NOTE, IDC_GAME_DONT_ASK,
                   IDC_GAME_DIRECT3D, IDC_GAME_DIRECTDRAW})
      texts.push_back(ItemText(dialog, id));
    texts.push_back(Text(dialog));
    Click(dialog, IDC_GAME_CANCEL);
  });
  const std::vector<std::string> expected = {"Drawing mode", "Start", "Cancel",
                                             "Configure the detail settings at \"System.ini\".",
                                             "Do not ask this dialog again", "Direct3D", "DirectDraw", "テストゲーム"};
  EXPECT_EQ(expected, texts);
}

// Japanese and English: every label of the start-up dialog (group box, radio buttons, check box,
// note) fits its control. (The picture placeholder, a static without an image, draws nothing
// where it meets the mode's frame.)
TEST_F(GameDialogsTest, EveryLabelOfTheStartUpDialogFitsInEitherLanguage) {
  for (int english : {0, 1}) {
    g_IniSettings.English = english;
    std::vector<std::string> cut;
    Choose(2, [&](HWND dialog) {
      for (const std::string& problem : test::LayoutProblems(dialog))
        if (problem.rfind("text cut: ", 0) == 0) cut.push_back(problem);
      Click(dialog, IDC_GAME_CANCEL);
    });
    EXPECT_EQ(std::vector<std::string>{}, cut) << (english ? "English" : "Japanese");
  }
}

// The name entry as request 1025 runs it.
void RunNameEntry(std::function<void(HWND)> drive) {
  RunDriven(
      [] {
        RunNameEntryDialog(nullptr);
        return 0;
      },
      std::move(drive));
}

TEST_F(GameDialogsTest, TheNameEntryKeepsThreeCharactersAndOnlyOkStores) {
  // Shown fully selected with the focus; typing replaces it and stops at three characters.
  std::string shown;
  DWORD selection = 0;
  HWND focus = nullptr, edit = nullptr;
  std::string label;
  RECT placed = {};
  RunNameEntry([&](HWND dialog) {
    edit = GetDlgItem(dialog, IDC_GAME_NAME_EDIT);
    shown = Text(edit);
    selection = static_cast<DWORD>(SendMessageA(edit, EM_GETSEL, 0, 0));
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info);
    focus = info.hwndFocus;
    label = ItemText(dialog, IDC_GAME_NAME_LABEL);
    GetWindowRect(dialog, &placed);
    for (char c : std::string("abcd")) SendMessageA(edit, WM_CHAR, static_cast<WPARAM>(c), 1);
    Key(edit, VK_RETURN);
  });
  EXPECT_EQ("aaa", shown);
  EXPECT_EQ(MAKELONG(0, 3), selection) << "the whole name selected";
  EXPECT_EQ(edit, focus);
  EXPECT_EQ("登録名(3文字まで)", label);
  EXPECT_EQ(100 + 240, placed.left) << "in a window: from the main window";
  EXPECT_EQ(100 + 220, placed.top);
  EXPECT_EQ("abc", g_GameOption.m_strName) << "Enter is OK";

  // Four double-byte characters pasted: three stay, 6 bytes.
  RunNameEntry([](HWND dialog) {
    HWND name = GetDlgItem(dialog, IDC_GAME_NAME_EDIT);
    SendMessageA(name, EM_SETSEL, 0, -1);
    SendMessageA(name, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("あいうえ"));
    Click(dialog, IDC_GAME_START);
  });
  EXPECT_EQ("あいう", g_GameOption.m_strName);
  EXPECT_EQ(6u, g_GameOption.m_strName.size());

  // Escape and other commands do nothing; the close request keeps the old name.
  bool openAfterEscape = false;
  RunNameEntry([&](HWND dialog) {
    HWND name = GetDlgItem(dialog, IDC_GAME_NAME_EDIT);
    SendMessageA(name, WM_CHAR, 'z', 1);
    Key(name, VK_ESCAPE);
    Click(dialog, IDCANCEL);
    Settle(dialog);
    openAfterEscape = IsWindowVisible(dialog) != 0;
    SendMessageA(dialog, WM_CLOSE, 0, 0);
  });
  EXPECT_TRUE(openAfterEscape);
  EXPECT_EQ("あいう", g_GameOption.m_strName);

  // An empty name is stored as it is.
  RunNameEntry([](HWND dialog) {
    SetDlgItemTextA(dialog, IDC_GAME_NAME_EDIT, "");
    Click(dialog, IDC_GAME_START);
  });
  EXPECT_EQ("", g_GameOption.m_strName);
}

// A name of three double-byte characters opens whole in its box, from its first character, and
// every text of the box fits, in either language.
TEST_F(GameDialogsTest, AThreeCharacterNameOpensWholeInItsBox) {
  for (int english : {0, 1}) {
    SCOPED_TRACE(english ? "English" : "Japanese");
    g_IniSettings.English = english;
    g_GameOption.m_strName = "魔法使";
    std::vector<std::string> problems;
    LRESULT first = -1;
    RunNameEntry([&](HWND dialog) {
      problems = test::LayoutProblems(dialog);
      HWND edit = GetDlgItem(dialog, IDC_GAME_NAME_EDIT);
      const LRESULT margins = SendMessageA(edit, EM_GETMARGINS, 0, 0);
      first = LOWORD(SendMessageA(edit, EM_CHARFROMPOS, 0, MAKELPARAM(LOWORD(margins) + 1, 4)));
      Click(dialog, IDC_GAME_START);
    });
    EXPECT_EQ(std::vector<std::string>{}, problems);
    EXPECT_EQ(0, first) << "the box shows the name from its start";
    EXPECT_EQ("魔法使", g_GameOption.m_strName);
  }
}

TEST_F(GameDialogsTest, TheNameEntryBindsByPlayModeAndPlacesItselfFullScreen) {
  g_IniSettings.English = 1;
  g_DDDisplay.bWindowed = 0;
  g_FrameDriver.m_nPlayMode = kSceneTitle;
  ASSERT_EQ(nullptr, g_pStageScene);
  EXPECT_EQ(nullptr, NameEntryTarget()) << "neither the options nor a stage";
  std::string shown, label;
  RECT placed = {};
  RunNameEntry([&](HWND dialog) {
    shown = ItemText(dialog, IDC_GAME_NAME_EDIT);
    label = ItemText(dialog, IDC_GAME_NAME_LABEL);
    GetWindowRect(dialog, &placed);
    SetDlgItemTextA(dialog, IDC_GAME_NAME_EDIT, "qq");
    Click(dialog, IDC_GAME_START);
  });
  EXPECT_EQ("", shown);
  EXPECT_EQ("     Name", label);
  EXPECT_EQ(240, placed.left) << "full screen: from the screen's corner";
  EXPECT_EQ(220, placed.top);
  EXPECT_EQ("aaa", g_GameOption.m_strName) << "nothing bound, nothing stored";
}

}  // namespace
