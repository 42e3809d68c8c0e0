#include "game/runtime/behaviour/PresentationCommands.h"

#include <algorithm>
#include <new>

#include "foundation/ReportLog.h"
#include "game/graphics/Display.h"
#include "game/graphics/DisplayReport.h"
#include "game/graphics/Surface.h"
#include "game/model/GameObjectRefs.h"
#include "game/model/SaveData.h"
#include "game/runtime/behaviour/FlowConditions.h"
#include "game/runtime/objects/Hero.h"
#include "game/runtime/objects/KeptPictures.h"
#include "game/runtime/play/MainRequests.h"
#include "game/runtime/objects/RunningFlow.h"
#include "game/runtime/behaviour/SceneEffectStarts.h"
#include "game/runtime/objects/StagePlay.h"
#include "model/Command.h"
#include "model/Database.h"

namespace {

constexpr int kMessageNoticeSound = 11;
constexpr int kPauseGameWait = 0, kPauseMessage = 1, kPauseEffect = 2, kPausePicture = 3;

PauseLoopProc g_PauseLoopProc = nullptr;

// The pause loop of the play the wait is in.
int PlayPauseLoop(cStagePlay& play) { return play.RunPauseLoop(); }

// What a nested loop's thread is given, and what it hands back.
struct cNestedLoop {
  PauseLoopProc m_Loop;
  cStagePlay* m_pScene;
  bool m_bOutOfMemory;
};

unsigned __stdcall NestedLoopThread(void* argument) {
  MSG msg;
  PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the thread's message queue
  cNestedLoop& nested = *static_cast<cNestedLoop*>(argument);
  try {
    return static_cast<unsigned>(nested.m_Loop(*nested.m_pScene));
  } catch (const std::bad_alloc&) {
    nested.m_bOutOfMemory = true;  // carried to the game thread, which waits for this one
    return 0;
  }
}

int Param(const cRunningCommand& cmd, int index) { return CheckedAt(cmd.m_pCommand->m_vnParam, index); }

bool LowVideoMemory() {
  int freeMB = 0, totalMB = 0;
  GetVideoMemoryMB(&freeMB, &totalMB);
  return freeMB * 5 < totalMB;
}

// The picture of the given ID in the picture list (end when none has it).
std::list<cPictureObject>::iterator FindPicture(cStagePlay& scene, int id) {
  std::list<cPictureObject>& pictures = scene.m_Objects.m_Pictures;
  return std::find_if(pictures.begin(), pictures.end(),
                      [id](const cPictureObject& picture) { return picture.m_bUseId && picture.m_nId == id; });
}

// Erases the display object of `serial` when it is still in the list (the pause loop may have
// erased an expired one meanwhile).
void EraseDisplay(cStagePlay& scene, int serial) {
  for (auto it = scene.m_Objects.m_Display.begin(); it != scene.m_Objects.m_Display.end(); ++it) {
    if (it->m_nSerial != serial) continue;
    it->ReleaseWindow();
    scene.m_Objects.m_Display.erase(it);
    return;
  }
}

// The hero's handle (none without a hero).
cCharaHandle HeroHandle() { return FirstPlayer() ? FirstPlayer()->m_Self : cCharaHandle(); }

}  // namespace

void SetPauseLoopProc(PauseLoopProc proc) { g_PauseLoopProc = proc; }

void RunNestedLoop(cThread& thread, PauseLoopProc loop, cStagePlay& scene, bool post) {
  // What the frame asked for sounds before the wait, not after it.
  FlushFrameSounds();
  cNestedLoop nested{loop, &scene, false};
  if (!thread.Start(NestedLoopThread, &nested)) return;
  if (post) {
    while (!PostThreadMessageA(thread.m_dwThreadId, WM_APP, 0, 0)) {
      if (WaitForSingleObject(thread.m_hThread, 0) == WAIT_OBJECT_0) break;  // ended already
      Sleep(0);
    }
  }
  thread.Wait();
  if (nested.m_bOutOfMemory) throw std::bad_alloc();
}

void RunPauseThread(cStagePlay& scene, bool post) {
  // A wait of no frames and no key (a game wait of 0 s, an effect whose frames last 0 s) ends at
  // the loop's first frame before it draws anything: it is counted as that frame counts it, and
  // no thread is started (thirty characters waiting so every frame would otherwise start
  // thirty threads a frame).
  cPauseLoopParams& p = scene.m_PauseLoop;
  if (!p.m_bWaitKey && p.m_nGuard <= 0 && p.m_nFrames <= 0) {
    if (!scene.m_bQuit) --p.m_nFrames;
    return;
  }
  RunNestedLoop(thPause, g_PauseLoopProc ? g_PauseLoopProc : PlayPauseLoop, scene, post);
}

int ExecGameWait(cChara& /*chara*/, cRunningCommand& cmd) {
  cStagePlay* scene = g_pStagePlay;
  if (!scene || !cmd.m_pCommand) return 0;
  const int frames = Param(cmd, 0) * 6;
  cDisplayObject& wait = scene->m_Objects.m_Display.emplace_back(
      kDisplayWait, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, kDisplayTimed, frames, 1, cCharaHandle(), 0, 0, 0, 0, 0, 0, 0);
  const int serial = wait.m_nSerial = scene->m_Objects.TakeShownSerial();
  scene->SetPauseLoop(kPauseGameWait, 0, frames, 0);
  RunPauseThread(*scene, false);
  EraseDisplay(*scene, serial);
  return 0;
}

int ExecMessage(cChara& chara, cRunningCommand& cmd, int open) {
  cStagePlay* scene = g_pStagePlay;
  if (!scene || scene->m_bQuit || !cmd.m_pCommand) return 0;
  const cEdCommand& command = *cmd.m_pCommand;
  auto p = [&cmd](int index) { return Param(cmd, index); };
  std::list<cDisplayObject>& list = scene->m_Objects.m_Display;
  auto place = list.end();  // where the new message goes (end: appended)
  bool reuse = false;
  if (p(12)) {
    auto found = std::find_if(list.begin(), list.end(),
                              [&](const cDisplayObject& o) { return o.m_bUseId && o.m_nId == p(13); });
    if (found != list.end()) {
      if (p(15)) {
        found->ReleaseWindow();
        list.erase(found);
        return 0;
      }
      const std::string text =
          p(9) ? SubstituteVariables(command.m_strText, g_PlayState.m_vnCommonVar, scene->m_vnStageVar)
               : command.m_strText;
      // The same text as shown has the shown size (a measure asks the font's device).
      const SIZE size = text == found->m_strText ? SIZE{found->m_nWidth, found->m_nHeight} : MeasureMessage(text.c_str());
      if (size.cx == found->m_nWidth && size.cy == found->m_nHeight) {
        reuse = true;
        place = found;
      } else {
        found->ReleaseWindow();
        place = list.erase(found);
      }
    } else if (p(15)) {
      return 0;
    }
  } else if (p(15)) {
    return 0;  // an erase without an ID fails
  } else if (!p(8) && !scene->m_Objects.RoomForMessage()) {
    return 0;
  }
  cCharaHandle owner;
  if (p(0) >= 1 && p(0) <= 3)
    owner = chara.m_Self;
  else if (p(0) >= 4 && p(0) <= 6)
    owner = HeroHandle();
  const char* text = command.m_strText.c_str();
  if (reuse) {
    place->Reset(kDisplayMessage, text, 0, 0, 0, p(0), p(1), p(2), p(3), p(4), p(5), p(10), p(6), p(7) * 6, p(8), owner,
                 open, p(9), p(11), p(16), p(14), p(12), p(13));
  } else {
    place = list.emplace(place, kDisplayMessage, text, 0, 0, 0, p(0), p(1), p(2), p(3), p(4), p(5), p(10), p(6),
                         p(7) * 6, p(8), owner, open, p(9), p(11), p(16), p(14), p(12), p(13));
    place->m_nSerial = scene->m_Objects.TakeShownSerial();
  }
  if (!p(8)) return 0;
  if (p(6) == kDisplayTimed) {
    scene->SetPauseLoop(kPauseMessage, 0, p(7) * 6, open);
  } else {
    // Until the advance key; a message left open until the stage ends waits for the key too.
    if (!open) PlaySystemSound(kMessageNoticeSound);
    scene->SetPauseLoop(kPauseMessage, 1, 0, open);
  }
  const int shown = place->m_nSerial;
  RunPauseThread(*scene, true);
  EraseDisplay(*scene, shown);
  return 0;
}

int ExecFlowMessage(cChara& chara, cRunningCommand& cmd) {
  cRunningFlow* flow = g_pStagePlay ? g_pStagePlay->m_pCurFlow : nullptr;
  return ExecMessage(chara, cmd, flow ? flow->m_bMessageOpen : 0);
}

int ExecItemMessage(cChara& chara, cRunningCommand& cmd) {
  if (!g_pStagePlay) return 0;
  ExecMessage(chara, cmd, g_pStagePlay->m_bItemCommand);
  g_pStagePlay->m_bItemCommand = 1;
  return 0;
}

void PlaceByPositionKind(double* x, double* y, int width, int height, const cChara* chara, int kind, int cellX,
                         int cellY, int dx, int dy) {
  if (!g_pStagePlay) return;
  const cStagePlay& scene = *g_pStagePlay;
  const double sx = scene.m_ScrollX.m_dPos, sy = scene.m_ScrollY.m_dPos;
  const int w2 = width / 2, h2 = height / 2;
  auto centre = [&](const cChara* c) {
    if (!c) return;
    *x = sx + (c->m_rcScreen[0] + c->m_nGfxWidth / 2) - w2 + dx;
    *y = sy + (c->m_rcScreen[1] + c->m_nGfxHeight / 2) - h2 + dy;
  };
  switch (kind) {
    case 0:
      *x = sx + 320 - w2 + dx;
      *y = sy + 240 - h2 + dy;
      break;
    case 1: centre(chara); break;
    case 2: centre(FirstPlayer()); break;
    case 3:
      *x = sx + cellX * 32 + dx;
      *y = sy + cellY * 32 + dy;
      break;
    case 4:
      *x = (cellX + scene.m_ScrollX.m_nMarginCells) * 32 + dx;
      *y = (cellY + scene.m_ScrollY.m_nMarginCells) * 32 + dy;
      break;
    default: break;
  }
}

int ExecEffect(cChara& chara, cRunningCommand& cmd) {
  cStagePlay* scene = g_pStagePlay;
  if (!scene || scene->m_bQuit || !cmd.m_pCommand) return 0;
  const int n = Param(cmd, 0);
  if (n == 0) {
    scene->m_Objects.m_Effects.clear();
    return 0;
  }
  // A pausing effect holds the play for its run and is not bound: nothing can add to it meanwhile.
  if (!Param(cmd, 7) && !scene->m_Objects.RoomForEffect()) return 0;
  const cEdEffect& effect = CheckedAt(g_Database.m_vEffect, n);
  const int width = PercentOf(effect.m_nCellWidth, Param(cmd, 6));
  const int height = PercentOf(effect.m_nCellHeight, Param(cmd, 6));
  double x = 0, y = 0;
  PlaceByPositionKind(&x, &y, width, height, &chara, Param(cmd, 1), Param(cmd, 2), Param(cmd, 3), Param(cmd, 4),
                      Param(cmd, 5));
  scene->m_Objects.m_Effects.emplace_back(n, x, y, width, height, Param(cmd, 7));
  if (!Param(cmd, 7)) return 0;
  int frames = 0;
  for (const cEdEffectFrame& frame : effect.m_vFrames) frames += frame.m_nTime * 6;
  scene->SetPauseLoop(kPauseEffect, 0, frames, 0);
  RunPauseThread(*scene, false);
  return 0;
}

int ExecCharaEffect(cChara& chara, cRunningCommand& cmd) {
  if (!cmd.m_pCommand) return 0;
  if (cEffectState* state = CharaEffectState(chara)) state->StartChara(Param(cmd, 0), Param(cmd, 1), Param(cmd, 2));
  return 0;
}

int ExecScreenEffect(cChara& /*chara*/, cRunningCommand& cmd) {
  cStagePlay* scene = g_pStagePlay;
  if (!scene || !cmd.m_pCommand) return 0;
  scene->m_ScreenEffect.StartScreen(Param(cmd, 0), Param(cmd, 1), Param(cmd, 2));
  if (scene->m_ScreenEffect.m_nEffect == 0 && lpDTCon && lpDTCon->bVirtualBackBuffer) DDUseVirtualBackBuffer(0);
  return 0;
}

int ExecPicture(cChara& chara, cRunningCommand& cmd) {
  cStagePlay* scene = g_pStagePlay;
  if (!scene || scene->m_bQuit || !cmd.m_pCommand) return 0;
  auto p = [&cmd](int index) { return Param(cmd, index); };
  std::list<cPictureObject>& pictures = scene->m_Objects.m_Pictures;
  if (p(0) == 0) {
    // The pictures go; their surfaces stay loaded for the rest of the play.
    if (!p(12))
      pictures.clear();
    else if (const auto found = FindPicture(*scene, p(13)); found != pictures.end())
      pictures.erase(found);
    return 0;
  }
  const cEdPicture& entry = CheckedAt(g_Database.m_vPicture, p(0));
  DDSURFACEDEF def = {};
  CopyInto(def.szFileName, sizeof def.szFileName, entry.m_strFile.c_str());
  def.bColorKey = 1;
  if (lpDDCon) {
    const bool videoStretch = scene->m_Overlay.m_bFirstCopies != 0;
    def.nMemoryKind = p(7) == 100 || videoStretch ? (LowVideoMemory() ? 1 : 0) : 1;
  }
  // A file that cannot be loaded shows nothing (and the picture of the ID stays).
  DDSURFACEDATA* surface = TakePictureSurface(def, pictures);
  if (!surface) return 0;
  const int width = PercentOf(surface->nWidth, p(7)), height = PercentOf(surface->nHeight, p(7));
  auto place = pictures.end();  // where the new picture goes (end: appended)
  if (p(12)) {
    if (const auto found = FindPicture(*scene, p(13)); found != pictures.end()) place = pictures.erase(found);
  } else if (!p(10) && !scene->m_Objects.RoomForPicture(width, height)) {
    return 0;
  }
  double x = 0, y = 0;
  PlaceByPositionKind(&x, &y, width, height, &chara, p(1), p(2), p(3), p(4), p(5));
  cPictureObject picture;
  picture.Setup(p(0), x, y, width, height, p(11), p(6), p(7), p(8), p(9) * 6, p(10), p(12), p(13));
  picture.m_lpSurface = surface;
  picture.m_nSerial = scene->m_Objects.TakeShownSerial();
  const int serial = pictures.insert(place, picture)->m_nSerial;
  if (!p(10)) return 0;
  if (p(8) == kDisplayTimed)
    scene->SetPauseLoop(kPausePicture, 0, p(9) * 6, 0);
  else  // until the advance key; a picture left open until the stage ends waits for the key too
    scene->SetPauseLoop(kPausePicture, 1, 0, 0);
  RunPauseThread(*scene, false);
  pictures.remove_if([serial](const cPictureObject& shown) { return shown.m_nSerial == serial; });
  return 0;
}

int ExecScreenColour(cChara& /*chara*/, cRunningCommand& cmd) {
  if (g_pStagePlay && cmd.m_pCommand) g_pStagePlay->StartScreenColour(cmd.m_pCommand->m_vnParam);
  return 0;
}

void ShowItemIcon(int graphicKind, int number, int extra) {
  if (!g_pStagePlay) return;
  cDisplayObject& icon = g_pStagePlay->m_Objects.m_Display.emplace_back(
      kDisplayItemIcon, nullptr, graphicKind, number, extra, 4, 0, 0, 0, 0, 0, 1, kDisplayTimed, 30, 0, HeroHandle(), 0, 0,
      0, 0, 0, 0, 0);
  icon.m_nSerial = g_pStagePlay->m_Objects.TakeShownSerial();
}

void ShowExtraLife() {
  if (!g_pStagePlay) return;
  cDisplayObject& life = g_pStagePlay->m_Objects.m_Display.emplace_back(
      kDisplayExtraLife, nullptr, 0, 0, 0, 4, 0, 0, 0, 0, 0, 1, kDisplayTimed, 30, 1, HeroHandle(), 0, 0, 0, 0, 0, 0, 0);
  life.m_nSerial = g_pStagePlay->m_Objects.TakeShownSerial();
}

void AddHitSpark(int n, const cSparkRect& a, const cSparkRect& b, int scale) {
  if (!g_pStagePlay) return;
  // Its place is drawn from the play's generator whether it is shown or not: the bound on what
  // the stage shows changes nothing of the play.
  cEffectInstance spark = cEffectInstance::HitSpark(n, a, b, scale);
  if (g_pStagePlay->m_Objects.RoomForEffect()) g_pStagePlay->m_Objects.m_Effects.push_back(std::move(spark));
}
