/*
 * Carries out the commands that change a character's flows, target, status, graphic or animations,
 * give the hero an item, or run a piece of code. Each command has a worker that takes the command
 * record and, at the end, an entry of the same name that takes the running command and goes
 * through RunOnRecord. The subject is not always the calling character: the status command can
 * reach its target or the stage's scrolling, and the item command acts on the hero.
 */
#include "game/runtime/behaviour/StateCommands.h"

#include <vector>

#include "foundation/CheckedAt.h"
#include "game/model/AnimeTables.h"
#include "game/runtime/behaviour/AcquireItem.h"
#include "game/runtime/objects/CharaSearch.h"
#include "game/runtime/behaviour/Expression.h"
#include "game/runtime/objects/Hero.h"
#include "game/runtime/objects/RunningFlow.h"
#include "game/runtime/objects/StagePlay.h"
#include "game/runtime/behaviour/StatusFields.h"
#include "model/Command.h"
#include "model/Flow.h"
#include "model/Stage.h"

namespace {

// The command's parameter `i` (checked access).
int P(const cEdCommand& command, int i) { return CheckedAt(command.m_vnParam, i); }

// The subjects of "ステータスの操作2".
enum State2Subject { kState2Self = 0, kState2Target = 1, kState2System = 2 };
// What "ステータスの操作2" changes on a character.
enum State2Field {
  kState2Vanish = 0,      // "消滅"
  kState2Transparent = 1, // "透明"
  kState2FixedFacing = 2, // "向き固定"
  kState2Flying = 3,      // "飛行"
  kState2Invincible = 4,  // "無敵"
  kState2Giant = 5,       // "巨大化"
  kState2ScrollSync = 6,  // "オートスクロールとシンクロ"
};

// "ターゲットの設定" parameters.
struct cTargetParams {
  int mode, faction, allFactions, range, excludeSelf, excludeInv1, excludeInv2, excludeBlocks, byId, id;
};

// The values follow the order in which the struct declares its members, since the aggregate is
// filled by position; moving a member means moving its parameter.
cTargetParams TargetParams(const cEdCommand& command) {
  return {P(command, 0), P(command, 1), P(command, 2), P(command, 3), P(command, 4),
          P(command, 5), P(command, 6), P(command, 7), P(command, 8), P(command, 9)};
}

cCharaFilter Filter(const cTargetParams& t, const cChara& self) {
  return cCharaFilter{t.byId, t.id, t.excludeSelf, t.excludeInv1, t.excludeInv2, t.excludeBlocks, self.m_nSerial};
}

// The new target by the command's mode; `keep` stays when the mode is unknown.
const cChara* FindTarget(const cChara& chara, const cTargetParams& t, const cChara* keep) {
  cStagePlay* scene = g_pStagePlay;
  switch (t.mode) {
    case 0: return FirstPlayer();
    case 1: return &chara;
    case 2: {
      if (!scene) return nullptr;
      const double x = chara.ScreenCentreX(), y = chara.ScreenCentreY();
      cStageObjects& objects = scene->m_Objects;
      const cCharaFilter filter = Filter(t, chara);
      if (!t.allFactions) return FindNearestOfList(objects, CheckedList(objects, t.faction), x, y, t.range, filter);
      // For all factions the search has two rounds: the nearest match of each faction's list, then
      // the nearest of those. With matches at distances 90, 40 and 120 in three factions, the
      // second round compares just these and returns the one at 40.
      std::vector<const cChara*> candidates;
      for (int faction = 0; faction < kFactions; ++faction) {
        if (objects.m_CharaByFaction[static_cast<size_t>(faction)].empty()) continue;
        if (const cChara* found = FindNearestOfList(objects, faction, x, y, t.range, filter)) candidates.push_back(found);
      }
      return candidates.empty() ? nullptr
                                : FindNearestCharaEx(x, y, candidates, t.range, t.byId, t.id, t.excludeSelf, t.excludeInv1,
                                                     t.excludeInv2, t.excludeBlocks, chara.m_nSerial);
    }
    case 3: {
      if (!scene) return nullptr;
      cStageObjects& objects = scene->m_Objects;
      const cCharaFilter filter = Filter(t, chara);
      if (!t.allFactions) return FindFirstOfList(objects, CheckedList(objects, t.faction), filter);
      // Factions are tried in rising number and the first match ends the search, so neither
      // distance nor the range parameter counts in this mode.
      for (int faction = 0; faction < kFactions; ++faction)
        if (const cChara* found = FindFirstOfList(objects, faction, filter)) return found;
      return nullptr;
    }
    default: return keep;
  }
}

// The hero's flight changed by a command: its flight mode, hit sizes and hit-area display.
void SetHeroFlight(cHero& hero, int mode) { hero.SetFlightMode(mode, 1); }

}  // namespace

void ExecFlowOperation(cChara& chara, const cEdCommand& command) {
  const int operation = P(command, 0), target = P(command, 1), id = P(command, 2);
  cStagePlay* scene = g_pStagePlay;
  cRunningFlow* current = scene ? scene->m_pCurFlow : nullptr;
  cRunningCommand* currentCommand = scene ? scene->m_pCurCommand : nullptr;
  const auto apply = [&](cRunningFlow& flow) {
    ApplyFlowOperation(chara, flow, operation);
    // A flow started anew may have run commands of its own: the running one is still this.
    if (scene) {
      scene->m_pCurFlow = current;
      scene->m_pCurCommand = currentCommand;
    }
  };
  if (target == 0) {
    if (current) apply(*current);
    return;
  }
  if (target != 1 && target != 2) return;
  // The loop goes by index and reads the size again on each pass, so it holds no iterator across
  // apply.
  for (size_t i = 0; i < chara.m_RunningFlows.size(); ++i) {
    cRunningFlow& flow = chara.m_RunningFlows[i];
    // Target 1 picks the character's flows other than the running one, target 2 those whose id
    // equals the parameter. A parameter of 0 picks nothing, even a flow whose own id is 0.
    if (target == 1 ? &flow != current : (id != 0 && flow.m_pFlow && flow.m_pFlow->m_cId == id)) apply(flow);
  }
}

void ExecTarget(cChara& chara, const cEdCommand& command) {
  // The old target is the fallback for an unknown mode only; a search that finds nobody yields
  // null, and SetTarget is then called with null.
  chara.SetTarget(FindTarget(chara, TargetParams(command), chara.Target()));
}

void ExecStatus2(cChara& chara, const cEdCommand& command) {
  const int subject = P(command, 0), what = P(command, 1), value = P(command, 2);
  if (subject == kState2System) {
    // For the system subject the field number picks the axis, 0 for X and 1 for Y; the mode is
    // stored before that axis is rearmed.
    if (what == 0) {
      g_Stage.m_nScrollModeX = value;
      RearmScrollAxis(0);
    } else if (what == 1) {
      g_Stage.m_nScrollModeY = value;
      RearmScrollAxis(1);
    }
    return;
  }
  cChara* s = subject == kState2Self ? &chara : subject == kState2Target ? chara.Target() : nullptr;
  if (!s) return;
  cEdChara& r = s->m_Record;
  switch (what) {
    case kState2Vanish:
      // A computer-run character is marked dead at once, while a player's has its HP set to 0. The
      // sweep is requested just when the subject is another character than the one running the
      // command.
      if (s->m_nOperation == kOperatedByComputer) s->m_bDead = 1;
      if (s->m_nOperation == kOperatedByPlayer) s->m_nHp = 0;
      if (s != &chara) RequestDeathSweep();
      break;
    case kState2Transparent: r.m_bTransparent = static_cast<uint8_t>(value); break;
    case kState2FixedFacing: r.m_cFixedFacing = static_cast<char>(value); break;
    case kState2Invincible:
      r.m_cInvincible = static_cast<char>(value);
      // Called after the record is written, so that the stage's objects are told once the new
      // value is in place.
      if (g_pStagePlay) StageObjects().CharaFilingChanged(*s);
      break;
    case kState2Flying:
      // Only the hero can change its flight.
      if (s->m_nOperation == kOperatedByPlayer) {
        if (cHero* hero = FirstPlayer()) SetHeroFlight(*hero, value);
      }
      break;
    case kState2Giant:
      // SetScale gets the new size and the old one, so it must run before the record is
      // overwritten on the next line; after that both arguments would be the same.
      s->SetScale(value, static_cast<signed char>(r.m_cGiant));
      r.m_cGiant = static_cast<char>(value);
      if (g_pStagePlay) StageObjects().BlockCharaMoved(*s);
      if (s->m_nOperation == kOperatedByPlayer) {
        if (cHero* hero = FirstPlayer()) hero->BuildHitDisplay();
      }
      break;
    case kState2ScrollSync:
      // Both copies keep the low byte alone: 1 stays 1, and 256 becomes 0 in each.
      r.m_bAutoScrollSync = static_cast<uint8_t>(value);
      s->m_bScrollSync = value & 0xFF;
      break;
    default: break;
  }
}

void ExecItemGet(cChara& /*chara*/, const cEdCommand& command) {
  const int palette = P(command, 0);
  if (palette != 0 && palette != 1) return;
  cHero* hero = FirstPlayer();
  if (!hero) return;
  const int result = AcquirePaletteItem(palette == 0 ? 1 : 2, P(command, 1), *hero);
  // A request already made in this frame (a clear, a miss) is not taken back by an item that
  // asks for nothing.
  if (result != 0 && g_pStagePlay) g_pStagePlay->m_nEndRequest = result;
}

void ExecGraphic(cChara& chara, const cEdCommand& command) {
  chara.m_Record.m_cGraphicSource = static_cast<char>(P(command, 0));
  // The character's own graphic number is given the whole parameter; the record's copy below is
  // cut to 16 bits, so 70000 would be stored there as 4464.
  chara.m_nGraphic = P(command, 1);
  chara.m_Record.m_sGraphic = static_cast<int16_t>(P(command, 1));
  chara.m_Record.m_sGraphicShift = static_cast<int16_t>(P(command, 2));
}

void ExecBasicAnimeSet(cChara& chara, const cEdCommand& command) { chara.SetBasicAnimeSet(P(command, 0), 0); }

void ExecAnime(cChara& chara, const cEdCommand& command) {
  cCommandAnime anime;
  anime.m_bHold = 0;
  anime.m_nLead = 0;
  anime.m_nCmdTicks = 0;
  // The animation is tagged with the serial of the flow being run, or 0 when there is none.
  anime.m_nFlowSerial = g_pStagePlay && g_pStagePlay->m_pCurFlow ? g_pStagePlay->m_pCurFlow->m_nSerial : 0;
  anime.m_bEnding = 0;
  const AnimeStepList steps = CheckedAt(g_AnimeStepLists, P(command, 0));
  anime.m_Anime.Build(std::vector<AnimeStepList>{steps});
  anime.m_Anime.Set(0, 1);
  chara.AddCommandAnime(anime);
}

void ExecCode(cChara& chara, const cEdCommand& command) { ExecuteCode(command.m_strText, chara); }

int ExecFlowOperation(cChara& chara, cRunningCommand& cmd) { return RunOnRecord<ExecFlowOperation>(chara, cmd); }
int ExecTarget(cChara& chara, cRunningCommand& cmd) { return RunOnRecord<ExecTarget>(chara, cmd); }
int ExecStatus2(cChara& chara, cRunningCommand& cmd) { return RunOnRecord<ExecStatus2>(chara, cmd); }
int ExecItemGet(cChara& chara, cRunningCommand& cmd) { return RunOnRecord<ExecItemGet>(chara, cmd); }
int ExecGraphic(cChara& chara, cRunningCommand& cmd) { return RunOnRecord<ExecGraphic>(chara, cmd); }
int ExecBasicAnimeSet(cChara& chara, cRunningCommand& cmd) { return RunOnRecord<ExecBasicAnimeSet>(chara, cmd); }
int ExecAnime(cChara& chara, cRunningCommand& cmd) { return RunOnRecord<ExecAnime>(chara, cmd); }
int ExecCode(cChara& chara, cRunningCommand& cmd) { return RunOnRecord<ExecCode>(chara, cmd); }
