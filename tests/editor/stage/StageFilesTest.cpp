// The stage editor's file operations in a copy of the sample project, with the file dialogs and
// boxes answered in-process: overwriting and saving as (files of an older version moved, kept or
// deleted), failed writes that keep everything, the question before closing, opening and
// stage-palette loads that keep the stage when the file is bad, and a test play of a stand-in
// game program.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../app/ManagerLoop.h"
#include "../app/SampleProjectCopy.h"
#include "TestSupport.h"
#include "editor/framework/EditorState.h"
#include "editor/framework/FreeMemory.h"
#include "editor/model/EditConfig.h"
#include "editor/stage/StageDocument.h"
#include "editor/stage/NewStage.h"
#include "editor/stage/StageEditorWindow.h"
#include "editor/stage/TestPlay.h"
#include "foundation/DialogSeam.h"
#include "foundation/ModelessManager.h"
#include "model/PaletteFiles.h"
#include "model/PrjOption.h"
#include "model/Stage.h"
#include "model/StageFile.h"
#include "resources/EditorIds.h"

namespace {

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

class StageFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::CopySampleProject(m_Dir.Path(), true));
    CreateDirectoryA("e_data", nullptr);
    CreateDirectoryA("data\\stgq", nullptr);
    SetScrollBarIds(IDC_STAGE_HSCROLL, IDC_STAGE_VSCROLL);
    g_EditConfig.SetDefault();
    m_Option = g_PrjOption;
    g_bTestPlayBusy = 0;
    g_StageDocument.ClearUndo();
    g_StageDocument.Reset();
    g_Stage.SetDefault();
    g_Stage.SetSize(20, 15, 0, 0);
    g_Stage.m_nUndoCount = 3;
    cEdChara hero;
    hero.m_sGraphic = 1;
    hero.m_cOperation = kOperatedByPlayer;
    g_Stage.SetCharaAt(2 + (3 << g_Stage.m_nShift), hero);
    g_StageDocument.m_bStageOpen = 1;
    g_StageDocument.ResizeUndoHistory(3, g_Stage.m_nPitch, g_Stage.m_nHeight);
    m_Window = std::make_unique<cStageEditorWindow>(IDD_STAGE_EDITOR, nullptr, 1, &g_ModelessManager);
    m_Window->CreateModeless(0, 1);
    ASSERT_NE(nullptr, m_Window->m_hWnd);
  }
  void TearDown() override {
    m_Window.reset();
    ReleaseTestPlayProcess();
    g_bTestPlayBusy = 0;
    g_PrjOption = m_Option;
    g_StageDocument.ClearUndo();
    g_StageDocument.m_bStageOpen = 0;
    g_StageDocument.m_strStagePath.clear();
    SetScrollBarIds(0, 0);
  }
  // A stage file of the current stage under a name, with the document on it and unchanged.
  void OnFile(const std::string& path) {
    ASSERT_TRUE(g_Stage.Save(path));
    g_StageDocument.m_strStagePath = path;
    g_StageDocument.m_bStageModified = 0;
  }
  static int UndoEntries() { return static_cast<int>(g_StageDocument.m_vUndoBlock.size()); }

  test::TempDir m_Dir{true};
  cScopedFreeMemory m_Memory{64ull << 30};
  cEdPrjOption m_Option;
  std::unique_ptr<cStageEditorWindow> m_Window;
};

TEST_F(StageFilesTest, OverwriteWritesOnlyChangesAndAFailedWriteKeepsTheFileAndTheFlag) {
  const std::string file = "data\\stgq\\x.stgq_677";
  OnFile(file);
  const std::vector<uint8_t> marker = {1, 2, 3, 4};
  ASSERT_TRUE(test::WriteFileBytes(file, marker));
  cScopedFileDialogAnswerer dialogs("");
  cScopedBoxAnswerer boxes(IDOK);
  // Nothing changed: nothing is written, nothing asked.
  EXPECT_EQ(1, m_Window->SaveStage(1));
  EXPECT_EQ(marker, test::ReadFileBytes(file));
  EXPECT_EQ(0, dialogs.Count());
  EXPECT_EQ(0, boxes.Count());

  // A changed stage over a file it cannot replace (read-only, or held open by another program with
  // any sharing): the file and the flag stay, and the box says why and what to do.
  const std::string held = "別のプログラムがこのファイルを開いています。ファイルは保存前のままです。\nそのプログラムを閉じてから";
  const struct {
    const char* name;
    bool readOnly;
    DWORD share;  // held open with this sharing, unless read-only
    std::string why;
  } cases[] = {
      {"read-only", true, 0, "このファイルは読み取り専用です。ファイルは保存前のままです。\n読み取り専用を外してから"},
      {"held with no sharing", false, 0, held},
      {"held with read, write and delete sharing", false, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, held},
      {"held with delete sharing only", false, FILE_SHARE_DELETE, held},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g_StageDocument.m_bStageModified = 1;
    HANDLE holder = INVALID_HANDLE_VALUE;
    if (c.readOnly) {
      ASSERT_TRUE(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY));
    } else {
      holder = CreateFileA(file.c_str(), GENERIC_READ, c.share, nullptr, OPEN_EXISTING, 0, nullptr);
      ASSERT_NE(INVALID_HANDLE_VALUE, holder);
    }
    EXPECT_EQ(0, m_Window->SaveStage(1));
    if (holder != INVALID_HANDLE_VALUE) CloseHandle(holder);
    SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(marker, test::ReadFileBytes(file));
    EXPECT_EQ(1, g_StageDocument.m_bStageModified);
    EXPECT_EQ(file + " の保存に失敗しました！\n" + c.why + "、もう一度保存してください。", boxes.LastText());
    EXPECT_FALSE(Exists("data\\work\\x.stgq_677.tmp"));
  }

  // Writable again: written through, no backup left behind.
  EXPECT_EQ(1, m_Window->SaveStage(1));
  EXPECT_EQ(0, g_StageDocument.m_bStageModified);
  cEdStage read;
  EXPECT_TRUE(read.Load(file));
  EXPECT_EQ(20, read.m_nWidth);
  EXPECT_FALSE(Exists("data\\work\\x.stgq_677"));
  EXPECT_EQ(0, dialogs.Count());
}

// A save typed for real (Ctrl+S, and saving as through the file menu: Alt+F, then A) leaves the
// editor taking its keys at once: the progress window gives the activation back to the editor as
// it goes, and Ctrl+Z undoes without a click on the editor first.
TEST_F(StageFilesTest, AfterASaveTheEditorTakesItsKeysAtOnce) {
  OnFile("data\\stgq\\x.stgq_677");
  cScopedFileDialogAnswerer dialogs(m_Dir.File("data\\stgq\\y.stgq_677"));
  cScopedBoxAnswerer boxes(IDOK);
  const HWND window = m_Window->m_hWnd;
  const int cell = 5 + (5 << g_Stage.m_nShift);
  const auto ctrlS = [] {
    test::SendKey(VK_CONTROL, false);
    test::PressKey('S');
    test::SendKey(VK_CONTROL, true);
  };
  const auto saveAs = [] {
    test::SendKey(VK_MENU, false);
    test::PressKey('F');
    test::SendKey(VK_MENU, true);
    test::PressKey('A');
  };
  const struct {
    const char* name;
    std::function<void()> type;
    const char* path;
  } cases[] = {{"Ctrl+S", ctrlS, "data\\stgq\\x.stgq_677"}, {"save as", saveAs, ".\\data\\stgq\\y.stgq_677"}};
  int16_t graphic = 7;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cStageEditorWindow::RecordUndo(kLayerBlocks);
    g_Stage.m_vBlock.Place(cell).m_sGraphic = graphic++;
    g_StageDocument.m_bStageModified = 1;
    const int undo = g_StageDocument.m_nUndoCount;
    SetForegroundWindow(window);
    SetFocus(window);
    test::Pump(nullptr, 100);
    ASSERT_EQ(window, GetActiveWindow());
    c.type();
    ASSERT_TRUE(test::Pump([] { return g_StageDocument.m_bStageModified == 0; }, 10000));
    EXPECT_EQ(c.path, g_StageDocument.m_strStagePath);
    test::Pump(nullptr, 200);
    EXPECT_EQ(window, GetActiveWindow());
    test::SendKey(VK_CONTROL, false);
    test::PressKey('Z');
    test::SendKey(VK_CONTROL, true);
    EXPECT_TRUE(test::Pump([undo] { return g_StageDocument.m_nUndoCount == undo - 1; }))
        << g_StageDocument.m_nUndoCount;
  }
  EXPECT_EQ(1, dialogs.Count());
  EXPECT_EQ(0, boxes.Count());
}

TEST_F(StageFilesTest, AnOlderVersionFileIsMovedKeptOrDeletedOnlyWhenSavedUnderTheNewExtension) {
  struct Case {
    int overwrite;
    int option;
    bool oldStays, inOldVersionFolder;
  } cases[] = {
      {1, OldStageMove, false, true},
      {1, OldStageKeep, true, false},
      {1, OldStageDelete, false, false},
      {0, OldStageMove, true, false},  // save as never touches the older file
  };
  const std::string old = "data\\stgq\\x.stgq_600", moved = "data\\stgq\\old_ver\\x.stgq_600";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.overwrite * 10 + c.option);
    DeleteFileA(moved.c_str());
    DeleteFileA("data\\stgq\\x.stgq_677");
    OnFile(old);
    g_StageDocument.m_bStageModified = 1;
    g_PrjOption.m_nOldStageFile = c.option;
    cScopedFileDialogAnswerer dialogs(m_Dir.File("data\\stgq\\x.stgq_677"));
    cScopedBoxAnswerer boxes(IDOK);
    ASSERT_EQ(1, m_Window->SaveStage(c.overwrite));
    EXPECT_EQ(1, dialogs.Count());
    EXPECT_EQ(1, dialogs.LastSave());
    EXPECT_EQ(c.overwrite ? "data\\stgq\\x.stgq_677" : "", dialogs.LastName());
    EXPECT_EQ("stgq_677", dialogs.LastExtension());
    EXPECT_EQ(".\\data\\stgq\\x.stgq_677", g_StageDocument.m_strStagePath);
    EXPECT_EQ(0, g_StageDocument.m_bStageModified);
    EXPECT_TRUE(Exists("data\\stgq\\x.stgq_677"));
    EXPECT_EQ(c.oldStays, Exists(old));
    EXPECT_EQ(c.inOldVersionFolder, Exists(moved));
    EXPECT_EQ(0, boxes.Count());
  }

  // The new file could not be written: the older file stays whatever the option.
  OnFile(old);
  g_StageDocument.m_bStageModified = 1;
  g_PrjOption.m_nOldStageFile = OldStageDelete;
  DeleteFileA("data\\stgq\\x.stgq_677");
  ASSERT_TRUE(CreateDirectoryA("data\\stgq\\x.stgq_677", nullptr));  // in the file's way
  cScopedFileDialogAnswerer dialogs(m_Dir.File("data\\stgq\\x.stgq_677"));
  cScopedBoxAnswerer boxes(IDOK);
  EXPECT_EQ(0, m_Window->SaveStage(1));
  EXPECT_TRUE(Exists(old));
  EXPECT_EQ(old, g_StageDocument.m_strStagePath);
  EXPECT_EQ(1, g_StageDocument.m_bStageModified);
  EXPECT_EQ(1, boxes.Count());
}

TEST_F(StageFilesTest, ClosingAsksForTheStageThenTheCommonPaletteAndStaysOpenWhenNoSaveHappened) {
  g_StageDocument.m_bStageModified = 1;
  g_StageDocument.m_bCommonPaletteModified = 1;
  std::vector<std::string> asked;
  // The answers in turn (the seam copies its answerer for every box: the turn is kept outside).
  const auto answerWith = [&asked](std::vector<int> answers) {
    auto left = std::make_shared<std::vector<int>>(std::move(answers));
    return [&asked, left](const char* text, const char*, UINT) {
      asked.push_back(text);
      const int answer = left->empty() ? IDOK : left->front();
      if (!left->empty()) left->erase(left->begin());
      return answer;
    };
  };
  const std::string stageQuestion = "ステージが変更された可能性があります。\n保存しますか？";
  const std::string paletteQuestion = "コモンパレットが変更された可能性があります。\n保存しますか？";
  {
    // Yes, but the save dialog is cancelled: the window stays.
    cScopedFileDialogAnswerer dialogs([](const OPENFILENAMEA&, int, std::string&) { return 0; });
    cScopedBoxAnswerer boxes(answerWith({IDYES}));
    EXPECT_EQ(0, m_Window->ConfirmSave());
    EXPECT_EQ(std::vector<std::string>{stageQuestion}, asked);
    EXPECT_EQ(1, g_StageDocument.m_bStageModified);
  }
  asked.clear();
  {
    cScopedBoxAnswerer boxes(answerWith({IDNO, IDCANCEL}));
    EXPECT_EQ(0, m_Window->ConfirmSave());
    EXPECT_EQ((std::vector<std::string>{stageQuestion, paletteQuestion}), asked);
  }
  asked.clear();
  {
    // Yes to both: the stage is saved where the user says and the common palette is written.
    DeleteFileA(kCommonPaletteFile);
    cScopedFileDialogAnswerer dialogs(m_Dir.File("data\\stgq\\y.stgq_677"));
    cScopedBoxAnswerer boxes(answerWith({IDYES, IDYES}));
    EXPECT_EQ(1, m_Window->ConfirmSave());
    EXPECT_EQ((std::vector<std::string>{stageQuestion, paletteQuestion}), asked);
    EXPECT_EQ(0, g_StageDocument.m_bStageModified);
    EXPECT_EQ(0, g_StageDocument.m_bCommonPaletteModified);
    EXPECT_TRUE(Exists("data\\stgq\\y.stgq_677"));
    EXPECT_TRUE(Exists(kCommonPaletteFile));
  }
}

TEST_F(StageFilesTest, OpenCloseAndNewAskBeforeUnsavedEditsGoAndCancelKeepsTheStageAndItsHistory) {
  const std::string file = "data\\stgq\\open.stgq_677";
  cEdStage other;
  other.SetDefault();
  other.SetSize(33, 17, 0, 0);
  ASSERT_TRUE(other.Save("data\\stgq\\other.stgq_677"));
  const std::string question = "ステージが変更された可能性があります。\n保存しますか？";
  const int cell = 5 + (5 << g_Stage.m_nShift);
  // An edit as the pens make it: one undo step, then the changed cell.
  const auto edit = [cell] {
    cStageEditorWindow::RecordUndo(kLayerBlocks);
    g_Stage.m_vBlock.Place(cell).m_sGraphic = 7;
    g_StageDocument.m_bStageModified = 1;
  };
  struct Case {
    const char* name;
    std::function<void(cStageEditorWindow&)> run;
  } cases[] = {
      {"open", [](cStageEditorWindow& w) { w.RunCommand(IDM_OPEN_STAGE); }},
      {"close", [](cStageEditorWindow& w) { w.RunCommand(IDM_CLOSE_STAGE); }},
      {"new", [](cStageEditorWindow& w) { CreateNewStage(&w, &g_ModelessManager, &w); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OnFile(file);
    g_StageDocument.ResizeUndoHistory(3, g_Stage.m_nPitch, g_Stage.m_nHeight);
    edit();
    cScopedFileDialogAnswerer dialogs(m_Dir.File("data\\stgq\\other.stgq_677"));
    cScopedBoxAnswerer boxes(IDCANCEL);
    c.run(*m_Window);
    EXPECT_EQ(1, boxes.Count());
    EXPECT_EQ(question, boxes.LastText());
    EXPECT_EQ("保存確認", boxes.LastCaption());
    EXPECT_EQ(0, dialogs.Count()) << "nothing chosen, nothing written";
    EXPECT_EQ(1, g_StageDocument.m_bStageOpen);
    EXPECT_EQ(file, g_StageDocument.m_strStagePath);
    EXPECT_EQ(1, g_StageDocument.m_bStageModified);
    EXPECT_EQ(20, g_Stage.m_nWidth);
    EXPECT_EQ(1, g_StageDocument.m_nUndoCount);
    cStageEditorWindow::RecordUndo(kLayerBlocks);  // the history still records and undoes
    g_StageDocument.Undo(cStageDocument::StageGrids());
    g_StageDocument.Undo(cStageDocument::StageGrids());
    EXPECT_EQ(0, g_Stage.m_vBlock.Find(cell) ? g_Stage.m_vBlock.Find(cell)->m_sGraphic : 0);
  }

  // Yes saves the edits before another stage is opened; No gives them up.
  OnFile(file);
  edit();
  {
    cScopedFileDialogAnswerer dialogs(m_Dir.File("data\\stgq\\other.stgq_677"));
    cScopedBoxAnswerer boxes(IDYES);
    m_Window->RunCommand(IDM_OPEN_STAGE);
    EXPECT_EQ(1, boxes.Count());
    EXPECT_EQ(33, g_Stage.m_nWidth);
  }
  cEdStage saved;
  ASSERT_TRUE(saved.Load(file));
  ASSERT_NE(nullptr, saved.m_vBlock.Find(cell));
  EXPECT_EQ(7, saved.m_vBlock.Find(cell)->m_sGraphic);
  g_StageDocument.m_bStageModified = 1;
  {
    cScopedBoxAnswerer boxes(IDNO);
    m_Window->RunCommand(IDM_CLOSE_STAGE);
    EXPECT_EQ(1, boxes.Count());
    EXPECT_EQ(0, g_StageDocument.m_bStageOpen);
  }
}

TEST_F(StageFilesTest, ABadStageOrPaletteFileKeepsTheOpenStageAndAWorkingHistory) {
  OnFile("data\\stgq\\open.stgq_677");
  // A cut file: the version word and a few bytes.
  ASSERT_TRUE(test::WriteFileBytes("data\\stgq\\bad.stgq_677", {0xA5, 0x02, 0, 0, 98, 0, 0, 0}));
  ASSERT_TRUE(test::WriteFileBytes("data\\bad.pltq", {0xA5, 0x02, 0, 0, 9}));
  const size_t paletteBlocks = g_Stage.m_vPaletteBlock.size();
  cStageEditorWindow::RecordUndo(kLayerBlocks);
  {
    cScopedFileDialogAnswerer dialogs(m_Dir.File("data\\stgq\\bad.stgq_677"));
    cScopedBoxAnswerer boxes(IDOK);
    EXPECT_EQ(0, m_Window->OpenStage());
    EXPECT_EQ("ステージファイル .\\data\\stgq\\bad.stgq_677 の読み込みに失敗しました！", boxes.LastText());
    EXPECT_EQ("読み込むファイルの選択", dialogs.LastTitle());
  }
  EXPECT_EQ(20, g_Stage.m_nWidth);
  EXPECT_EQ("data\\stgq\\open.stgq_677", g_StageDocument.m_strStagePath);
  EXPECT_EQ(3, UndoEntries());
  EXPECT_EQ(1, g_StageDocument.m_nUndoCount) << "the steps recorded before the failed open stay";
  {
    cScopedFileDialogAnswerer dialogs(m_Dir.File("data\\bad.pltq"));
    cScopedBoxAnswerer boxes(IDOK);
    EXPECT_EQ(0, m_Window->LoadStagePalette());
    EXPECT_EQ(1, boxes.Count());
  }
  EXPECT_EQ(paletteBlocks, g_Stage.m_vPaletteBlock.size());

  // A whole file replaces the stage; the path is kept relative.
  cEdStage other;
  other.SetDefault();
  other.SetSize(33, 17, 0, 0);
  ASSERT_TRUE(other.Save("data\\stgq\\good.stgq_677"));
  cScopedFileDialogAnswerer dialogs(m_Dir.File("data\\stgq\\good.stgq_677"));
  cScopedBoxAnswerer boxes(IDOK);
  EXPECT_EQ(1, m_Window->OpenStage());
  EXPECT_EQ(0, boxes.Count());
  EXPECT_EQ(33, g_Stage.m_nWidth);
  EXPECT_EQ(".\\data\\stgq\\good.stgq_677", g_StageDocument.m_strStagePath);

  // Palette files round-trip through the commands.
  cScopedFileDialogAnswerer paletteOut(m_Dir.File("data\\pltq\\p.pltq"));
  EXPECT_EQ(1, m_Window->SaveStagePalette());
  EXPECT_TRUE(Exists("data\\pltq\\p.pltq"));
}

TEST_F(StageFilesTest, TestPlayChecksSavesAndWatchesTheLaunchedGame) {
  cScopedBoxAnswerer boxes(IDOK);
  // No game program in the folder.
  m_Window->StartTestPlay(0);
  EXPECT_EQ("ゲームプログラムが見つかりません！", boxes.LastText());
  EXPECT_EQ(0, g_bTestPlayBusy);

  // A stand-in game (it ends at once) and its import library.
  ASSERT_TRUE(CopyFileA((test::ProgramFolder() + "\\game_probe_upper.exe").c_str(), "game.exe", FALSE));
  ASSERT_TRUE(CopyFileA((test::ProgramFolder() + "\\ProbeMarker.dll").c_str(), "ProbeMarker.dll", FALSE));
  g_PrjOption.m_bAutoGameProgram = 1;
  // Never saved: refused, and the history is still there.
  g_StageDocument.m_strStagePath.clear();
  m_Window->StartTestPlay(0);
  EXPECT_EQ("ステージファイルのパスが無効です！\n1度はステージを保存しないと、テストプレイは実行できません！",
            boxes.LastText());
  EXPECT_EQ(0, g_bTestPlayBusy);
  EXPECT_EQ(3, UndoEntries());

  OnFile("data\\stgq\\play.stgq_677");
  // A common palette that cannot be saved (a folder stands in its place): its box, and no game
  // plays the stage against the old palette.
  DeleteFileA(kCommonPaletteFile);
  ASSERT_TRUE(CreateDirectoryA(kCommonPaletteFile, nullptr));
  m_Window->StartTestPlay(0);
  EXPECT_EQ(std::string(kCommonPaletteFile) +
                " の保存に失敗しました！\n同じ名前のフォルダがあります。ファイルは保存前のままです。\nそのフォルダを取り除いてから、"
                "もう一度保存してください。",
            boxes.LastText());
  EXPECT_EQ(0, g_bTestPlayBusy);
  EXPECT_EQ(nullptr, g_TestPlay.m_hProcess);
  EXPECT_EQ(3, UndoEntries());
  ASSERT_TRUE(RemoveDirectoryA(kCommonPaletteFile));

  g_StageDocument.m_bStageModified = 1;
  const int shown = boxes.Count();
  m_Window->StartTestPlay(0);
  EXPECT_EQ(shown, boxes.Count());
  EXPECT_EQ(1, g_bTestPlayBusy);
  EXPECT_EQ(0, g_StageDocument.m_bStageModified);
  EXPECT_EQ(0, UndoEntries());  // the game has the memory
  ASSERT_NE(nullptr, g_TestPlay.m_hProcess);
  // A second request at once is no request; a later one is a double start.
  m_Window->StartTestPlay(0);
  EXPECT_EQ(shown, boxes.Count());
  g_TestPlay.m_dwLastLaunch -= kTestPlayQuietMs + 1;
  m_Window->StartTestPlay(1);
  EXPECT_EQ(shown + 1, boxes.Count());
  EXPECT_EQ(0u, boxes.LastText().find("二重起動はできません！"));
  EXPECT_EQ(1, g_bTestPlayBusy);

  // Only a notice of the launched game counts.
  int32_t value = 1;
  COPYDATASTRUCT notice = {0, sizeof value, &value};
  EXPECT_FALSE(IsTestPlayNotice(m_Window->m_hWnd, &notice));  // a window of another process
  COPYDATASTRUCT shortNotice = {0, 2, &value};
  COPYDATASTRUCT emptyNotice = {0, sizeof value, nullptr};
  EXPECT_FALSE(IsTestPlayNotice(nullptr, &shortNotice));
  EXPECT_FALSE(IsTestPlayNotice(nullptr, &emptyNotice));
  EXPECT_FALSE(IsTestPlayNotice(nullptr, &notice));  // no sender: any program could have sent it

  // The stand-in ends without a notice: the watch sees it and the test play ends.
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(g_TestPlay.m_hProcess, 20000));
  EXPECT_TRUE(Exists("loaded.marker"));
  EXPECT_TRUE(TestPlayProcessEnded());
  cStageEditorWindow::FinishTestPlay();
  EXPECT_EQ(0, g_bTestPlayBusy);
  EXPECT_EQ(3, UndoEntries());
  EXPECT_FALSE(IsTestPlayNotice(nullptr, &notice));  // none runs
}

// The game's end notice is a sent message: it arrives inside a stage read's message wait, while
// the read's worker writes the stage. The end (which rebuilds the history from the stage) waits
// until the read is over.
TEST_F(StageFilesTest, AnEndNoticeDuringAStageReadEndsTheTestPlayAfterTheRead) {
  cEdStage big;
  big.SetDefault();
  big.SetSize(2000, 200, 0, 0);
  ASSERT_TRUE(big.Save("data\\stgq\\big.stgq_677"));
  // A test play of this process, its notices sent by a window of it.
  g_bTestPlayBusy = 1;
  g_TestPlay.m_hProcess = OpenProcess(SYNCHRONIZE, FALSE, GetCurrentProcessId());
  ASSERT_NE(nullptr, g_TestPlay.m_hProcess);
  g_TestPlay.m_dwProcessId = GetCurrentProcessId();
  g_TestPlay.m_bEndNoticed = 0;

  struct Seen {
    int notices = 0;
    bool endNow = true;
    bool duringRead = false;
  };
  static Seen seen;
  seen = Seen();
  HWND game = CreateWindowExA(0, "STATIC", "game", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, game);
  const auto receiver = [](HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message != WM_COPYDATA) return DefWindowProcA(hWnd, message, wParam, lParam);
    ++seen.notices;
    seen.duringRead = StageLoadRunning();
    seen.endNow = TakeTestPlayNotice(reinterpret_cast<HWND>(wParam), reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    return 1;
  };
  HWND editor = CreateWindowExA(0, "STATIC", "editor", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, editor);
  SetWindowLongPtrA(editor, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(static_cast<WNDPROC>(receiver)));

  // The notice is sent from another thread before the read starts: this thread takes it at the
  // read's first look at its queue.
  std::atomic<bool> sending{false};
  std::thread sender([&] {
    int32_t value = 1;
    COPYDATASTRUCT notice = {0, sizeof value, &value};
    sending = true;
    SendMessageA(editor, WM_COPYDATA, reinterpret_cast<WPARAM>(game), reinterpret_cast<LPARAM>(&notice));
  });
  while (!sending) Sleep(1);
  Sleep(200);
  cEdStage read;
  EXPECT_EQ(StageLoad::kLoaded, ReadStageOnWorker(read, "data\\stgq\\big.stgq_677"));
  sender.join();
  EXPECT_EQ(1, seen.notices);
  EXPECT_TRUE(seen.duringRead);
  EXPECT_FALSE(seen.endNow);
  EXPECT_FALSE(StageLoadRunning());
  // The read is over: the watch timer's next look ends the test play.
  EXPECT_TRUE(TestPlayEndDue());
  DestroyWindow(editor);
  DestroyWindow(game);
}

}  // namespace
