/*
 * Sets up enough of the game for a test to play it frame by frame, and builds small commands,
 * conditions and blocks for made stages. The constructor resets the global input state and hooks
 * in the scripted keys, the request sink and the box answerer. Open then makes the window, loads
 * the project and starts the display, stopping at the first step that fails. After that SetFrame
 * supplies a frame's work and Step runs it. The hooks and game data are global to the process, so
 * the lifetimes of two benches in one process must not overlap.
 */
#include "PlayBench.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "foundation/CheckedAt.h"
#include "foundation/DialogSeam.h"
#include "foundation/MainWindow.h"
#include "foundation/PassTimers.h"
#include "foundation/Record.h"
#include "game/app/GameObjects.h"
#include "game/graphics/Display.h"
#include "game/model/KeyConfig.h"
#include "game/model/StageLoading.h"
#include "game/runtime/objects/CharaEffectRenderers.h"
#include "game/runtime/play/InputState.h"
#include "game/runtime/play/PlayStateHash.h"
#include "game/runtime/scene/PlayStateWalk.h"
#include "game/runtime/scene/StageScene.h"
#include "model/Command.h"
#include "model/Condition.h"
#include "model/CommandVocabulary.h"
#include "model/PaletteFiles.h"
#include "model/ProjectPaths.h"
#include "model/SystemData.h"
#include "model/WorldMap.h"

namespace bench {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr const char* kWindowClass = "TarvixPlayBench";

// Outside the class because the window procedure has no bench to reach; the constructor zeroes it,
// so the count belongs to the current bench.
int s_nCloseMessages = 0;

LRESULT CALLBACK BenchWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    ++s_nCloseMessages;  // counted, not acted on: the test decides what a close means
    return 0;
  }
  return DefWindowProcA(hWnd, message, wParam, lParam);
}

// The window class is registered by the first call only. A failed registration is remembered, so
// later calls return null too, which Open reports as "window".
HWND CreateBenchWindow() {
  static const bool registered = [] {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = BenchWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kWindowClass;
    return RegisterClassA(&wc) != 0;
  }();
  if (!registered) return nullptr;
  RECT rect = {0, 0, kWidth, kHeight};
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  // Grows the rectangle by the caption and borders, so that the client area rather than the whole
  // window is 640 x 480. Left and top become negative, hence the differences passed as width and
  // height.
  AdjustWindowRect(&rect, style, FALSE);
  // Never shown: the display works on the window's client area all the same.
  return CreateWindowExA(0, kWindowClass, "bench", style, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                         nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

}  // namespace

cPlayBench::cPlayBench(cProjectSource& project, BenchDisplay display) : m_Project(project), m_Display(display) {
  s_nCloseMessages = 0;
  // Each bench starts from the program's first state of input and key configuration.
  g_InputStates.assign(1, cInputState());
  SetDefaultKeyConfig(g_KeyConfig);
  SetKeySource(&m_Keys);
  SetRequestSink(&m_Requests);
  // The mask strips the icon and default-button flags before the comparison: MB_YESNO |
  // MB_ICONQUESTION still answers IDYES. A null text is recorded as an empty string, so each box
  // adds one entry.
  SetBoxAnswerer([this](const char* text, const char*, UINT type) {
    m_Boxes.push_back(text ? text : "");
    return (type & MB_TYPEMASK) == MB_YESNO || (type & MB_TYPEMASK) == MB_YESNOCANCEL ? IDYES : IDOK;
  });
}

// The display is released while its window still exists. The answerer captured `this`, and the
// sink and key source are members, so all three are unhooked before the members are destroyed.
cPlayBench::~cPlayBench() {
  StopStageLoader();
  DDReleaseAll();
  if (m_hWnd) DestroyWindow(m_hWnd);
  g_hMainWnd = m_hPreviousMain;
  SetBoxAnswerer(nullptr);
  SetRequestSink(nullptr);
  SetKeySource(nullptr);
}

bool cPlayBench::Fail(const std::string& step) {
  m_Failure = step;
  return false;
}

// The previous main window is kept before g_hMainWnd is replaced, for the destructor to put back.
// LoadProject and OpenDisplay record their own failures, so their results pass through as they
// are.
bool cPlayBench::Open() {
  m_hWnd = CreateBenchWindow();
  if (!m_hWnd) return Fail("window");
  m_hPreviousMain = g_hMainWnd;
  g_hMainWnd = m_hWnd;
  if (!m_Project.Fill()) return Fail("project");
  if (!LoadProject()) return false;
  return OpenDisplay();
}

// The data steps of the game's start-up, in its order.
bool cPlayBench::LoadProject() {
  SetRecordVersion(kRecordVersion, 1);
  if (!InstallDefaultData(m_hWnd)) return Fail("first-run copy");
  CreateProjectFolders();
  if (!g_Database.LoadAll()) return Fail("databases");
  if (!g_SystemData.Load(kSystemDataFile)) return Fail("System.dat");
  BuildAnimeStepLists(g_AnimeStepLists);
  BuildEffectStepLists(g_EffectStepLists);
  BuildEffectTemplates();
  // A key configuration that cannot be read is not a failure; the defaults are set instead.
  if (!ReadKeyConfig(g_PathTable[kPathKeyConfig], g_KeyConfig)) SetDefaultKeyConfig(g_KeyConfig);
  for (cInputState& state : g_InputStates) {
    state.SetKeyRepeat(18, 6);
    state.SetDefaultJoyButtons();
  }
  g_WorldMap.Load(kWorldMapFile);
  g_CommonPalette.Load(kCommonPaletteFile);
  if (!StartStageFromFile(m_Project.StagePath().c_str(), 1, &g_StageSettings)) return Fail("stage");
  return true;
}

bool cPlayBench::OpenDisplay() {
  const int useDirect3D = m_Display == BenchDisplay::Direct3D ? 1 : 0;
  // With the game's table of system surfaces, which the scenes load from.
  if (!DDInit(useDirect3D, m_hWnd, kWidth, kHeight, 32, 0, 1, 1, 60, 0, g_SysSurfaces, g_SysBmpInfo, kSysSurfaces))
    return Fail("display");
  // As the game's start-up does: under Direct3D the shared system surfaces draw and lock
  // through their base surfaces' textures; the palette and the transparent colour of a project
  // with its palette bitmap.
  LinkStaticBuffers();
  SelectCharaEffectWork(0);
  // A project without a palette bitmap skips this step and still opens; only a bitmap that exists
  // and cannot be applied is a failure.
  if (GetFileAttributesA(g_SysBmpInfo[kSysPalette].szFileName) != INVALID_FILE_ATTRIBUTES &&
      !SetPaletteAndTransparency())
    return Fail("palette");
  return true;
}

// PeekMessageA returns at once when the queue is empty, so a frame never waits for a message. The
// null window takes in messages for any window of this thread.
void cPlayBench::PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

void cPlayBench::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    PumpMessages();
    PollFrameInput(g_InputStates);
    if (m_Frame) m_Frame();
    // The bench presents only when there is a device and the frame does not present by itself. The
    // `presents` flag counts only together with a frame function: with none set, the bench still
    // presents.
    if (lpDevice && !(m_Frame && m_bFramePresents)) {
      PASS_TIMER("bench: EndScene and Present (Direct3D)");
      DDEndScene();
      lpDevice->Present(nullptr, nullptr, nullptr, nullptr);
    }
    // Taken last, so a hash describes the state the frame left behind. With hashes off, m_Hashes
    // stops growing and its indices no longer match the frames stepped.
    if (!m_bKeepHashes) continue;
    PASS_TIMER("bench: the play state's hash");
    m_Hashes.push_back(HashPlayState());
  }
  // Delivers what the last frame posted, so that CloseMessages is up to date when Step returns.
  // Step(0) does just this.
  PumpMessages();
}

int cPlayBench::CloseMessages() const { return s_nCloseMessages; }

bool PrepareBenchScene(cStageScene& scene) {
  // Copied first because the loads below need the bitmaps; when the copy fails, the scene has not
  // been touched.
  if (!test::CopyFolder(test::ProgramFolder() + "\\..\\project\\bmp", "bmp")) return false;
  scene.m_vnRankPos.resize(kRankingGenres);
  scene.m_vnRankValue.resize(kRankingGenres);
  scene.BuildShotCellSheets();
  scene.LoadCharaBitmaps();
  scene.LoadSwordImages();
  scene.LoadEffectImages();
  return true;
}

void SetUpMadeStage(cStageScene& scene) {
  g_StageSettings.CopySettings(g_Stage, 1);
  scene.SetStage(0, 1);
}

cEdCommand MoveCommand(int kind, std::vector<int32_t> params) {
  cEdCommand command;
  command.m_cTable = kTableMove;
  command.m_cKind = static_cast<char>(kind);
  // Pads with zeros up to the vocabulary's count but never cuts: for a kind with 5 parameters, 2
  // given become 5, while 7 given stay 7.
  params.resize(std::max<size_t>(params.size(), static_cast<size_t>(CommandParamCount(kTableMove, kind))), 0);
  command.m_vnParam = std::move(params);
  return command;
}

cEdFlow AlwaysFlow(std::vector<cEdCommand> commands) {
  cEdFlow flow;
  flow.m_cTrigger = kTriggerAlways;
  flow.m_vCommand = std::move(commands);
  return flow;
}

cEdFlow RepeatedFiringFlow(int kind, const cEdShot& detail) {
  cEdCommand command = MoveCommand(kind);
  command.m_sTime = 1;
  // The shot is a copy, so the caller may change or drop `detail` afterwards. The flow's copy of
  // the command shares it through the pointer.
  command.m_pShot = std::make_shared<cEdShot>(detail);
  return AlwaysFlow({command});
}

cEdCond VariableEquals(int index, int value, bool common) {
  cEdCond cond;
  cond.m_cKind = common ? kCondCommonVar : kCondStageVar;
  // Stored in 16 bits, so `index` must fit an int16_t.
  cond.m_sNumber = static_cast<int16_t>(index);
  cond.m_nValue = value;
  cond.m_cCompare = 0;  // equal
  return cond;
}

// The back layer's row comes first, then the front layer's. With x0 = 3, x1 = 5 and y = 7 that is
// columns 3 to 5 of row 7, then of row 8: six blocks, each holding its own copy of the condition.
// No blocks result when x0 is greater than x1.
std::vector<cEdBlock> CoinTossBlocks(int graphic, int x0, int x1, int y) {
  cEdCond coin;
  coin.m_cKind = kCondStatus;
  coin.m_cOperandType = 1;  // a variable: common variable 0
  coin.m_cVarScope = 0;
  coin.m_sNumber = 0;
  coin.m_cSource = 1;  // against a random value
  coin.m_nRandMin = 0;
  coin.m_nRandMax = 1;
  coin.m_cCompare = 0;  // equal
  std::vector<cEdBlock> blocks;
  for (int front = 0; front < 2; ++front) {
    for (int x = x0; x <= x1; ++x) {
      cEdBlock block;
      block.m_sGraphic = static_cast<int16_t>(graphic);
      block.m_cType = kBlockPass;
      block.m_bFront = static_cast<char>(front);
      block.m_sX = static_cast<int16_t>(x);
      block.m_sY = static_cast<int16_t>(y + front);
      block.m_vCond = {coin};
      blocks.push_back(block);
    }
  }
  return blocks;
}

cEdFlow KeyWaitFlow(int waitTenths, const std::string& text) {
  std::vector<cEdCommand> commands;
  if (waitTenths > 0) commands.push_back(MoveCommand(kMoveGameWait, {waitTenths}));
  // 画面中央, 自動調整, 進行キーが押されるまで表示, 一時停止, variables, a window.
  commands.push_back(MoveCommand(kMoveMessage, {0, 0, 0, 0, 0, 1, 0, 10, 1, 1, 0, 0, 0, 0, 1, 0, 1}));
  // Must come before the picture is added, while back() is still the message.
  commands.back().m_strText = text;
  // 画面中央, 100 %, 進行キーが押されるまで表示, 一時停止.
  commands.push_back(MoveCommand(kMovePicture, {1, 0, 0, 0, 0, 0, 1, 100, 0, 10, 1, 0, 0, 0}));
  return AlwaysFlow(std::move(commands));
}

}  // namespace bench
