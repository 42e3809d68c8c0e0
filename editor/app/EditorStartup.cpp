#include "editor/app/EditorStartup.h"

#include <commctrl.h>
#include <mmsystem.h>

#include <cstring>
#include <memory>

#include "editor/app/AppWindow.h"
#include "editor/app/ProjectLoad.h"
#include "editor/framework/EditorState.h"
#include "editor/framework/RecordFiles.h"
#include "editor/framework/SoundPreview.h"
#include "editor/model/EditConfig.h"
#include "editor/model/VarNames.h"
#include "editor/stage/StageDocument.h"
#include "editor/stage/StageEditorWindow.h"
#include "editor/stage/WorldMapWindow.h"
#include "foundation/BgmManager.h"
#include "foundation/ButtonLog.h"
#include "foundation/FrameTiming.h"
#include "foundation/KeyboardHook.h"
#include "foundation/MainWindow.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ModelessManager.h"
#include "foundation/Record.h"
#include "foundation/ReportLog.h"
#include "foundation/WaveSound.h"
#include "model/Database.h"
#include "model/ProjectPaths.h"
#include "resources/EditorIds.h"

namespace {

// The preview music's one slot.
BgmOggName s_OggNames[1] = {"bgm\\Free.ogg"};
BgmMidiName s_MidiNames[1] = {"bgm\\Free.mid"};

const char* const kPreviewSounds[] = {"wave\\free.wav", nullptr};

const char kProjectLoadFailure[] =
    "プロジェクトのロードに失敗しました！フォルダやファイルの位置や名称が変更された可能性があります！";

}  // namespace

int RegisterEditorClass(HINSTANCE instance) {
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  wc.style = CS_VREDRAW | CS_HREDRAW | CS_OWNDC;
  wc.lpfnWndProc = AppWndProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_EDITOR));
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  wc.lpszClassName = kAppWindowClass;
  return RegisterClassExA(&wc) ? 1 : 0;
}

int EditorInit() {
  SetRecordVersion(kRecordVersion, 0);
  if (!InstallDefaultData(nullptr)) return 0;
  CreateFolders(g_EditorFolders);
  CreateProjectFolders();
  // A second editor never gets here (it ends at the single-instance check): what saves left in
  // the editor's folders is stale; but in data\database\ only once the database start (in the
  // project load) has dealt with the record of a save of the databases, and only when it settled
  // it: the temporaries there may hold the only copy of a content.
  for (const char* const* folder = g_EditorSaveFolders; *folder; ++folder) {
    if (strcmp(*folder, kDatabaseFolder) == 0) continue;
    const char* const one[] = {*folder, nullptr};
    RemoveStaleTemporaries(one);
  }
  g_BgmManager.Init(1, s_OggNames, s_MidiNames, 1);
  MciInit(g_SoundPreview);
  if (!MciOpenAll(g_SoundPreview, "waveaudio", kPreviewSounds, 1)) return 0;
  if (!LoadEditConfig()) ErrorLog("EditConfig.Load 失敗");
  g_nToolbarRowHeight = g_EditConfig.m_nToolBarHeight;
  g_nStatusBarHeight = g_EditConfig.m_nStatusBarHeight;
  bool failureShown = false, busy = false;
  const int loaded = LoadProject(kProjectLoadFailure, &failureShown, &busy);
  if (!loaded) {
    if (!failureShown) ErrorBox(kProjectLoadFailure);
    // A project that failed to load forgets its last stage; one whose databases another program
    // was using is as it was, and the next start opens that stage again.
    if (!busy) {
      g_EditConfig.m_strLastStage.clear();
      SaveEditConfig();
    }
    return 0;
  }
  ReopenLastStage(g_EditConfig.m_strLastStage);
  InitCommonControls();

  g_AppWindow.SetLayout(1, 1, 1, 1, 1, 1, 0, 0, 0, kNoStatusBar, 0, 0);
  HWND window = CreateWindowExA(0, kAppWindowClass, "Tarvix", 0, 9999, 9999, g_AppWindow.m_nWindowWidth,
                                g_AppWindow.m_nWindowHeight, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!window) {
    OutOfMemoryClose();
    return 0;
  }
  g_hMainWnd = window;
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  g_AppWindow.Init(0, nullptr, &g_ModelessManager);
  g_AppWindow.CreateStageEditor();
  if (cStageEditorWindow* editor = g_AppWindow.m_pStageEditor) {
    editor->CreatePalettes();
    if (editor->m_hWnd) SetFocus(editor->m_hWnd);
  }
  g_bStartupComplete = 1;
  return 1;
}

int IdleProc() {
  cStageEditorWindow* editor = g_pStageEditorWindow;
  if (!editor) return 1;
  // Moving previews (the database window's animation pages) pace the idle work at 60 frames a
  // second; otherwise it runs once per wake-up, and at once after the loop took a press or a
  // release: the windows that read their clicks on the pass see it without waiting for the
  // next message.
  static uint64_t s_nButtonsSeen = cButtonLog::Next();
  const uint64_t buttons = cButtonLog::Next();
  if (g_IdleAnimation.wantsFrames && g_IdleAnimation.wantsFrames()) {
    while (!IsFrameTime(60)) Sleep(1);
  } else if (buttons == s_nButtonsSeen) {
    WaitMessage();
  }
  s_nButtonsSeen = buttons;
  if (g_nApplicationActive) {
    RECT desktop = {};
    ::GetClientRect(GetDesktopWindow(), &desktop);
    if (desktop.right - desktop.left == 640 && desktop.bottom - desktop.top == 480) {
      // The game runs full screen: no idle work until the editor is activated again.
      g_nApplicationActive = 0;
      return 1;
    }
  }
  if (g_nFocusRestoreRequest) {
    g_nFocusRestoreRequest = 0;
    if (g_nActiveEditorKind == 0 && editor->m_hWnd)
      SetFocus(editor->m_hWnd);
    else if (g_nActiveEditorKind == 1 && g_pWorldMapWindow && g_pWorldMapWindow->m_hWnd)
      SetFocus(g_pWorldMapWindow->m_hWnd);
  }
  for (cWindow* window : g_ModelessManager.m_WindowList) window->OnTick();
  for (cDialog* dialog : g_ModelessManager.m_DialogList) dialog->OnTick();
  if (g_IdleAnimation.animate) g_IdleAnimation.animate(1);
  return 1;
}

void EditorShutdown() {
  timeEndPeriod(1);
  if (g_bStartupComplete) {
    g_EditConfig.m_strLastStage = g_StageDocument.m_strStagePath;
    SaveEditConfig();
    // The names go back only when the project loaded them: a list the start could not read is
    // not written over the file.
    SaveListFile(g_VarNames, kVarNamesFile);
  }
  DS_UnInit();
  MciUnInit(g_SoundPreview);
  g_BgmManager.UnInit();
  UninstallKeyboardHook();
}

int RunMessageLoop() {
  for (;;) {
    MSG msg;
    if (g_ModelessManager.PumpMessage(msg)) {
      if (msg.message == WM_QUIT) return static_cast<int>(msg.wParam);
      continue;
    }
    if (!g_nApplicationActive) {
      WaitMessage();
      continue;
    }
    if (!IdleProc()) return 0;
  }
}
