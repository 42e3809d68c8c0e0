/*
 * Publishes the current play through globals, fills in the next pause loop's wait, and reports
 * handles and map cells to the state visitor. The visits look things up in the play SetStagePlay
 * last set; with none set they report 0 or -1.
 */
#include "game/runtime/objects/StagePlay.h"

#include "game/runtime/objects/Chara.h"
#include "game/runtime/objects/ShotObject.h"
#include "game/runtime/play/PlayStateHash.h"

void cStagePlay::SetPauseLoop(int mode, int waitKey, int frames, int noGuard) {
  m_PauseLoop.m_nFrames = frames;
  m_PauseLoop.m_nMode = mode;
  m_PauseLoop.m_bWaitKey = waitKey;
  m_PauseLoop.m_nReserved = 0;
  // Mode 1 with waitKey 1 and noGuard 0 gives 10; mode 2, or a wait by frames, gives 0.
  m_PauseLoop.m_nGuard = waitKey && mode == 1 && !noGuard ? 10 : 0;
}

void SetStagePlay(cStagePlay* play) {
  g_pStagePlay = play;
  g_pPlayedBlockMap = play ? &play->m_Objects.m_BlockMap : nullptr;
  // A null play clears both globals but leaves the former map's conditions set.
  if (play) play->m_Objects.m_BlockMap.SetConditions(play);
}

// The objects a handle names are met by their serials in the play being walked.
void VisitHandle(cPlayStateVisitor& v, const char* name, const cCharaHandle& handle) {
  // StageObjects() dereferences g_pStagePlay, so the null test must come first.
  const cChara* chara = g_pStagePlay ? StageObjects().Find(handle) : nullptr;
  v.Handle(name, chara ? chara->m_nSerial : 0, handle.m_nSlot, handle.m_nSerial, 0);
}

void VisitHandle(cPlayStateVisitor& v, const char* name, const cFollowHandle& handle) {
  const cChara* chara = g_pStagePlay ? StageObjects().Find(handle) : nullptr;
  v.Handle(name, chara ? chara->m_nSerial : 0, handle.m_Handle.m_nSlot, handle.m_Handle.m_nSerial, handle.m_nDeaths);
}

void VisitHandle(cPlayStateVisitor& v, const char* name, const cShotHandle& handle) {
  const cShotObject* shot = g_pStagePlay ? StageObjects().Resolve(handle) : nullptr;
  v.Handle(name, shot ? shot->m_nShotId : 0, handle.m_nSlot, handle.m_nSerial, 0);
}

void VisitCell(cPlayStateVisitor& v, const char* name, const cMapCell* cell) {
  v.Int(name, g_pStagePlay ? StageObjects().m_BlockMap.IndexOf(cell) : -1);
}
