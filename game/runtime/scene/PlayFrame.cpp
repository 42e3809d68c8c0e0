// One displayed frame of play: the frame's input (live, or from the replay being played), the
// clear time and the time limit, then the stage's logic sub-steps, each moving and testing every
// object once, and one drawing of the stage. The frame ends early on a clear, when the hero dies
// or when the replay runs out.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/FrameTiming.h"
#include "foundation/PassTimers.h"
#include "foundation/ReportLog.h"
#include "game/model/GameObjectRefs.h"
#include "game/model/SaveData.h"
#include "game/runtime/world/BlockMap.h"
#include "game/runtime/objects/Collision.h"
#include "game/runtime/behaviour/FireTrigger.h"
#include "game/runtime/behaviour/FlowConditions.h"
#include "game/runtime/objects/Hero.h"
#include "game/runtime/play/InputState.h"
#include "game/runtime/objects/ItemObject.h"
#include "game/runtime/play/MainRequests.h"
#include "game/runtime/objects/NpcChara.h"
#include "game/runtime/play/PlayEnvironment.h"
#include "game/runtime/play/ReplayRecord.h"
#include "game/runtime/world/RestingCharas.h"
#include "game/runtime/world/RestingHolders.h"
#include "game/runtime/objects/RestingCheck.h"
#include "game/runtime/world/ScrollAxis.h"
#include "game/runtime/objects/ShotObject.h"
#include "game/runtime/scene/StageScene.h"
#include "game/runtime/objects/SubStepCharas.h"
#include "model/Command.h"
#include "model/Flow.h"
#include "model/Stage.h"
#include "model/SystemData.h"

namespace {

constexpr int kSoundTimeUp = 8;
constexpr int kSoundCharaDeath = 9;
constexpr int kMaxClearTime = 599999;
constexpr int kMaxTimeLeft = 999;

// A character's gravity of the sub-step is part of its vertical move (MoveY): a second pull
// before it would halve every jump's height.

// How a sub-step ends: on to the next part, the stage cleared, the hero dead, or the frame over.
enum SubStepEnd { kGoOn = 0, kEndClear = 1, kEndMiss = 2, kEndFrame = 3 };

bool IsBlockChara(const cChara& c) { return c.m_Record.m_cBlock != 0; }

// A result of a block action, an item or a hit: 1 the clear, 2 the miss, else on.
SubStepEnd ByResult(int result) { return result == 1 ? kEndClear : result == 2 ? kEndMiss : kGoOn; }

// Player 1's input of the frame. False when the replay being played has ended: the stage is set
// up again and plays from its start.
bool TakeFrameInput(cStageScene& scene) {
  if (g_InputStates.empty()) return true;
  cInputState& input = g_InputStates[0];
  const bool replay = PlayEnvironment().PlayMode() == kPlayModeReplay;
  if (replay) {
    input.ClearDirections();
    input.ClearButtons();
    if (g_ReplayBuffer0.Play(input.m_wDir, input.m_wButtons)) {
      g_PlayState.RestoreBackup(1, PlayEnvironment().GameKind(), PlayEnvironment().IsEditorTestPlay());
      if (!scene.SetStage(1, 1)) {
        scene.m_nState = kStageStartBanner;
        scene.m_nStep = 0;
      }
      return false;
    }
    input.m_nKeypad = KeypadFromDir(input.m_wDir);
  } else {
    if (const cHero* hero = FirstPlayer()) {
      if (hero->m_bDirInputBlocked) input.ClearDirections();
      if (hero->m_bButtonInputBlocked) input.ClearButtons();
    }
    // Buttons still held from before a wait count only once all were let go.
    if (input.m_wButtons == 0)
      scene.m_bHoldButtons = 0;
    else if (scene.m_bHoldButtons)
      input.ClearButtons();
  }
  input.RecordRing();
  input.UpdateKeyRuns();
  if (!replay && g_SystemData.m_bReplaySaveKeys) g_ReplayBuffer0.Record(input.m_wDir, input.m_wButtons);
  return true;
}

// A character that died of its own flows: removed at once, or with the death effect on, left
// for its death animation. A character that is not a block and was flagged dead by its flows
// goes without its death.
SubStepEnd KillFromFlows(cStageScene& scene, cNpcChara& c, bool removeFlagged) {
  if (removeFlagged && c.m_bDead) {
    scene.m_Objects.RemoveChara(c);
    return kGoOn;
  }
  const int r = scene.KillChara(c);
  if (g_SystemData.m_bStatusDeathEffect) {
    if (r == 1) {
      scene.m_Objects.RemoveChara(c);
      return kEndFrame;
    }
    PlaySystemSound(kSoundCharaDeath);
  } else {
    scene.m_Objects.RemoveChara(c);
  }
  return r ? kEndFrame : kGoOn;
}

// A character's flows of the sub-step ("常時" fired, then its flow pass) and the death sweep
// they may ask for. True when it goes on to move; else `end` says whether the frame ends.
bool RunCharaFlows(cStageScene& scene, cNpcChara& c, bool removeFlagged, SubStepEnd& end) {
  FireTrigger(c, kTriggerAlways);
  if (c.UpdateFlows(0)) {
    end = KillFromFlows(scene, c, removeFlagged);
    return false;
  }
  if (scene.m_bDeathSweep && scene.RunDeathSweep()) {
    end = kEndFrame;
    return false;
  }
  return true;
}

// A character crushed or fallen: its death; 1 from the kill removes it and ends the frame.
SubStepEnd KillCrushed(cStageScene& scene, cNpcChara& c) {
  PlaySystemSound(kSoundCharaDeath);
  const int r = scene.KillChara(c);
  if (r == 1) {
    scene.m_Objects.RemoveChara(c);
    return kEndFrame;
  }
  return r ? kEndFrame : kGoOn;
}

// The end of a character's move: crushed (its death), off the stage (removed without dying), or
// on with its impulses decaying; the frame's end, if any.
SubStepEnd EndCharaMove(cStageScene& scene, cNpcChara& c, bool crushed, bool remove) {
  if (crushed) return KillCrushed(scene, c);
  if (remove) {
    scene.m_Objects.RemoveChara(c);
    return kGoOn;
  }
  c.DecayImpulseX();
  c.DecayImpulseY();
  return kGoOn;
}

// The characters lie apart in memory, each in a node of its own: a walk asks for what it reads
// of a character this many characters ahead, so that the reads of several characters are under
// way at once.
constexpr size_t kWalkLookAhead = 6;

// The passes over the acting characters meet each one in a node of its own, its flows and their
// commands in blocks of their own again: each pass asks for them some characters ahead, in
// steps, each reading only what the step before asked for (the fields that tell whether the
// pass moves the character and where its flows are, then the character and its flows, then its
// running command, the map cells at its corners and the block characters' squares there, then
// the command's record, then its move), so that the reads of several characters are under way
// at once and none waits for what was just asked for. The helpers that ask are inlined on
// purpose: a function that only asks for memory counts as one without effects, and a call of it
// would be dropped.
constexpr size_t kActingAhead = 12;
constexpr size_t kFlowsAhead = 8;
constexpr size_t kCommandsAhead = 4;
constexpr size_t kRecordsAhead = 2;
constexpr size_t kMovesAhead = 1;

// Each field's line, one instruction a field (a list of the fields walked in a loop cost more
// than the asks themselves).
template <class... Fields>
[[gnu::always_inline]] inline void PrefetchFields(const Fields*... fields) {
  (__builtin_prefetch(fields), ...);
}

[[gnu::always_inline]] inline void PrefetchLines(const void* from, size_t bytes) {
  const char* p = static_cast<const char*>(from);
  for (size_t at = 0; at < bytes; at += 64) __builtin_prefetch(p + at);
}

// Every line that holds a byte of [from, to).
[[gnu::always_inline]] inline void PrefetchSpan(const void* from, const void* to) {
  const uintptr_t first = reinterpret_cast<uintptr_t>(from) & ~uintptr_t{63};
  const uintptr_t end = reinterpret_cast<uintptr_t>(to);
  for (uintptr_t line = first; line < end; line += 64) __builtin_prefetch(reinterpret_cast<const void*>(line));
}

// What an acting pass reads of a character (StageObject.h, Chara.h, NpcChara.h): the object's
// fields up to what only the set-up and the drawing read, then the record's tail from its flight
// on, the character's sub-step state and its activity. What lies between the two (the object's
// drawing fields, the character's rare ones, the record's head) is not asked for.
[[gnu::always_inline]] inline void PrefetchActingState(const cNpcChara& c) {
  PrefetchSpan(&c, &c.m_nGraphic);
  PrefetchSpan(&c.m_Record.m_cFlying, &c.m_nItemBlink);
}

// The command at the cursor of the character's first flow.
[[gnu::always_inline]] inline const cRunningCommand* CursorCommand(const cNpcChara& c) {
  if (c.m_RunningFlows.empty()) return nullptr;
  const cRunningFlow& flow = c.m_RunningFlows.front();
  const size_t cursor = static_cast<size_t>(flow.m_nCursor);
  return cursor < flow.m_Commands.size() ? &flow.m_Commands[cursor] : nullptr;
}
const cRunningCommand* CursorCommand(const cStageObjects& objects, cCharaHandle handle) {
  const cNpcChara* c = objects.FindNpc(handle);
  return c ? CursorCommand(*c) : nullptr;
}

// The map cells at the corners of the character's box, which the probes of its move read.
[[gnu::always_inline]] inline void PrefetchCorners(const cStageObjects& objects, const cNpcChara& c) {
  const cBlockMap& map = objects.m_BlockMap;
  const int64_t size = map.Size();
  if (size <= 0) return;
  const cMapCell* cells = &map.Cell(0);
  const int shift = AxisX().m_nPitchShift;
  const double xs[2] = {c.m_dX, c.m_dRight}, ys[2] = {c.m_dY, c.m_dBottom};
  // Most boxes lie on the map, their edges in order: the farthest corner is the last cell.
  if (xs[0] >= 0 && ys[0] >= 0 && xs[1] >= xs[0] && ys[1] >= ys[0] && xs[1] < 1e8 && ys[1] < 1e8) {
    const int64_t left = static_cast<int64_t>(xs[0]) >> 5, right = static_cast<int64_t>(xs[1]) >> 5;
    const int64_t top = (static_cast<int64_t>(ys[0]) >> 5) << shift;
    const int64_t bottom = (static_cast<int64_t>(ys[1]) >> 5) << shift;
    if (right + bottom < size) {
      __builtin_prefetch(cells + (left + top));
      __builtin_prefetch(cells + (right + top));
      __builtin_prefetch(cells + (left + bottom));
      __builtin_prefetch(cells + (right + bottom));
      return;
    }
  }
  // The two columns and the two rows, each taken once; a corner off the map asks for nothing.
  int64_t columns[2], rows[2];
  bool inX[2], inY[2];
  for (int k = 0; k < 2; ++k) {
    inX[k] = xs[k] >= 0 && xs[k] < 1e8;
    inY[k] = ys[k] >= 0 && ys[k] < 1e8;
    columns[k] = inX[k] ? static_cast<int64_t>(xs[k]) >> 5 : 0;
    rows[k] = inY[k] ? (static_cast<int64_t>(ys[k]) >> 5) << shift : 0;
  }
  for (int y = 0; y < 2; ++y) {
    if (!inY[y]) continue;
    for (int x = 0; x < 2; ++x) {
      const int64_t index = columns[x] + rows[y];
      if (inX[x] && index < size) __builtin_prefetch(cells + index);
    }
  }
}

// `acting`: the pass's list (the acting block characters, or the others).
[[gnu::always_inline]] inline void PrefetchActing(const cStageObjects& objects, const std::vector<cCharaHandle>& acting,
                                                  size_t i) {
  if (i + kActingAhead < acting.size()) {
    if (const cNpcChara* c = objects.FindNpc(acting[i + kActingAhead])) {
      PrefetchFields(&c->m_bActive, &c->m_Record.m_cBlock, &c->m_bDying, &c->m_bAppeared, &c->m_RunningFlows);
    }
  }
  if (i + kFlowsAhead < acting.size()) {
    if (const cNpcChara* c = objects.FindNpc(acting[i + kFlowsAhead])) {
      PrefetchActingState(*c);
      if (!c->m_RunningFlows.empty()) PrefetchLines(c->m_RunningFlows.data(), sizeof(cRunningFlow));
    }
  }
  if (i + kCommandsAhead < acting.size()) {
    if (const cNpcChara* c = objects.FindNpc(acting[i + kCommandsAhead])) {
      if (const cRunningCommand* cmd = CursorCommand(*c)) PrefetchLines(cmd, sizeof(cRunningCommand));
      PrefetchCorners(objects, *c);
      objects.PrefetchBlockCharasNear(cHitRect{c->m_dX, c->m_dY, c->m_dRight, c->m_dBottom});
    }
  }
  if (i + kRecordsAhead < acting.size())
    if (const cRunningCommand* cmd = CursorCommand(objects, acting[i + kRecordsAhead]))
      if (const cEdCommand* command = cmd->m_pCommand) PrefetchLines(command, sizeof(cEdCommand));
  if (i + kMovesAhead < acting.size())
    if (const cRunningCommand* cmd = CursorCommand(objects, acting[i + kMovesAhead]))
      if (const cEdCommand* command = cmd->m_pCommand)
        if (const cEdMove* move = command->GetMove()) PrefetchLines(move, sizeof(cEdMove));
}

// One acting block character's flows, move and block contact.
SubStepEnd BlockCharaStep(cStageScene& scene, cNpcChara& c) {
  SubStepEnd end = kGoOn;
  if (!RunCharaFlows(scene, c, false, end)) return end;
  const cNpcChara::cBlockMoves moves = c.MoveAmongBlocks();
  return EndCharaMove(scene, c, moves.crushed || moves.collideY == kDestroyedByBlock, moves.remove);
}

// The acting characters that are blocks, in list order: their flows, moves and block contact.
// Only the characters the sub-step's start found acting can pass the test (nothing else sets a
// character acting, and a character that enters the list during the pass does not act yet).
// Where each one stands after its step goes into the index of the block characters.
SubStepEnd BlockCharas(cStageScene& scene) {
  PASS_TIMER("logic: block characters");
  const std::vector<cCharaHandle>& acting = scene.m_SubStepCharas.ActiveBlocks();
  for (size_t i = 0; i < acting.size(); ++i) {
    PrefetchActing(scene.m_Objects, acting, i);
    cNpcChara* found = scene.m_Objects.ResolveNpc(acting[i]);
    if (!found) continue;
    cNpcChara& c = *found;
    if (!c.m_bActive || !IsBlockChara(c) || c.m_bDying || !c.m_bAppeared) continue;
    const SubStepEnd end = BlockCharaStep(scene, c);
    scene.m_Objects.BlockCharaMoved(acting[i]);
    if (end != kGoOn) return end;
  }
  return kGoOn;
}

// The hero's death checks after its horizontal move; the text of the first that holds.
const char* HeroDeathCheck(cStageScene& scene, cHero& hero) {
  if (CollideX(hero) == kDestroyedByBlock) return "Dead 1";
  HoldHeroInScreenX(hero);
  if (hero.MoveY() == 7) return "Dead 2";
  if (HoldHeroInScreenY(hero) == kDestroyedByBlock) return "Dead 3";
  if (CollideY(hero) == kDestroyedByBlock) return "Dead 4";
  if (HoldHeroInScreenY(hero) == kDestroyedByBlock) return "Dead 5";
  const bool grace = hero.m_nCrushGrace != 0;
  auto squeezedText = [&hero](const char* text) {
    ErrorLog("Player[P1].LRUD = %d,%d,%d,%d", hero.LRUD[kContactLeft], hero.LRUD[kContactRight],
             hero.LRUD[kContactUp], hero.LRUD[kContactDown]);
    hero.RestorePosition();
    return text;
  };
  if (Squeezed(hero) && !grace) return squeezedText("Dead SP");
  if (scene.CollideBlockCharas(hero) == kDestroyedByBlock && !hero.m_bDying && !grace) return "Dead 6";
  if ((hero.LRUD[kContactLeft] || hero.LRUD[kContactRight]) && CollideXBoth(hero) == kDestroyedByBlock &&
      !hero.m_bDying && !grace)
    return "Dead 7";
  if ((hero.LRUD[kContactUp] || hero.LRUD[kContactDown]) && CollideYBoth(hero) == kDestroyedByBlock &&
      !hero.m_bDying && !grace)
    return "Dead 8";
  if (Squeezed(hero) && !grace) return squeezedText("Dead 9");
  return nullptr;
}

SubStepEnd HeroStep(cStageScene& scene, cHero& hero) {
  FireTrigger(hero, kTriggerAlways);
  if (hero.UpdateFlows(0)) return kEndMiss;
  if (scene.m_nEndRequest == 1) return kEndClear;
  if (scene.m_nEndRequest == 2) return kEndMiss;
  if (scene.m_bDeathSweep && scene.RunDeathSweep()) return kEndFrame;
  const SubStepEnd action = ByResult(ApplyBlockAction(hero));
  if (action != kGoOn) return action;
  if (hero.m_bRiding) scene.RideMove(hero);
  hero.MoveX();
  HoldHeroInScreenX(hero);
  if (const char* text = HeroDeathCheck(scene, hero)) {
    ErrorLog("%s", text);
    return kEndMiss;
  }
  hero.DecayImpulseX();
  hero.DecayImpulseY();
  return kGoOn;
}

void StartCharaSubStep(cStageScene& scene, cChara& c);

// The acting characters that are not blocks, in list order. A still character woken since the
// walk (it rested acting: cStageResting::StillWoken) whose place in list order is still to come
// acts there, its start of the sub-step given to it first (the start passed over it; nothing
// reads what the start changes of it before its step); one whose place has passed has had the
// step that left it as it was.
SubStepEnd OtherCharasInOrder(cStageScene& scene) {
  cStageObjects& objects = scene.m_Objects;
  const std::vector<cCharaHandle>& acting = scene.m_SubStepCharas.ActiveOthers();
  std::vector<cCharaHandle> woken;
  size_t taken = 0, next = 0;
  int64_t last = 0;
  for (size_t i = 0;;) {
    const std::vector<cCharaHandle>& stirred = objects.m_Resting.StillWoken();
    for (; taken < stirred.size(); ++taken) {
      if (stirred[taken].m_nSerial <= last) continue;
      const auto bySerial = [](const cCharaHandle& a, const cCharaHandle& b) { return a.m_nSerial < b.m_nSerial; };
      const auto from = woken.begin() + static_cast<std::ptrdiff_t>(next);
      woken.insert(std::lower_bound(from, woken.end(), stirred[taken], bySerial), stirred[taken]);
    }
    PASS_PARTS(chara);
    cCharaHandle handle;
    bool late = false;
    if (next < woken.size() && (i >= acting.size() || woken[next].m_nSerial < acting[i].m_nSerial)) {
      handle = woken[next++];
      late = true;
    } else if (i < acting.size()) {
      PrefetchActing(objects, acting, i);
      handle = acting[i++];
    } else {
      break;
    }
    last = handle.m_nSerial;
    objects.m_Resting.ActingAt(last);
    cNpcChara* found = objects.ResolveNpc(handle);
    if (!found) continue;
    cNpcChara& c = *found;
    if (late) StartCharaSubStep(scene, c);
    if (!c.m_bActive || IsBlockChara(c) || c.m_bDying || !c.m_bAppeared) continue;
    PASS_PART(chara, "logic: other characters: look-ahead, pick");
    SubStepEnd end = kGoOn;
    if (!RunCharaFlows(scene, c, true, end)) {
      if (end != kGoOn) return end;
      continue;
    }
    PASS_PART(chara, "logic: other characters: flows");
    if (c.m_bRiding) scene.RideMove(c);
    const cNpcChara::cBlockMoves moves = c.MoveAmongBlocks();
    PASS_PART(chara, "logic: other characters: moves, map probes");
    const int cb = scene.CollideBlockCharas(c);
    PASS_PART(chara, "logic: other characters: block characters");
    CollideBothSides(c);
    PASS_PART(chara, "logic: other characters: probes of both sides");
    end = EndCharaMove(scene, c,
                       Squeezed(c) || moves.crushed || moves.collideY == kDestroyedByBlock || cb == kDestroyedByBlock,
                       moves.remove);
    PASS_PART(chara, "logic: other characters: end of the move");
    if (end != kGoOn) return end;
  }
  return kGoOn;
}

// The pass tells the resting part where it is and whether it reached its end (settling ones take
// the steps it gives them: cStageResting::EndActing).
SubStepEnd OtherCharas(cStageScene& scene) {
  PASS_TIMER("logic: other characters");
  const SubStepEnd end = OtherCharasInOrder(scene);
  scene.m_Objects.m_Resting.EndActing(end == kGoOn);
  return end;
}

// The first sub-step's removal of what left the screen, by the stage's vanish settings. Of the
// resting characters and items only the ones their index finds beyond a line can go
// (ShouldVanish); the others are all looked at.
void VanishOffScreen(cStageScene& scene) {
  const bool enemies = scene.m_bVanishEnemy != 0, blocks = scene.m_bVanishBlockEnemy != 0;
  if (enemies || blocks) {
    cStageObjects& objects = scene.m_Objects;
    std::vector<cCharaHandle> candidates;
    if (enemies) objects.m_Resting.Charas().Beyond(VanishLines(g_Stage.m_Vanish[kVanishEnemy]), false, candidates);
    if (blocks) objects.m_Resting.Charas().Beyond(VanishLines(g_Stage.m_Vanish[kVanishEnemyBlock]), true, candidates);
    objects.m_Resting.NotResting(candidates);
    for (const cCharaHandle& handle : candidates) {
      cNpcChara* c = objects.ResolveVisited(handle);
      if (!c) continue;
      const bool block = IsBlockChara(*c);
      const bool on = block ? blocks : enemies;
      if (on && !c->m_bDying && c->m_bAppeared &&
          c->ShouldVanish(g_Stage.m_Vanish[block ? kVanishEnemyBlock : kVanishEnemy]))
        objects.RemoveChara(*c);
    }
  }
  if (scene.m_bVanishItem) {
    cStageObjects& objects = scene.m_Objects;
    std::vector<cItemHandle> candidates;
    objects.m_Resting.ItemsBeyond(VanishLines(g_Stage.m_Vanish[kVanishItem]), candidates);
    objects.m_Resting.ItemsNotResting(candidates);
    for (const cItemHandle& handle : candidates)
      if (cItemObject* item = objects.FindItem(handle))
        if (item->ShouldVanish(g_Stage.m_Vanish[kVanishItem])) objects.RemoveItem(*item);
  }
}

// The start of a character's sub-step: its immunity, contact flags and starting hit box.
void StartCharaSubStep(cStageScene& scene, cChara& c) {
  scene.CountDownImmunity(c);
  c.StartStepBox();
}

// One character's appearance, `appears` or not by its appearance gate: on or off the screen and
// in or out of its action range (its group marked).
void MarkAppearanceAs(cNpcChara& c, bool appears, std::vector<uint8_t>& groups) {
  if (appears) {
    c.m_bAppeared = 1;
    c.m_bOnScreen = c.IsOnScreen();
    c.CheckActionRange(groups, c.m_bOnScreen != 0);
  } else {
    c.m_bAppeared = 0;
    c.m_bOnScreen = 0;
  }
}

// One character's appearance: whether it passes its appearance gate, and so on (MarkAppearanceAs).
void MarkCharaAppearance(cNpcChara& c, std::vector<uint8_t>& groups) { MarkAppearanceAs(c, CheckCharaAppearance(c) != 0, groups); }

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof(double)) == 0; }

// Whether the character counts something down in the start of a sub-step: its life time, its
// invincibility or an immunity.
bool CountsDown(const cNpcChara& c) {
  return (!c.m_bDying && c.m_nLifeTime != INT_MAX) || c.m_nInvincible > 0 || !c.m_lstImmunity.empty();
}

// Whether a walker stands where its landing left it: its bottom edge in the last pixel row of a
// cell, over the cell it last landed on, which still stops it.
bool StandsOnItsLandingCell(const cNpcChara& c) {
  const cBlockMap& map = StageObjects().m_BlockMap;
  const int cell = map.IndexOf(c.m_pLandCell);
  if (cell < 0 || !(c.m_dBottom >= 0 && c.m_dBottom < 1e8)) return false;
  const int bottom = static_cast<int>(c.m_dBottom);
  if ((bottom & 31) != 31 || (cell >> AxisX().m_nPitchShift) != (bottom + 1) >> 5) return false;
  const int column = cell & ((1 << AxisX().m_nPitchShift) - 1);
  if (column < static_cast<int>(c.m_dX) >> 5 || column > static_cast<int>(c.m_dRight) >> 5) return false;
  // (A block with appearance conditions is not read here: asking them may change the play.)
  return !c.m_pLandCell->m_bConds && c.m_pLandCell->GetHitKind(c.m_nFaction) != kBlockPass;
}

// Whether the character may be still (cStageResting::NoteStill), before its visit: it acted in
// the last sub-step wherever the screen stands (it appears in its range, which skips both axes),
// off the screen, in no group, not dying, no block character, not moving with the scroll; its
// step runs no flow and counts nothing down, the drawing's advance steps nothing of it but its
// animation (no command's animation, no effect), and its last step left its left and right edges
// where they were: and its top and bottom too (kStill), or it stands where it landed, in the
// pixel rows where its step began (kSettling: whether the steps ahead keep its rows is the
// resting part's to find, cStageResting::StepsKeepingRows). Whether the step changed anything
// else is the comparison of its whole play state (for a settling one without the fields settling
// changes: its rows are in it, through its body and its shot area).
// Asked at every visit: what fails for most characters that act (flows) is asked first.
uint8_t MayBeStill(const cNpcChara& c) {
  if (!c.m_bActive || !c.m_RunningFlows.empty() || !c.m_bAppeared || !c.m_bInRange || !c.m_bSkipRangeX ||
      !c.m_bSkipRangeY || c.m_bOnScreen || c.m_bDying || c.m_bDead || c.m_nHp <= 0)
    return cStageResting::kNotStill;
  if (IsBlockChara(c) || c.m_Record.m_bGroup || c.m_bScrollSync || !c.m_CommandAnimes.empty() ||
      c.m_EffectState.m_nEffect != 0 || CountsDown(c))
    return cStageResting::kNotStill;
  const cHitRect& s = c.m_rcStepStart;
  if (!SameBits(s.left, c.m_dX) || !SameBits(s.right, c.m_dRight)) return cStageResting::kNotStill;
  if (SameBits(s.top, c.m_dY) && SameBits(s.bottom, c.m_dBottom)) return cStageResting::kStill;
  // Only a walker standing on what it landed on is looked at further (the comparison of its play
  // state costs more than its step): one falling or rising through its rows is not.
  return std::floor(s.top) == std::floor(c.m_dY) && std::floor(s.bottom) == std::floor(c.m_dBottom) &&
                 StandsOnItsLandingCell(c)
             ? cStageResting::kSettling
             : cStageResting::kNotStill;
}

// Whether the start of this sub-step would end one of its countdowns: take its life time below 0
// (where the start counts the life times, `lifeTimes`: while the hero lives), or its
// invincibility or an immunity down to 0. Until then the counting changes nothing the play
// reads but the counts themselves, which a resting character's owner keeps for it
// (cStageResting::BeginStart, which wakes one whose life time ends at the first start that
// counts it).
bool CountdownEndsNow(const cNpcChara& c, bool lifeTimes) {
  if (lifeTimes && !c.m_bDying && c.m_nLifeTime != INT_MAX && c.m_nLifeTime < 1) return true;
  if (c.m_nInvincible == 1) return true;
  for (const cImmunity& immunity : c.m_lstImmunity)
    if (immunity.m_nCountdown <= 1) return true;
  return false;
}

// After its appearance is marked: whether the start of the sub-step (StartSubStep) would change
// anything of the character but its countdowns (CountsDown). It stays out of the start only when
// it does not act and will not (out of its range, in no group, not a walker in the air that goes
// on), has no contact flag set and its starting hit box saved where it stands, bit for bit.
// Without `groups` a member of a group needs the start (its group's flag may yet be set in this
// walk); with them, only while its group's flag is set.
bool NeedsStartBesidesCountdowns(const cNpcChara& c, const std::vector<uint8_t>* groups = nullptr) {
  if (c.m_bActive) return true;
  const bool grouped = c.m_Record.m_bGroup &&
                       (!groups || c.m_Record.m_sGroup < 0 || static_cast<size_t>(c.m_Record.m_sGroup) >= groups->size() ||
                        (*groups)[static_cast<size_t>(c.m_Record.m_sGroup)]);
  if (c.m_bAppeared &&
      (c.m_bInRange || grouped || (!c.m_bFlying && c.m_bAirborne && (c.m_bJumpCut || c.m_bHasActed))))
    return true;
  if (c.LRUD[kContactLeft] || c.LRUD[kContactRight] || c.LRUD[kContactUp] || c.LRUD[kContactDown]) return true;
  const cHitRect& s = c.m_rcStepStart;
  return !SameBits(s.left, c.m_dX) || !SameBits(s.top, c.m_dY) || !SameBits(s.right, c.m_dRight) ||
         !SameBits(s.bottom, c.m_dBottom);
}

// Whether the start of the sub-step would change anything of the character, its countdowns
// included: a character awake is visited by the start for that.
bool NeedsSubStepStart(const cNpcChara& c) { return NeedsStartBesidesCountdowns(c) || CountsDown(c); }

// The group of a member of a group whose flag the walk sets in `groups`; -1 for a character in no
// group, or in a group the flags do not hold (it never rests).
int FlagGroup(const cNpcChara& c, const std::vector<uint8_t>& groups) {
  if (!c.m_Record.m_bGroup) return -1;
  const int group = c.m_Record.m_sGroup;
  return group >= 0 && static_cast<size_t>(group) < groups.size() ? group : -1;
}

// Whether the character's appearance conditions are still asked, and ask what only a visit can
// answer (RestingHolders.h): more than what every holder of the list reads alike, or than its own
// state alone (which a resting character keeps: whatever changes it wakes it first; its place on
// the screen, which the situation condition reads, is the walk's own for a character the
// computer operates).
bool AsksPerVisit(const cNpcChara& c) {
  if (!c.AsksToAppear()) return false;
  switch (cRestingHolders::ReadsOf(c.m_Record.m_vCond, false, StageObjects().m_Resting.TargetOf(c))) {
    case cRestingHolders::kReadsShared: return false;
    case cRestingHolders::kReadsOwn:
    case cRestingHolders::kReadsEach: return c.m_nOperation != kOperatedByComputer;
    default: return true;
  }
}

// What a visit of the appearance walk would change that follows from the character's appearance
// as the visit marks it (`appears`), where the screen stands aside: its death, its group's flag
// (`groups`: the walk wakes a group's resting members when it sets the flag:
// cStageResting::WakeGroup), the start of a walker in the air that goes on falling, a first
// appearance without a condition. The first that holds, else null.
const char* StandingWouldChange(const cNpcChara& c, bool appears, const std::vector<uint8_t>& groups) {
  if (c.m_bDying) return "its death";
  if (appears) {
    if (c.m_Record.m_bGroup && (FlagGroup(c, groups) < 0 || groups[static_cast<size_t>(c.m_Record.m_sGroup)]))
      return "its group's flag";
    if (!c.m_bFlying && c.m_bAirborne && (c.m_bJumpCut || c.m_bHasActed)) return "its start";
  } else if (c.m_Record.m_vCond.empty()) {
    return "its first appearance";  // not appearing without a condition: not visited yet
  }
  return nullptr;
}

// The same with the screen: its place on the screen, its action in its range (so on the screen,
// or on the axis its range keeps) but for a still one (`still`).
const char* AppearanceWouldChange(const cNpcChara& c, const std::vector<uint8_t>& groups, bool still = false) {
  if (c.m_bOnScreen) return "its place on the screen";
  if (c.m_bAppeared && c.m_bInRange && !still) return "its action in its range";
  return StandingWouldChange(c, c.m_bAppeared != 0, groups);
}

// How a character that comes to rest may follow its gate's answer while it rests, without a visit
// (cStageResting::kFollowsHiding...): a visit that marked the other answer would change nothing
// of it where the screen stands aside (StandingWouldChange; a member of a group, whose filing
// follows its appearance, takes the visit), and its body would take part in a contact if it
// appeared off the screen with damage off the screen (cChara::TakesPartInContact).
uint8_t FollowsOf(const cNpcChara& c, const std::vector<uint8_t>& groups) {
  if (c.m_Record.m_bGroup) return 0;
  uint8_t follows = 0;
  if (!StandingWouldChange(c, false, groups)) follows |= cStageResting::kFollowsHiding;
  if (!StandingWouldChange(c, true, groups)) follows |= cStageResting::kFollowsAppearing;
  if (!c.m_Record.m_cBlock && !c.m_bDead && !c.m_bDying) follows |= cStageResting::kBodyWhenAppearing;
  return follows;
}

// Whether a visit of the appearance walk would leave the character as it is and note it nowhere
// (nor the start, which it would not be noted for, but for countdowns that this start does not
// end: `lifeTimes`, whether it counts the life times), or, for a still one (`still`: cStageResting::NoteStill), whose sub-step changes nothing of
// it, would leave it as it is for the start and its step too: its gate asks no condition but a list
// that every holder answers alike in a walk (while the answer stays, the visit changes nothing;
// when it changes, the owner wakes the resting holders: cStageResting::BeginRestingWalk), one
// whose holders the owner asks each as far as what they read may have changed, or one of its own
// state alone (AsksPerVisit); it does not appear (the list answered false: it neither acts nor is
// met, whatever the screen), or it appears out of its action range (so off the screen), or still
// in it, and in no group whose flag the walk has set (as AppearanceWouldChange); it does not die,
// and the flags that last one frame, which the first walk of a frame clears, are clear. What a
// visit would change, each named: the first that holds, else null. The walk rests a character
// none holds for, and the check of the tests names the one that holds for a character the walk
// passed over.
const char* VisitWouldChange(const cNpcChara& c, const std::vector<uint8_t>& groups, bool still, bool lifeTimes) {
  if (const char* change = AppearanceWouldChange(c, groups, still)) return change;
  if (AsksPerVisit(c)) return "the answer of its appearance conditions";
  if ((!still && NeedsStartBesidesCountdowns(c, &groups)) || CountdownEndsNow(c, lifeTimes)) return "its start";
  if (c.m_bScreenLockX || c.m_bScreenLockY) return "its screen lock";
  if (c.m_GroupStartedThisFrame.size() != static_cast<size_t>(kFlowGroups)) return "its flows' groups";
  for (uint8_t started : c.m_GroupStartedThisFrame)
    if (started) return "the flags of its frame";
  for (const cRunningFlow& flow : c.m_RunningFlows)
    if (flow.m_bFiredThisFrame || flow.m_bStartedThisFrame) return "the flags of its frame";
  return nullptr;
}
bool VisitChangesNothing(const cNpcChara& c, const std::vector<uint8_t>& groups, bool still, bool lifeTimes) {
  return !VisitWouldChange(c, groups, still, lifeTimes);
}

// The answer of a gate's condition list (RestingHolders.h), as a visit asks it (without
// latching): for the characters with one of its holders, whose state the list does not read; for
// the items with the stage's first player, as CheckItemAppearance asks.
int JudgeCharaGate(const std::vector<cEdCond>& conditions, int judge, cChara* holder) {
  return EvaluateConditionList(conditions, judge, holder);
}
int JudgeItemGate(const std::vector<cEdCond>& conditions, int judge, cChara*) {
  return EvaluateConditionList(conditions, judge, FirstPlayer());
}

// A resting holder whose gate's answer turned to `appears` (cStageResting::CharaFollow), which
// may follow it where the screen stands aside (FollowsOf): its appearance marked as its visit
// would mark it (its gate latched when the list holds). One that this puts in its action range is
// found by the walk's search of the screen's range as it begins (cRestingCharas::InRangeOfScreen),
// which has the walk visit it.
bool FollowGate(cNpcChara& c, bool appears, std::vector<uint8_t>& groups) {
  MarkAppearanceAs(c, AppearanceGate(c.m_Record.m_vCond, c.m_Record.m_bOnceTrue, c.m_bAppearLatched, [appears] {
                        return appears;
                      }) != 0,
                   groups);
  return true;
}

// The check of the tests (cRestingCheck): every character the walk passed over rests, a visit
// would change nothing of it (the screen leaves it out of its range, its conditions answer as
// they did) and its entry is what it stands as.
void CheckPassedOver(cStageScene& scene, std::vector<cCharaHandle> visited, bool lifeTimes) {
  const auto bySerial = [](const cCharaHandle& a, const cCharaHandle& b) { return a.m_nSerial < b.m_nSerial; };
  std::sort(visited.begin(), visited.end(), bySerial);
  const cStageObjects& objects = scene.m_Objects;
  int64_t last = 0;
  for (const cNpcChara& c : objects.m_Charas) {
    if (c.m_Self.m_nSerial <= last) cRestingCheck::Fault("the list is out of its serials' order", c.m_Self.m_nSerial);
    last = c.m_Self.m_nSerial;
    if (std::binary_search(visited.begin(), visited.end(), c.m_Self, bySerial)) continue;
    const auto fault = [&c](const char* what) { cRestingCheck::Fault(what, c.m_Self.m_nSerial); };
    const cRestingCharas::cEntry* entry = objects.m_Resting.Charas().EntryOf(c.m_Self.m_nSlot);
    if (!entry || !(entry->handle == c.m_Self)) {
      fault("passed over without being filed");
      continue;
    }
    const bool still = objects.m_Resting.IsStill(c.m_Self.m_nSlot);
    if (const char* change = VisitWouldChange(c, scene.m_vbGroupPresent, still, lifeTimes)) {
      const std::string what = std::string("passed over, but a visit would change ") + change;
      fault(what.c_str());
    }
    // Its list reads what every holder reads alike or its own state: asked of it, it answers what
    // it answered at its last visit (a resting character's own countdowns, which the list does
    // not read, may stand behind).
    // (The asking may take its screen rectangle, which the check leaves as it was.)
    const cEdChara& record = c.m_Record;
    cNpcChara& asked = const_cast<cNpcChara&>(c);
    int32_t screen[4];
    std::copy(c.m_rcScreen, c.m_rcScreen + 4, screen);
    const uint32_t takes = c.m_nScreenTakes;
    if (c.AsksToAppear() && (JudgeCharaGate(record.m_vCond, record.m_cJudge, &asked) != 0) != (c.m_bAppeared != 0))
      fault("passed over, but its appearance conditions answer otherwise");
    std::copy(screen, screen + 4, asked.m_rcScreen);
    asked.m_nScreenTakes = takes;
    if (c.m_bAppeared && !still && c.IsOnScreenAxes(c.m_bSkipRangeX, c.m_bSkipRangeY))
      fault("passed over within its action range");
    if (!objects.IsResting(c.m_Self)) continue;  // woken during the walk: the next one visits it
    cRestingCharas::cEntry now;
    if (!cStageResting::RestingEntry(c, objects.FactionListOf(c.m_Self), now, still,
                                     objects.m_Resting.IsSettling(c.m_Self.m_nSlot)) ||
        !now.SameAs(*entry))
      fault("changed while it rested, without being woken");
  }
}

// What a sub-step's start tells its appearance walk.
struct cWalkStart {
  bool heroAlive;  // life times count down
};

// What the appearance walk reads of a character, asked for ahead (inlined, as PrefetchActing is:
// called, the asks were dropped).
[[gnu::always_inline]] inline void PrefetchWalkedState(const cNpcChara* c) {
  PrefetchFields(c, &c->m_Record.m_vCond, &c->m_Record.m_cJudge, &c->m_Record.m_bGroup, &c->m_bAppeared, &c->m_dX,
                 &c->m_bFlying, &c->m_bInRange, &c->m_nLifeTime, &c->m_bDying, &c->m_lstImmunity, &c->LRUD,
                 &c->m_rcStepStart, &c->m_bAirborne);
}

// What the clearing of the flags that last one frame reads of a character.
[[gnu::always_inline]] inline void PrefetchFrameFlags(const cNpcChara* c) {
  __builtin_prefetch(&c->m_RunningFlows);
  __builtin_prefetch(&c->m_GroupStartedThisFrame);
  __builtin_prefetch(&c->m_bScreenLockX);
}

// The start of the sub-step of a character the walk has just visited, as far as the walk can do
// it (StartSubStep): the start of the character and its activity change nothing that the walk
// of another character reads (its appearance conditions read no contact flag, countdown or
// starting box of another, nor whether it acts), but its screen rectangle, which a condition of
// distance reads, and its removal, which others see, wait for the start, and so does the
// activity of a character out of its range in a group, which waits for the groups present.
// What the start has left to do (cSubStepCharas::StartWork); the walk itself takes the screen
// rectangle of an acting one when no character can read it (MarkAppearance).
// Inlined into the walk's visit, which every awake character takes each sub-step.
[[gnu::always_inline]] inline uint8_t StartInWalk(cStageScene& scene, cNpcChara& c, bool heroAlive) {
  if (heroAlive && !c.m_bDying && c.m_nLifeTime != INT_MAX && --c.m_nLifeTime < 0)
    return cSubStepCharas::kStartDecide | cSubStepCharas::kStartRemove;
  StartCharaSubStep(scene, c);
  if (c.m_bAppeared && !c.m_bInRange && c.m_Record.m_bGroup) return cSubStepCharas::kStartDecide;
  c.m_bActive = c.m_bAppeared && c.DecideActivity(scene.m_vbGroupPresent);
  if (!c.m_bActive) return cSubStepCharas::kStartNothing;
  if (!c.m_bOnScreen && !c.m_bDying) scene.m_SubStepCharas.NoteShown(c);
  return IsBlockChara(c) ? cSubStepCharas::kStartActs | cSubStepCharas::kStartBlock : cSubStepCharas::kStartActs;
}

// One character's visit of the appearance walk (MarkAppearance), `n` the walk's count of them.
// A member of a group that sets its group's flag wakes the group's resting members, for the walk
// to visit (TakeWakes).
void VisitInWalk(cStageScene& scene, cNpcChara& c, bool frameStart, const cWalkStart* start, bool& inOrder, size_t& n) {
  cStageObjects& objects = scene.m_Objects;
  cSubStepCharas& step = scene.m_SubStepCharas;
  std::vector<uint8_t>& groups = scene.m_vbGroupPresent;
  if (objects.IsResting(c.m_Self)) {  // the screen reaches it: its countdowns brought up to date
    cRestingCheck::CheckUnchanged(c);
    objects.m_Resting.Reached(c);
  }
  // Whether its last sub-step left it as it was, asked before the visit changes anything of it.
  // (The screen's place is read only for a character that may be still.)
  const uint8_t candidate = MayBeStill(c);
  const uint8_t stillness = candidate != cStageResting::kNotStill
                                ? objects.m_Resting.NoteStill(c, candidate, AxisX().m_dPos, AxisY().m_dPos)
                                : uint8_t{cStageResting::kNotStill};
  const bool still = stillness != cStageResting::kNotStill;
  if (frameStart) {
    if (!c.m_bDying) c.ClearFlowFrameFlags();
    c.ClearScreenLock();
  }
  if (cRestingCheck::Enabled() && start && step.StartsInWalk() && cSubStepCharas::ReadsAnotherRectangle(c.m_Record))
    cRestingCheck::Fault("reads the screen rectangle of another that the walk takes", c.m_Self.m_nSerial);
  const int group = FlagGroup(c, groups);
  const bool flagged = group >= 0 && groups[static_cast<size_t>(group)];
  const uint32_t takes = c.m_nScreenTakes;
  MarkCharaAppearance(c, groups);
  const uint8_t tookScreen = c.m_nScreenTakes != takes ? cStageResting::kTakesScreen : 0;
  if (group >= 0 && !flagged && groups[static_cast<size_t>(group)]) objects.m_Resting.WakeGroup(group, c.m_Self);
  if (c.m_bOnScreen || c.m_bDying) step.NoteShown(c);
  step.NoteWalked(n, c);
  ++n;
  // A character that rests leaves its countdowns to its owner; one awake counts them down in
  // the start. A member of a group whose flag the last walk set stays awake: the flag is likely
  // to be set again, and a member woken in every walk would cost more than one kept awake.
  bool rests = false;
  if (VisitChangesNothing(c, groups, still, start && start->heroAlive))
    rests = objects.m_Resting.Rest(c, !step.GroupSetInLastWalk(group), still, FollowsOf(c, groups) | tookScreen,
                                   stillness == cStageResting::kSettling);
  else
    objects.m_Resting.KeepAwake(c);
  if (rests || !NeedsSubStepStart(c)) return;
  const uint8_t work = start ? StartInWalk(scene, c, start->heroAlive) : uint8_t{cSubStepCharas::kStartDecide};
  // An acting character whose start waits for nothing is done here while no character before
  // it waits for the start (cSubStepCharas::DecideStartsInWalk): as the start would do it.
  if (inOrder && (work & cSubStepCharas::kStartActs)) {
    c.UpdateScreenRect();
    step.NoteActive(c.m_Self, (work & cSubStepCharas::kStartBlock) != 0);
    return;
  }
  if (work & cSubStepCharas::kStartDecide) inOrder = false;
  step.NoteStart(c, work);
}

// The start of this sub-step of a character woken during the walk after the walk passed it (it
// rested, passed over or come to rest at its visit): what its visit would have left to the start
// (its appearance it left as it was). Its countdowns stood as the starts before this one left
// them (the wake brought them up to date); its owner no longer counts them for it, so this start
// counts them here, as its visit would have. Its group's flag may now be set: the start then
// decides its activity, after the acting characters the walk has done, and the acting lists are
// put back in list order after the start (cSubStepCharas::NoteLateStart).
void LateStart(cStageScene& scene, cNpcChara& c, const cWalkStart* start, bool& inOrder) {
  if (!NeedsSubStepStart(c)) return;
  cSubStepCharas& step = scene.m_SubStepCharas;
  const uint8_t work = start ? StartInWalk(scene, c, start->heroAlive) : uint8_t{cSubStepCharas::kStartDecide};
  if (work == cSubStepCharas::kStartNothing) return;
  inOrder = false;
  step.NoteStart(c, work);
  step.NoteLateStart();
}

// The characters woken by the visit of the character of serial `at` (or before it in this walk),
// in `wakes.woken`: the ones before it get their start (LateStart), the ones after it that the
// walk would pass over join the visits still to come (`wakes.extra` from place `extra`: `visits`
// from place `next` holds the others). The ones it visits after their wake are noted
// (`wakes.revisited`) for the check of the tests.
void TakeWakes(cStageScene& scene, int64_t at, const std::vector<cCharaHandle>& visits, size_t next, size_t& extra,
               const cWalkStart* start, bool& inOrder) {
  cSubStepCharas::cWalkWakes& wakes = scene.m_SubStepCharas.Wakes();
  const auto bySerial = [](const cCharaHandle& a, const cCharaHandle& b) { return a.m_nSerial < b.m_nSerial; };
  std::vector<cCharaHandle> late, ahead;
  for (const cCharaHandle& handle : wakes.woken) {
    if (handle.m_nSerial < at) {
      late.push_back(handle);
      continue;
    }
    wakes.revisited.push_back(handle);
    const auto from = visits.begin() + static_cast<std::ptrdiff_t>(std::min(next, visits.size()));
    if (handle.m_nSerial > at && !std::binary_search(from, visits.end(), handle, bySerial)) ahead.push_back(handle);
  }
  wakes.woken.clear();
  if (!ahead.empty()) {
    std::sort(ahead.begin(), ahead.end(), bySerial);
    std::vector<cCharaHandle> merged;
    merged.reserve(wakes.extra.size() - extra + ahead.size());
    std::merge(wakes.extra.begin() + static_cast<std::ptrdiff_t>(extra), wakes.extra.end(), ahead.begin(), ahead.end(),
               std::back_inserter(merged), bySerial);
    wakes.extra.swap(merged);
    extra = 0;
  }
  std::sort(late.begin(), late.end(), bySerial);
  for (const cCharaHandle& handle : late) {
    wakes.late.push_back(handle);
    if (cNpcChara* c = scene.m_Objects.ResolveVisited(handle)) LateStart(scene, *c, start, inOrder);
  }
}

// The appearance walk of a sub-step: the hero is there and on the screen; no group is present
// yet; each character's appearance, noting the characters the start has to visit; with `start`
// (the walk of a sub-step's start) each one's start too, as far as the walk can do it
// (StartInWalk), and the whole start of the acting characters before the first that waits for
// the start, when no appearance condition of the stage reads their screen rectangles
// (cSubStepCharas::DecideStartsInWalk). The first sub-step of a frame (`frameStart`) also
// clears each character's flags that last one frame before its appearance is asked: nothing
// before it in the frame reads them, and the walk already has the character at hand. The walk visits, in list order, the characters the owner
// gives it (cStageResting::BeginRestingWalk) and passes over the ones that rest, for which a
// visit would change nothing; after its visit each character rests or stays awake. A resting
// character woken by a visit (an appearance condition reading its target, its group's flag set)
// is visited at its place in list order when that is still to come, and otherwise given the
// start it missed at once (TakeWakes).
void MarkAppearance(cStageScene& scene, bool frameStart, const cWalkStart* start) {
  PASS_TIMER("logic: appearance walk");
  if (cHero* hero = FirstPlayer()) {
    hero->m_bAppeared = 1;
    hero->m_bOnScreen = 1;
  }
  cSubStepCharas& step = scene.m_SubStepCharas;
  step.KeepGroupsOfLastWalk(scene.m_vbGroupPresent);
  scene.m_vbGroupPresent.assign(kCharaGroups, 0);
  step.Begin();
  step.BeginShown();
  cStageObjects& objects = scene.m_Objects;
  std::vector<cCharaHandle>& visits = step.Visits();
  cSubStepCharas::cWalkWakes& wakes = step.Wakes();
  objects.m_Resting.BeginRestingWalk(AxisX().m_dPos, AxisY().m_dPos, visits, JudgeCharaGate,
                                     [&scene](cNpcChara& c, bool appears) {
                                       return FollowGate(c, appears, scene.m_vbGroupPresent);
                                     });
  wakes.Clear();
  bool inOrder = start && step.StartsInWalk();
  size_t n = 0, extra = 0;
  for (size_t i = 0;;) {
    cCharaHandle handle;
    if (extra < wakes.extra.size() && (i >= visits.size() || wakes.extra[extra].m_nSerial < visits[i].m_nSerial)) {
      handle = wakes.extra[extra++];
    } else if (i < visits.size()) {
      if (i + kWalkLookAhead < visits.size()) {
        if (const cNpcChara* ahead = objects.FindNpc(visits[i + kWalkLookAhead])) {
          PrefetchWalkedState(ahead);
          if (frameStart) PrefetchFrameFlags(ahead);
        }
      }
      handle = visits[i++];
    } else {
      break;
    }
    if (cNpcChara* found = objects.ResolveVisited(handle)) VisitInWalk(scene, *found, frameStart, start, inOrder, n);
    objects.m_Resting.TakeWoken(wakes.woken);
    if (!wakes.woken.empty()) TakeWakes(scene, handle.m_nSerial, visits, i, extra, start, inOrder);
  }
  objects.m_Resting.TakeWoken(wakes.woken);
  if (!wakes.woken.empty()) TakeWakes(scene, INT64_MAX, visits, visits.size(), extra, start, inOrder);
  step.EndWalk(n);
  objects.m_Resting.EndRestingWalk();
  if (cRestingCheck::Enabled()) {
    std::vector<cCharaHandle> visited = visits;
    visited.insert(visited.end(), wakes.revisited.begin(), wakes.revisited.end());
    visited.insert(visited.end(), wakes.late.begin(), wakes.late.end());
    CheckPassedOver(scene, visited, start && start->heroAlive);
  }
}

// A character of the start decides its activity after the appearance walk of the same sub-step
// visited it: that walk noted it for the drawing if it is on the screen or dying (and a death
// notes it), so it is noted here only when neither holds.
void DecideActive(cStageScene& scene, cNpcChara& c) {
  c.m_bActive = c.m_bAppeared && c.DecideActive(scene.m_vbGroupPresent);
  if (c.m_bActive && !c.m_bOnScreen && !c.m_bDying) scene.m_SubStepCharas.NoteShown(c);
}

// An item's appearance, `appears` or not: on or off the screen.
void ItemAppearanceAs(cItemObject& item, bool appears) {
  item.m_bAppeared = appears ? 1 : 0;
  item.m_bOnScreen = appears ? item.IsOnScreen() : 0;
}

void ItemAppearance(cItemObject& item) {
  // A summoned or dropped item is there from the start; a placed one asks its conditions.
  ItemAppearanceAs(item, item.m_bSummoned || CheckItemAppearance(item, item.m_Item));
}

// Whether a visit of the item walk would leave the item as it is but for its life time's count,
// which a resting item's owner keeps for it (cStageResting::BeginItemWalk): it asks no condition
// to appear but a list that every item answers alike in a walk (all but a random number: an
// item's conditions read the stage's first player and the system, whose answer the owner
// watches: RestingHolders.h), stands off the screen, and the hero does not touch it (the touch
// pass tells the hero so only while it is awake).
bool ItemVisitChangesNothing(const cItemObject& item, const cHero* hero) {
  if (item.AsksToAppear() && cRestingHolders::ReadsOf(item.m_Item.m_vCond, true) != cRestingHolders::kReadsShared)
    return false;
  if (item.m_bOnScreen) return false;
  return !hero || hero->IsNotTouching(item.m_nSerial);
}

// A resting item whose gate's answer turned to `appears` (cStageResting::ItemFollow): its
// appearance marked as its visit would (its gate latched when the list holds). It rests off the
// screen, where the hero cannot touch it; one the screen reaches is visited by the walk
// (cStageResting::BeginItemWalk).
bool FollowItemGate(cItemObject& item, bool appears) {
  ItemAppearanceAs(item, AppearanceGate(item.m_Item.m_vCond, item.m_Item.m_bOnceTrue, item.m_bAppearLatched,
                                        [appears] { return appears; }) != 0);
  return true;
}

// The check of the tests (cRestingCheck) for the items: every item the walk passed over rests,
// a visit would change nothing of it (the screen does not reach it) and its entry is its box.
void CheckItemsPassedOver(const cStageObjects& objects, std::vector<cItemHandle> visited, const cHero* hero) {
  const auto bySerial = [](const cItemHandle& a, const cItemHandle& b) { return a.m_nSerial < b.m_nSerial; };
  std::sort(visited.begin(), visited.end(), bySerial);
  for (const cItemObject& item : objects.m_Items) {
    if (std::binary_search(visited.begin(), visited.end(), item.m_Self, bySerial)) continue;
    const auto fault = [&item](const char* what) { cRestingCheck::Fault(what, item.m_nSerial); };
    const cRestingCharas::cEntry* entry = objects.m_Resting.Items().EntryOf(item.m_Self.m_nSlot);
    if (!entry || entry->handle.m_nSerial != item.m_Self.m_nSerial) {
      fault("an item passed over without being filed");
      continue;
    }
    if (!ItemVisitChangesNothing(item, hero)) fault("an item passed over, but a visit would change it");
    const cEdItem& record = item.m_Item;
    if (item.AsksToAppear() &&
        (JudgeItemGate(record.m_vCond, record.m_cJudge, nullptr) != 0) != (item.m_bAppeared != 0))
      fault("an item passed over, but its appearance conditions answer otherwise");
    if (item.IsOnScreen()) fault("an item passed over on the screen");
    if (!objects.IsItemResting(item.m_Self)) continue;  // woken during the walk: the next one visits it
    int32_t box[4];
    if (!cStageResting::FiledBox(item, box) || !std::equal(box, box + 4, entry->box))
      fault("an item changed while it rested, without being woken");
  }
}

// The items' walk of a sub-step: each item's appearance and, with `lifeTimes` (while the hero
// lives), its life time. It visits the items that do not rest and the resting ones the screen
// may reach, in list order; after its visit each one rests or stays awake.
void WalkItems(cStageScene& scene, bool lifeTimes) {
  cStageObjects& objects = scene.m_Objects;
  const cHero* hero = FirstPlayer();
  const auto follow = [](cItemObject& item, bool appears) { return FollowItemGate(item, appears); };
  for (const cItemHandle& handle :
       objects.m_Resting.BeginItemWalk(AxisX().m_dPos, AxisY().m_dPos, lifeTimes, JudgeItemGate, follow)) {
    cItemObject* item = objects.FindItem(handle);
    if (!item) continue;
    ItemAppearance(*item);
    if (lifeTimes && item->m_nLifeTime != INT_MAX && --item->m_nLifeTime < 0) {
      objects.RemoveItem(*item);
      continue;
    }
    if (ItemVisitChangesNothing(*item, hero))
      objects.m_Resting.RestItem(*item);
    else
      objects.m_Resting.KeepItemAwake(*item);
  }
  if (cRestingCheck::Enabled()) CheckItemsPassedOver(objects, objects.m_Resting.ItemVisits(), hero);
}

// The start's walk of the characters it visits: what it reads of the character kWalkLookAhead
// places further on in `list` (an acting one's screen rectangle too).
[[gnu::always_inline]] inline void PrefetchStart(const cStageObjects& objects, const std::vector<cCharaHandle>& list,
                                                  size_t i) {
  if (i + kWalkLookAhead >= list.size()) return;
  if (const cNpcChara* c = objects.FindNpc(list[i + kWalkLookAhead])) {
    PrefetchFields(&c->m_bAppeared, &c->m_bInRange, &c->m_Record.m_bGroup, &c->m_bFlying, &c->m_bActive, &c->m_bDying,
                   &c->m_nLifeTime, &c->m_nInvincible, &c->m_lstImmunity, &c->LRUD, &c->m_rcStepStart, &c->m_dX,
                   &c->m_rcScreen, &c->m_nGfxHeight);
  }
}

// The first parts of a sub-step: the appearance pass, the activity, the life times (while the
// hero lives), the immunity, contact flags and starting hit boxes, and the scrolling. Each
// object's parts depend on no other object's, so each list is walked as few times as the
// appearance allows; after the appearance walk only the characters it noted are visited (for
// the others these parts change nothing), and the ones that act are noted for the passes.
void StartSubStep(cStageScene& scene, cHero* hero, bool heroAlive, bool frameStart) {
  cStageObjects& objects = scene.m_Objects;
  // The resting characters whose countdown this start ends are woken for the walk.
  objects.m_Resting.BeginStart(heroAlive);
  const cWalkStart walkStart{heroAlive};
  MarkAppearance(scene, frameStart, &walkStart);
  PASS_TIMER("logic: start of the sub-step");
  // What the walk left: in list order, the activity that waits for the groups, the screen
  // rectangles of the acting characters, the removals, and the notes of the acting ones (those
  // the walk did not finish, MarkAppearance).
  cSubStepCharas& step = scene.m_SubStepCharas;
  const std::vector<cCharaHandle>& starts = step.Start();
  const std::vector<uint8_t>& work = step.StartWork();
  for (size_t i = 0; i < starts.size(); ++i) {
    // What is left of a character's start reads its place and screen rectangle, asked for ahead,
    // unless the start decides its activity, which reads more.
    if (i + kWalkLookAhead < starts.size() && work[i + kWalkLookAhead] != cSubStepCharas::kStartNothing) {
      if (work[i + kWalkLookAhead] & cSubStepCharas::kStartDecide) {
        PrefetchStart(objects, starts, i);
      } else if (const cNpcChara* ahead = objects.FindNpc(starts[i + kWalkLookAhead])) {
        __builtin_prefetch(&ahead->m_dX);
        __builtin_prefetch(&ahead->m_rcScreen);
        __builtin_prefetch(&ahead->m_nGfxHeight);
      }
    }
    if (work[i] == cSubStepCharas::kStartNothing) continue;
    cNpcChara* c = objects.ResolveNpc(starts[i]);
    if (!c) continue;
    if (!(work[i] & cSubStepCharas::kStartDecide)) {
      c->UpdateScreenRect();
      step.NoteActive(c->m_Self, (work[i] & cSubStepCharas::kStartBlock) != 0);
      continue;
    }
    DecideActive(scene, *c);
    if (work[i] & cSubStepCharas::kStartRemove) {
      objects.RemoveChara(*c);
      continue;
    }
    if (c->m_bActive) step.NoteActive(*c);
  }
  step.PutActiveInOrder();
  // Nothing above wakes a character: the ones that rest have missed this start.
  objects.m_Resting.EndStart(heroAlive);
  WalkItems(scene, heroAlive);
  {
    PASS_TIMER("logic: shots' appearance");
    scene.UpdateShotAppearance();
  }
  if (hero) {
    StartCharaSubStep(scene, *hero);
    hero->SaveFacing();
    hero->SaveStandCell();
  }
  scene.m_ScrollX.Advance();
  scene.m_ScrollY.Advance();
}

SubStepEnd LogicSubStep(cStageScene& scene, int i) {
  // A fixed point: no pass holds an object the last sub-step removed.
  scene.m_Objects.ReleaseRemoved();
  scene.m_nSubStep = i;
  ++scene.m_nSubStepTotal;
  cHero* hero = FirstPlayer();
  const auto alive = [hero] { return hero && !hero->m_bDying; };
  StartSubStep(scene, hero, alive(), i == 1);
  if (alive()) {
    const SubStepEnd end = BlockCharas(scene);
    if (end != kGoOn) return end;
  }
  if (alive()) {
    SubStepEnd end = HeroStep(scene, *hero);
    if (end != kGoOn) return end;
    end = OtherCharas(scene);
    if (end != kGoOn) return end;
  }
  {
    PASS_TIMER("logic: shots");
    UpdateShots();
  }
  if (i == 1 && alive()) VanishOffScreen(scene);
  if (alive()) {
    SubStepEnd end = ByResult(AcquireBlockItem(*hero));
    if (end != kGoOn) return end;
    {
      PASS_TIMER("logic: hits");
      end = ByResult(scene.CheckHits());
    }
    if (end != kGoOn) return end;
  }
  if (alive()) {
    const SubStepEnd end = ByResult(scene.TouchItems());
    if (end != kGoOn) return end;
  }
  return kGoOn;
}

}  // namespace

void cStageScene::PlayFrame() {
  if (m_bQuit) {
    RequestMainWindowClose();
    return;
  }
  if (CheckPauseKey()) {
    m_nStep = 0;
    m_nState = kStagePause;
    return;
  }
  if (HandleReplaySaveKeys()) return;
  ++m_nFrame;
  if (!TakeFrameInput(*this)) return;
  CountClearTime();
  cHero* hero = FirstPlayer();
  if (CountDownTimeLimit(-1) && hero && !hero->m_bDying) {
    MissEnding();
    return;
  }

  // The flags that last one frame: the other characters' by the first appearance walk.
  if (hero) {
    hero->ClearFlowFrameFlags();
    hero->ClearScreenLock();
  }

  // The block characters' boxes are kept where they move from here to the drawing.
  PASS_TIMER_START(logic, "logic: the frame's sub-steps");
  cStageObjects::cBlockCharaFrame blockCharas(m_Objects);
  const int n = SubSteps();
  for (int i = 1; i <= n; ++i) {
    switch (LogicSubStep(*this, i)) {
      case kGoOn:
        break;
      case kEndClear:
        EndAsCleared();
        return;
      case kEndMiss:
        MissEnding();
        return;
      case kEndFrame:
        return;
    }
  }
  PASS_TIMER_STOP(logic);
  DrawFrame(1, 0, 1, 1);
}

void cStageScene::MissEnding() {
  PlaySystemSound(kSoundTimeUp);
  if (KillHero() == 1) EndAsCleared();
}

void cStageScene::UpdateAppearance() {
  // The activity of a character the walk did not note stays as it is.
  MarkAppearance(*this, false, nullptr);
  for (const cCharaHandle& handle : m_SubStepCharas.Start())
    if (cNpcChara* c = m_Objects.ResolveNpc(handle)) DecideActive(*this, *c);
  m_SubStepCharas.Begin();
  WalkItems(*this, false);
  UpdateShotAppearance();
}

int cStageScene::CountDownTimeLimit(int delta) {
  if (m_bNoTimeLimit) return 0;
  if (!FrameCounter(1, 60)) return 0;
  m_nTimeLeft += delta;
  if (m_nTimeLeft > kMaxTimeLeft) m_nTimeLeft = kMaxTimeLeft;
  if (m_nTimeLeft <= 0) {
    m_nTimeLeft = 0;
    return 1;
  }
  return 0;
}

void cStageScene::CountClearTime() {
  if (m_nClearTime > kMaxClearTime - 1) return;
  ++m_nPlayFrames;
  const int64_t hundredths = static_cast<int64_t>(m_nPlayFrames) * 100 / 60;
  m_nClearTime = hundredths > kMaxClearTime ? kMaxClearTime : static_cast<int32_t>(hundredths);
}

void cStageScene::CountDownImmunity(cChara& chara) { chara.CountDownImmunity(); }

int cStageScene::DefeatChara(cChara& chara) {
  if (chara.m_nOperation == kOperatedByPlayer) return 2;
  if (!chara.m_bDying) return chara.Die();
  return 0;
}

int cStageScene::KillChara(cNpcChara& chara) {
  if (chara.m_nOperation == kOperatedByPlayer) {
    // A player-operated character of the list dies as the hero does.
    PlaySystemSound(kSoundHeroDeath);
    if (!chara.m_bDying && chara.Die() == 1) EndAsCleared();
    return 2;
  }
  const int r = chara.m_bDying ? 0 : chara.Die();
  if (r == 1) EndAsCleared();
  return r;
}

int cStageScene::KillHero() {
  cHero* hero = FirstPlayer();
  if (!hero || hero->m_bDying) return 0;
  return hero->Die();
}
