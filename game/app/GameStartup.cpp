/*
 * Takes the game from an existing hidden window to the point where its thread can start, and
 * releases it all again at the end. InitGame works through steps whose order matters: the
 * databases and system data, System.ini, the display, fonts, options, sound, and last an optional
 * test play. g_IniSettings carries the choices between the steps and is corrected on the way when
 * the display decision or a fallback differs from it. A step that cannot be made good returns
 * false at once and leaves what was built standing, for WinMain to release through UnInitGame.
 */
#include "game/app/GameStartup.h"

#include <commctrl.h>
#include <shellapi.h>
#include <mmsystem.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "foundation/KeyboardHook.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Paths.h"
#include "foundation/Record.h"
#include "foundation/ReportLog.h"
#include "foundation/SystemReport.h"
#include "game/app/DisplayChoice.h"
#include "game/app/FrameDriver.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMusic.h"
#include "game/app/GameObjects.h"
#include "game/app/MainWindow.h"
#include "game/app/ScenePalette.h"
#include "game/app/StageFileStart.h"
#include "game/app/StartSteps.h"
#include "game/app/StartupDialog.h"
#include "game/app/SystemIni.h"
#include "game/graphics/Display.h"
#include "game/graphics/DisplayReport.h"
#include "game/graphics/Palette.h"
#include "game/model/KeyConfig.h"
#include "game/model/SaveNotice.h"
#include "game/runtime/objects/CharaDrawing.h"
#include "game/runtime/objects/CharaEffectRenderers.h"
#include "model/Database.h"
#include "model/ProjectPaths.h"

namespace {

// Set only when the program file yields a real icon; UnInitGame destroys it and clears it, so it
// is never destroyed twice.
HICON s_hIcon = nullptr;

constexpr int kSystemSoundSlots = 16;  // entry 16 + n is Sound database entry n (n >= 1)

int DesktopBpp(HWND window) {
  HDC dc = GetDC(window);
  const int bpp = GetDeviceCaps(dc, BITSPIXEL);
  ReleaseDC(window, dc);
  return bpp;
}

int MonitorFrequency(HWND window) {
  HDC dc = GetDC(window);
  const int hz = GetDeviceCaps(dc, VREFRESH);
  ReleaseDC(window, dc);
  // Windows reports 0 or 1 for the hardware's default rate, which is no real frequency, so 60 is
  // assumed; a reading of 75 is returned unchanged.
  return hz > 1 ? hz : 60;
}

// The table ends at its first empty name, so the valid range is counted anew on each call. With
// five names, index 4 is the last one accepted, while 5 or -1 gives kDefaultFont.
const char* FontName(int index) {
  int count = 0;
  while (FontNameTable[count][0] != '\0') ++count;
  if (index < 0 || index >= count) index = kDefaultFont;
  return FontNameTable[index];
}

void ShowMainWindow(HWND window, int showCommand, int direct3D, int windowed) {
  // Only full screen without Direct3D is maximized; the other three combinations use the show
  // command the program was started with.
  ShowWindow(window, !direct3D && !windowed ? SW_SHOWMAXIMIZED : showCommand);
}

// Tries the chosen device and falls back once, from Direct3D to DirectDraw. The fallback also sets
// Direct3D to 0 in g_IniSettings, so later readers see the device in use and not the one first
// asked for.
bool InitDisplayDevice(HWND window, int showCommand, const DisplayDecision& d) {
  IniSettings& ini = g_IniSettings;
  const auto init = [&](int direct3D) {
    return DDInit(direct3D, window, 640, 480, ini.Bpp, ini.VSync, d.windowed, 1, 60, ini.VSync, g_SysSurfaces,
                  g_SysBmpInfo, kSysSurfaces);
  };
  if (init(ini.Direct3D)) return true;
  if (ini.Direct3D) {
    // What the failed Direct3D try left is released before the second one. The window is shown
    // again because full screen needs it maximized once Direct3D is off.
    DDReleaseAll();
    ini.Direct3D = 0;
    ShowMainWindow(window, showCommand, 0, d.windowed);
    if (init(0)) return true;
  }
  ErrorLog("DDInit失敗");
  // The logs name every failed call; the player learns of it here, before the program ends.
  ErrorBoxF("画面を開始できませんでした！（%s）\nSystem.iniと画面の設定を見直して下さい！", DDResultName(DDLastSetupResult()));
  return false;
}

bool CreateGameFonts() {
  for (FONTDEF& def : g_FontDefs) {
    CopyInto(def.szFaceName, sizeof def.szFaceName, FontName(g_SystemData.m_nFont));
    // The value 2 leaves the choice to System.ini, which has one setting per device. The display
    // must therefore be open already, since lpDTCon decides which setting is read; other values
    // stay as they are.
    if (def.bCache == 2) def.bCache = lpDTCon ? g_IniSettings.D3D_FontCache : g_IniSettings.DD_FontCache;
  }
  if (!CreateFonts(g_Fonts, g_FontDefs, kGameFonts)) return false;
  g_Fonts[kFont16].m_bLower = g_SystemData.m_bSymbolImages ? 1 : 0;
  // Comes after CreateFonts because the digit sheets are made from the finished fonts.
  if (!CreateDigitSheets(g_DigitSheets, g_DigitSheetInfo, kGameFonts, g_Fonts, g_FontDefs)) return false;
  ErrorLog("3");
  return true;
}

// Step 37: the stage named by System.ini or the command line, as a test play.
bool StartTestPlay() {
  char* stage = g_IniSettings.FreeStage;
  // No stage named is the ordinary start and counts as success.
  if (stage[0] == '\0') return true;
  char newest[kPathSize];
  // When no newer file is found the name stays as given, and the check below decides whether it
  // exists.
  if (FindNewestVersionFile(newest, stage, g_astrFileKinds[kKindStage])) CopyInto(stage, kFreeStageSize, newest);
  // A missing stage does not fail the start: it is refused, its name is cleared, and the game
  // opens as if none had been named. A stage that exists but cannot be started, further down, does
  // end the start.
  if (GetFileAttributesA(stage) == INVALID_FILE_ATTRIBUTES) {
    RefuseFreeStage(stage);
    stage[0] = '\0';
    return true;
  }
  g_bStageTestPlay = 1;
  if (!StartStageFile(stage, 1)) return false;
  g_FrameDriver.m_nGameKind = 2;
  g_FrameDriver.m_bRanking = 1;
  g_FrameDriver.m_nPlayMode = 3;
  g_FrameDriver.m_nCurrentScene = kSceneStage;
  g_FrameDriver.m_nPreviousScene = kSceneTitle;
  return true;
}

}  // namespace

void MakeSoundDefinitions() {
  // With 3 database entries the count is 19: indices 0 to 16 take the system branch, 17 takes
  // m_vSound[1] and 18 takes m_vSound[2].
  const size_t count = kSystemSoundSlots + g_Database.m_vSound.size();
  g_SoundSets.assign(count, DSSOUNDDATA{});
  g_SoundDefs.assign(count, DSSOUNDDEF{});
  for (size_t i = 0; i < count; ++i) {
    DSSOUNDDEF& def = g_SoundDefs[i];
    def.m_nBuffers = 1;
    def.m_nVolume = 0;
    // The comparison includes 16 itself, so database entry 0 is never used as a sound. An index
    // past the end of the system list keeps the path of a fresh definition.
    if (i <= static_cast<size_t>(kSystemSoundSlots)) {
      if (i < g_SystemData.m_vSoundFiles.size()) def.m_Path = g_SystemData.m_vSoundFiles[i];
    } else {
      def.m_Path = g_Database.m_vSound[i - kSystemSoundSlots].m_strFile;
    }
  }
}

// The main window must exist before the call, as its handle is used throughout. On false the
// caller has to run UnInitGame.
bool InitGame(const char* commandLine, int showCommand) {
  HWND window = g_GameWindow.m_hWnd;
  // 1-2
  timeBeginPeriod(1);
  std::srand(static_cast<unsigned>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count()));
  SetRecordVersion(kRecordVersion, 1);
  // 3-4
  // The user's No to the first-run copy ends the game without a failure box.
  SetStartStep("初回のデータの作成");
  int declined = 0;
  if (!InstallDefaultData(window, &declined)) {
    if (declined)
      DeclineStart("The default data was not made: the user declined");
    else
      ReportLogBox("「data」フォルダの作成に失敗…\n「default」フォルダに問題がある可能性があります。");
    return false;
  }
  CreateProjectFolders();
  // 5-7
  SetStartStep("データベースの読み込み");
  // Before a database is read: with the set's lock taken (and held until the databases are
  // read), a database save that a killed editor left half done is finished, or undone, from its
  // record. The editor's saves take the same lock: one under way is waited for.
  static const char kDatabaseFailure[] = "データベースの読み込みに失敗…";
  bool failureShown = false;
  if (!LoadDatabasesAtStart(false, kDatabaseFailure, &failureShown)) {
    // Shown only if the loader has not already shown a box, so that the player sees one message
    // per failure.
    if (!failureShown) ReportLogBox(kDatabaseFailure);
    return false;
  }
  // 6: the stage's own character-effect and screen-effect lists made equal to the database's
  // (the copies the effects' backward templates point into: the lists the play reads); 7: the
  // step lists and the effect templates.
  BuildPlayTables();
  // 8
  SetStartStep("システムデータの読み込み");
  const char* systemPath = g_PathTable[kPathSystemData];
  // Has to precede System.ini, because m_vIniKeys from this record is needed both to set the
  // defaults and to read the file.
  if (!g_SystemData.Load(systemPath)) {
    ReportLogBox("%s の読み込みに失敗…", systemPath);
    return false;
  }
  // 9
  SetStartStep("System.ini の読み込み");
  SetIniDefaults(g_IniSettings, g_SystemData.m_vIniKeys);
  if (!ReadSystemIni(kSystemIniPath, g_IniSettings, g_SystemData.m_vIniKeys)) {
    ReportLogBox("System.ini の読み込みに失敗しました！");
    // An unreadable System.ini does not end the start. The defaults are set a second time because
    // the failed read may already have changed some settings.
    SetIniDefaults(g_IniSettings, g_SystemData.m_vIniKeys);
  }
  SetSaveNoticeEnglish(g_IniSettings.English);
  // 10: an open device setting is decided by Boot.dat or the start-up dialog; its Cancel ends
  // the program without a message.
  SetStartStep("描画方式の選択");
  if (!ChooseDrawingDevice(g_IniSettings.Direct3D)) return false;
  // 11: a command line too long for the stage buffer is refused like a missing stage.
  if (commandLine && commandLine[0] != '\0') {
    // Equal length is refused too, since the closing zero needs a place: a buffer of 100 bytes
    // would hold 99 characters.
    if (std::strlen(commandLine) >= kFreeStageSize) {
      RefuseFreeStage(commandLine);
      g_IniSettings.FreeStage[0] = '\0';
    } else {
      // Overwrites a stage named in System.ini, so the command line wins.
      CopyInto(g_IniSettings.FreeStage, kFreeStageSize, commandLine);
    }
  }
  // 12-13
  g_FrameDriver.m_nFrameRate = 60;
  g_FrameDriver.m_nFadeSpeed = 10;
  for (cInputState& state : g_InputStates) state.SetKeyRepeat(18, 6);
  // 14-16
  SetStartStep("画面モードの決定");
  DisplayFacts facts;
  facts.direct3D = g_IniSettings.Direct3D;
  facts.windowMode = g_IniSettings.WindowMode;
  facts.bpp = g_IniSettings.Bpp;
  facts.vsync = g_IniSettings.VSync;
  // The desktop's depth and refresh rate are measured before the display is opened, as a
  // full-screen mode could change both.
  facts.desktopBpp = DesktopBpp(window);
  facts.bitmap256 = g_SystemData.m_nBitmapFormat == kBitmap256 ? 1 : 0;
  facts.d3dDepthChoice = g_SystemData.m_nD3DDepthForBpp0;
  facts.ddDepthChoice = g_SystemData.m_nDDDepthForBpp0;
  facts.vistaOrLater = IsOSVersionAtLeast(6, 0);
  facts.refreshRate = MonitorFrequency(window);
  facts.frameRate = g_FrameDriver.m_nFrameRate;
  const DisplayDecision display = DecideDisplay(facts);
  // The decision can differ from the file, so it is written back: InitDisplayDevice and the later
  // steps read these three from g_IniSettings. Whether the game is windowed is not copied and
  // travels in display.
  g_IniSettings.Direct3D = display.direct3D;
  g_IniSettings.VSync = display.vsync;
  g_IniSettings.Bpp = display.bpp;
  switch (display.refusal) {
    case DisplayRefusal::None:
      break;
    case DisplayRefusal::WindowDepth:
      ErrorBoxF("画面モードが不正です！\nウインドウモードではSystem.iniの設定と画面の色の設定を合わせて下さい！");
      return false;
    case DisplayRefusal::Other:
      ErrorBoxF("画面モードが不正です！\nSystem.iniと画面の設定を見直して下さい！");
      return false;
  }
  ShowMainWindow(window, showCommand, display.direct3D, display.windowed);
  // 17-19
  InitCommonControls();
  g_GameWindow.Init(0, nullptr, &g_ModelessManager);
  g_GameWindow.m_lpStaticProc = GameWindowClassProc;
  g_hGameWnd = window;
  SetWindowTextA(window, g_SystemData.m_strGameTitle.c_str());
  char modulePath[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, modulePath, sizeof modulePath);
  HICON icon = ExtractIconA(GetModuleHandleA(nullptr), modulePath, 0);
  // ExtractIconA returns null when the file has no icon and 1 when it is not a file that can hold
  // one. Neither is a handle, so the class icon then stays.
  if (icon != nullptr && icon != reinterpret_cast<HICON>(1)) {
    s_hIcon = icon;
    SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  }
  // 20-23
  SetStartStep("画面の開始");
  if (g_IniSettings.Bpp == 8) g_IniSettings.DD_VideoStretch = 0;
  if (!InitDisplayDevice(window, showCommand, display)) return false;
  // Tested here and below in place of the setting, because it reflects the device that was really
  // opened.
  if (lpDTCon) {
    lpDTCon->strFailureAdvice =
        "テクスチャの作成に失敗しました！\nビデオカードの性能が十分ではないかもしれません。\nSystem.iniファイルで「Direct3D=0」に変更してDirect3Dを無効にすれば改善される可能性があります。";
    LinkStaticBuffers();
  }
  WriteDisplayReport(1);
  ErrorLog("DDInit成功");
  SelectCharaEffectWork(g_IniSettings.DD_VideoStretch);
  SetInvincibleColourSource(InvincibleColourPair);
  // 24-26
  SetStartStep("パレットの設定");
  if (!SetPaletteAndTransparency()) return false;
  ErrorLog("1");
  g_bBlitMode = lpDTCon ? 0 : BlitModeFor(display.windowed, g_IniSettings.VSync, facts.refreshRate,
                                          g_FrameDriver.m_nFrameRate);
  SetStartStep("システム画像の読み込み");
  const int debugSurface[] = {kSysDebug};
  if (!DDLoadSurfaces(g_SysSurfaces, debugSurface, 1)) return false;
  // 27-31
  SetStartStep("フォントの作成");
  if (!CreateGameFonts()) return false;
  for (cInputState& state : g_InputStates) state.SetDefaultJoyButtons();
  // A key file that cannot be read gives the default keys and does not end the start.
  if (!ReadKeyConfig(g_PathTable[kPathKeyConfig], g_KeyConfig)) SetDefaultKeyConfig(g_KeyConfig);
  LoadGameOptions();
  SetStartStep("色の設定の読み込み");
  // Needs the colour option, so it follows LoadGameOptions; Direct3D and deeper displays skip it.
  if (!lpDTCon && g_DDDisplay.nBpp == 8 && !LoadHbtPalette(g_GameOption.m_nColor)) return false;
  // 32-35
  SetStartStep("サウンドの開始");
  StartGameMusic();
  // Needs the database and the system data, and must be done before DS_LoadSoundSets reads the two
  // tables.
  MakeSoundDefinitions();
  if (!DS_Init(window, 22050, 8, 1)) {
    ReportLogEC("DS_Init失敗！");
    return false;
  }
  DS_LoadSoundSets(&g_SoundSets, &g_SoundDefs, SeVolumeAttenuation(g_GameOption.m_nSeVolume));
  // 36
  SetStartStep("ワールドマップと共通パレットの読み込み");
  for (int path : {kPathWorldMap, kPathCommonPalette}) {
    // The cast gives both branches one type: the two records are different classes, and the
    // conditional compiles only because the second converts to the shared base.
    cRecord& record = path == kPathWorldMap ? static_cast<cRecord&>(g_WorldMap) : g_CommonPalette;
    if (!record.Load(g_PathTable[path])) {
      ReportLogBox("%s のロードに失敗！", g_PathTable[path]);
      return false;
    }
  }
  ErrorLog("4");
  // 37
  SetStartStep("テストプレイのステージの読み込み");
  return StartTestPlay();
}

// Runs after the message pump ends and also after a failed InitGame, when only part of this may
// have been built. The scenes are deleted before the fonts, sheets and display that they may still
// refer to.
void UnInitGame() {
  if (lpDTCon || lpDDCon) {
    const char* names[2] = {"Font10", "Font16"};
    for (int i = 0; i < 2; ++i) {
      // Read here because the fonts are released further down; a font without this object is
      // skipped.
      if (g_Fonts[i].m_lpFastFont_FullAdd)
        ReportLog("%s : %d", names[i], static_cast<int>(g_Fonts[i].m_lpFastFont_FullAdd->m_nCount));
    }
  }
  // Windows expects each timeBeginPeriod to be matched by an end with the same value, here the 1
  // from InitGame.
  timeEndPeriod(1);
  DS_UnInit();
  g_Bgm.UnInit();
  g_FrameDriver.DeleteScenes();
  for (cFont& font : g_Fonts) font.Release();
  for (DDSURFACEDATA& sheet : g_DigitSheets) DDReleaseSurface(&sheet);
  if (g_DDDisplay.bWindowed)
    DDUnInit();
  else
    DDReleaseAll();
  UninstallKeyboardHook();
  if (s_hIcon) {
    DestroyIcon(s_hIcon);
    s_hIcon = nullptr;
  }
}
