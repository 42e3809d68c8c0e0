#include "model/Command.h"

#include "model/Block.h"
#include "model/BuildFlavour.h"
#include "model/Chara.h"
#include "model/Database.h"
#include "model/FieldRange.h"
#include "model/Flow.h"
#include "model/GraphicSource.h"
#include "model/Inheritance.h"

namespace {

// Nesting depth of the sub-flows being read on this thread (stage files load on a worker).
thread_local int t_nSubFlowDepth = 0;

struct SubFlowLevel {
  SubFlowLevel() { ++t_nSubFlowDepth; }
  ~SubFlowLevel() { --t_nSubFlowDepth; }
  SubFlowLevel(const SubFlowLevel&) = delete;
  SubFlowLevel& operator=(const SubFlowLevel&) = delete;
};

template <class T>
bool SameDetail(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) {
  if (!a || !b) return !a && !b;
  return *a == *b;
}

// A detail copy of the source's own, or none.
template <class T>
void CopyDetail(std::shared_ptr<T>& target, const std::shared_ptr<T>& source, int (*create)(std::shared_ptr<T>&)) {
  if (!source) {
    target.reset();
    return;
  }
  const T& from = *source;  // the source stays alive even when it is the target's own detail
  std::shared_ptr<T> fresh;
  create(fresh);
  *fresh = from;
  target = fresh;
}

}  // namespace

cEdCommand::cEdCommand() {
  RegisterFields(kRecordVersion);
  SetDefault();
}

cEdCommand::cEdCommand(const cEdCommand& other) : cEdCommand() { *this = other; }

cEdCommand::~cEdCommand() = default;

cEdCommand& cEdCommand::operator=(const cEdCommand& other) {
  if (this == &other) return *this;
  cRecord::operator=(other);
  m_cTable = other.m_cTable;
  m_cKind = other.m_cKind;
  m_vnParam = other.m_vnParam;
  m_strText = other.m_strText;
  CopyDetail(m_pMove, other.m_pMove, CreateMove);
  CopyDetail(m_pShot, other.m_pShot, CreateShot);
  m_sTime = other.m_sTime;
  m_sTimeClone = other.m_sTimeClone;
  m_cParallel = other.m_cParallel;
  m_sSound = other.m_sSound;
  m_bSoundOnScreenOnly = other.m_bSoundOnScreenOnly;
  m_sAnime = other.m_sAnime;
  AssignVector(m_vFlow, other.m_vFlow);
  return *this;
}

void cEdCommand::SetDefault() {
  Clear();
  m_pMove.reset();
  m_pShot.reset();
  m_bSoundOnScreenOnly = 1;
}

void cEdCommand::RegisterFields(int version) {
  ClearFieldList();
  RegChar(&m_cTable);
  RegChar(&m_cKind);
  RegShort(&m_sTime);
  RegShort(&m_sTimeClone);
  RegChar(&m_cParallel);
  RegShort(&m_sSound);
  RegByte(&m_bSoundOnScreenOnly);
  RegShort(&m_sAnime);
  RegString(&m_strText);
}

void cEdCommand::Read(FILE* f) {
  cRecord::Read(f);
  ReadOptionalRecord(f, m_pMove);
  ReadOptionalRecord(f, m_pShot);
  ReadSubFlows(f);
  ReadVector(f, m_vnParam);
  // What the command is: a kind outside its table is no command this program knows, and its
  // parameters mean nothing in another kind.
  if (!CheckDataFileRange(f, "command table", m_cTable, kTableMove, kTableFlow) ||
      !CheckDataFileRange(f, "command kind", m_cKind, 0,
                          (m_cTable == kTableMove ? int{kMoveKindCount} : int{kFlowKindCount}) - 1))
    return;
  Upgrade(g_nFileVersion);
  if constexpr (kGameBuild) {
    // Flows meant for test plays exist only in a test play started by the editor.
    if (!g_bLaunchedByEditor) RemoveTestPlayFlows(m_vFlow);
  }
  Validate();
  // The variables a status operation reads and writes, as the codes brought into range name them.
  if (MovementKind() == kMoveStatus) {
    auto charaVar = [f](int32_t index) { CheckDataFileRange(f, "character variable", index, 0, kMaxCharaVarIndex); };
    if (Param(0) == 1)
      CheckVariableNumber(f, Param(1), Param(2));
    else if (Param(3) != 2 && Param(4) == 0)
      charaVar(Param(2));
    if (Param(6) == 3)
      CheckVariableNumber(f, Param(10), Param(11));
    else if (Param(6) == 2 && Param(12) != 2 && Param(13) == 0)
      charaVar(Param(11));
  }
}

void cEdCommand::ReadSubFlows(FILE* f) {
  if (t_nSubFlowDepth >= kMaxSubFlowDepth) {
    MarkDataFileDamaged(f, "flows nested too deeply in commands");
    return;
  }
  SubFlowLevel level;
  ReadRecords(f, m_vFlow);
}

void cEdCommand::Write(FILE* f) {
  Validate();
  cRecord::Write(f);
  WriteOptionalRecord(f, m_pMove);
  WriteOptionalRecord(f, m_pShot);
  WriteRecords(f, m_vFlow);
  WriteVector(f, m_vnParam);
}

// A parameter the upgrade steps work on; an older file may hold fewer parameters than the
// step reads, and a missing one counts as 0 (validation sizes the vector to the kind anyway).
int32_t& cEdCommand::Param(int index) {
  if (static_cast<size_t>(index) >= m_vnParam.size()) m_vnParam.resize(static_cast<size_t>(index) + 1, 0);
  return m_vnParam[static_cast<size_t>(index)];
}

void cEdCommand::Upgrade(int v) {
  if (v >= kRecordVersion) return;
  const int k = MovementKind();
  auto resize = [this](size_t n) { m_vnParam.resize(n, 0); };
  // Inserts a value at a position: the parameters from there on move one place up within the
  // new length n, the last one falling off.
  auto insert = [this](int at, int32_t value, size_t n) {
    m_vnParam.resize(n, 0);
    for (size_t i = n - 1; i > static_cast<size_t>(at); --i) m_vnParam[i] = m_vnParam[i - 1];
    m_vnParam[static_cast<size_t>(at)] = value;
  };
  // The character status table gained an entry at 10 (version 168) and at 5 (version 203).
  auto shiftStatus = [this](int threshold) {
    if (Param(0) == 0 && Param(3) != 2 && Param(4) >= threshold) ++Param(4);
    if (Param(6) == 2 && Param(12) != 2 && Param(13) >= threshold) ++Param(13);
  };

  if (v < 145 && k == kMoveStageClear) resize(5);
  if (v < 166 && k == kMoveBgm) {
    resize(2);
    Param(1) = 1;
  }
  if (v < 168 && k == kMoveStatus) shiftStatus(10);
  if (v < 189 && k == kMoveSetTarget) insert(2, 0, 10);
  if (v < 194 && k == kMovePicture) insert(6, 1, 14);
  if (v < 195 && (k == kMoveCharaEffect || k == kMoveScrEffect)) insert(1, 0, 3);
  if (v < 203) {
    if (k == kMoveSummonChara || k == kMoveSummonItem) resize(0);
    if (k == kMoveFlowOp) resize(3);
    if (k == kMoveStatus) shiftStatus(5);
  }
  if (v < 210 && k == kMoveStatus2 && Param(0) != 2 && Param(1) >= 6) ++Param(1);
  if (v < 219 && k == kMoveGraphic && Param(0) == 3) {
    ++Param(1);
    if (Param(1) > 119) Param(1) = 119;
  }
  if (v < 220 && k == kMoveShot && m_pShot) {
    ++m_pShot->m_sGraphic;
    if (m_pShot->m_sGraphic > 119) m_pShot->m_sGraphic = 119;
  }
  if (v < 514 && k == kMoveCharge && m_pMove) {
    m_pMove->m_sAngle = 0;
    m_pMove->m_sAngleClone = 0;
    m_pMove->m_bReverseRotation = 1;
  }
  if (v < 545) {
    if (k == kMoveMessage) {
      resize(17);
      Param(10) = 1;
    }
    if (k == kMovePicture) {
      resize(14);
      Param(11) = 0;
    }
  }
  if (v < 546 && k == kMoveMessage) Param(10) = (Param(0) == 0 || Param(0) == 7) ? 1 : 0;
  if (v < 547) {
    if (k == kMoveMessage) {
      resize(17);
      Param(11) = Param(12) = Param(13) = 0;
      Param(14) = 1;
      Param(15) = 0;
    }
    if (k == kMovePicture) {
      resize(14);
      Param(12) = Param(13) = 0;
    }
  }
  if (v < 556 && k == kMoveMessage) {
    resize(17);
    Param(16) = 1;
  }
}

int16_t cEdCommand::GetSwordTime(int swordType) { return g_Database.GetSwordTime(static_cast<int16_t>(swordType)); }

void cEdCommand::Validate() {
  if (!IsListIndex(g_Database.m_vAnime, m_sAnime)) m_sAnime = 0;
  if (!IsListIndex(g_Database.m_vSound, m_sSound)) m_sSound = 0;
  m_vnParam.resize(static_cast<size_t>(CommandParamCount(m_cTable, m_cKind)), 0);

  // A sword command lacking its detail has no sword type to check (the editor always gives it
  // one); an empty sword-type list has no time to give.
  if (m_cTable == kTableMove && m_cKind == kMoveSword && m_pShot) {
    if (!IsListIndex(g_Database.m_vSwordType, m_pShot->m_cTrajectory)) m_pShot->m_cTrajectory = 0;
    if (!g_Database.m_vSwordType.empty()) m_sTime = GetSwordTime(m_pShot->m_cTrajectory);
  }
  KeepParamsInRange();
  if (m_pMove) KeepMoveInRange(*m_pMove);
  if (m_pShot) KeepShotInRange(*m_pShot);

  // Parameter 0 of these kinds is a database index: out of its list, 0 for anime sets, else 1.
  auto checkDatabaseParam = [this](const auto& list, int32_t fallback) {
    if (!m_vnParam.empty() && !IsListIndex(list, m_vnParam[0])) m_vnParam[0] = fallback;
  };
  switch (MovementKind()) {
    case kMoveAnimeSet: checkDatabaseParam(g_Database.m_vAnimeSet, 0); break;
    case kMoveAnime: checkDatabaseParam(g_Database.m_vAnime, 1); break;
    case kMoveEffect: checkDatabaseParam(g_Database.m_vEffect, 1); break;
    case kMoveCharaEffect: checkDatabaseParam(g_Database.m_vCharaEffect, 1); break;
    case kMoveScrEffect: checkDatabaseParam(g_Database.m_vScrEffect, 1); break;
    case kMovePicture: checkDatabaseParam(g_Database.m_vPicture, 1); break;
    case kMoveSound: checkDatabaseParam(g_Database.m_vSound, 1); break;
    case kMoveBgm: checkDatabaseParam(g_Database.m_vBgm, 1); break;
    default: break;
  }

  for (auto& flow : m_vFlow) flow.Validate();
}

namespace {

// A parameter of a command kind that picks from a table or scales a size: the range its dialog
// gives it (movement kinds; the flow table's kinds 2..21 are movement kinds 17..36). The amounts
// (heights, shifts, counts of flashes) and the numbers only compared with others (flow,
// character, message and picture IDs, a stage's number in its group) are kept as they are.
struct cParamRange {
  int kind;
  int index;
  int low;
  int high;
  const char* field;
};

// "表示倍率(%)" of effects and pictures. 0, which a command read from a file without the
// parameter holds, draws nothing, as it always has.
constexpr int kMaxPlacedScale = 1000;

const cParamRange kParamRanges[] = {
    {kMoveFacing, 0, 0, 5, "facing"},
    {kMoveJump, 0, 0, 2, "jump type"},
    {kMoveFlowOp, 0, 0, 5, "flow operation"},
    {kMoveFlowOp, 1, 0, 2, "flow operation target"},
    {kMoveStageClear, 0, 0, 2, "stage clear transition"},
    {kMoveMessage, 0, 0, 8, "message placement"},
    {kMoveMessage, 6, 0, 2, "message duration"},
    {kMoveSetTarget, 0, 0, 3, "target kind"},
    {kMoveSetTarget, 1, 0, kMaxFaction, "target faction"},
    {kMoveSetTarget, 3, 0, 2, "target search range"},
    {kMoveStatus, 0, 0, 1, "status operand type"},
    {kMoveStatus, 1, 0, 1, "status variable scope"},
    {kMoveStatus, 3, 0, 2, "status subject"},
    {kMoveStatus, 5, 0, 6, "status operator"},
    {kMoveStatus, 6, 0, 3, "status source"},
    {kMoveStatus, 10, 0, 1, "status right variable scope"},
    {kMoveStatus, 12, 0, 2, "status right subject"},
    {kMoveStatus, 15, 0, 2, "status calculation mode"},
    {kMoveStatus2, 0, 0, 2, "state subject"},
    {kMoveGetItem, 0, 0, 1, "item palette"},
    {kMoveGraphic, 0, kGraphicBlock, kGraphicCharaExc, "graphic change source"},
    {kMoveGraphic, 1, 1, 119, "graphic change number"},
    {kMoveEffect, 1, 0, 4, "effect placement"},
    {kMoveEffect, 6, 0, kMaxPlacedScale, "effect scale"},
    {kMoveCharaEffect, 1, 0, kEffectRuns - 1, "character effect run type"},
    {kMoveScrEffect, 1, 0, kEffectRuns - 1, "screen effect run type"},
    {kMovePicture, 1, 0, 4, "picture placement"},
    {kMovePicture, 7, 0, kMaxPlacedScale, "picture scale"},
    {kMovePicture, 8, 0, 2, "picture duration"},
    {kMoveBackground, 0, 1, 8, "background number"},
    {kMoveBackground, 1, 0, 2, "background operation"},
};

}  // namespace

void cEdCommand::KeepParamsInRange() {
  if (m_cTable == kTableFlow && m_cKind == kFlowCmdChangeFlow) {
    KeepInRange(Param(0), 0, 2, "flow change operation");
    return;
  }
  const int k = MovementKind();
  for (const cParamRange& range : kParamRanges)
    if (range.kind == k && static_cast<size_t>(range.index) < m_vnParam.size())
      KeepInRange(m_vnParam[static_cast<size_t>(range.index)], range.low, range.high, range.field);
  auto statusIndex = [this](int subject, int index, const char* field) {
    KeepInRange(Param(index), 0, (Param(subject) == 2 ? kSystemStatusCount : kCharaStatusCount) - 1, field);
  };
  switch (k) {
    case kMoveStatus:
      if (Param(0) == 0) statusIndex(3, 4, "status");
      if (Param(6) == 2) statusIndex(12, 13, "status right status");
      break;
    case kMoveStatus2: {
      // The value the state is set to: a choice of its table, or the giant scale.
      const bool system = Param(0) == 2;
      const int states = system ? kScrollStateCount : kStateCount;
      KeepInRange(Param(1), 0, states - 1, "state");
      if (Param(1) < 0 || Param(1) >= states) break;  // kept as read: no state to hold the value to
      const cStateEntry& state = system ? g_ScrollStateTable[static_cast<size_t>(Param(1))]
                                        : g_StateTable[static_cast<size_t>(Param(1))];
      KeepInRange(Param(2), state.min, state.max, "state value");
      break;
    }
    case kMoveGraphic:
      if (Param(0) == kGraphicCharaExc && !IsListIndex(g_Database.m_vCharaExcBmp, Param(1))) Param(1) = 1;
      break;
    default:
      break;
  }
}

void cEdCommand::KeepMoveInRange(cEdMove& move) const {
  const int k = MovementKind();
  const int directions = CountLabels(g_DirectionLabels) - 1;
  switch (k) {
    case kMoveLine:
      KeepInRange(move.m_cSetupType, 0, CountLabels(g_LineSetupLabels) - 1, "line move set-up");
      KeepInRange(move.m_cDirection, 0, directions, "line move direction");
      KeepInRange(move.m_cTargetType, 0, CountLabels(g_LineTargetLabels) - 1, "line move target type");
      break;
    case kMoveCircle:
      // The radius is a distance (the move holds it with the clone's share to 0..20 itself).
      KeepInRange(move.m_cDirection, 0, CountLabels(g_RotationLabels) - 1, "circle rotation");
      KeepInRange(move.m_cTimingType, 0, CountLabels(g_CircleTimingLabels) - 1, "circle timing type");
      return;
    case kMoveDodge:
      KeepInRange(move.m_cDirection, 0, directions, "dodge direction");
      break;
    case kMoveWarp:
      KeepInRange(move.m_cSetupType, 0, CountLabels(g_WarpSetupLabels) - 1, "warp set-up");
      KeepInRange(move.m_cDirection, 0, directions, "warp direction");
      KeepInRange(move.m_cTargetType, 0, CountLabels(g_WarpTargetLabels) - 1, "warp target type");
      return;
    case kMoveGroundTurn:
    case kMoveCharge:
    case kMoveHoming:  // its inaccuracy is an amount, kept as it is
      break;
    default:
      return;
  }
  // The time, speed and distance of the moving kinds.
  KeepInRange(move.m_cTimingType, 0, CountLabels(g_TimingLabels) - 1, "move timing type");
  KeepInRange(move.m_cDistanceUnit, 0, CountLabels(g_DistanceUnitLabels) - 1, "move distance unit");
}

void cEdCommand::KeepShotInRange(cEdShot& shot) const {
  // The choices and factions the kind uses; its counts, impact and the formation's and
  // trajectory's distances, angles and speeds are amounts, kept as they are (the stage's bound on
  // shots holds what a count can make).
  const int k = MovementKind();
  if (k < kMoveShot || k > kMoveSummonItem) return;
  if (k == kMoveShot || k == kMoveSword) {
    KeepInRange(shot.m_cZ, 0, kMaxZ, "shot Z");
    KeepInRange(shot.m_cFaction, 0, kMaxFaction, "shot faction");
    KeepInRange(shot.m_cItemSource, kPaletteNone, kPaletteStage, "shot item source");
  }
  if (k == kMoveSword) return;
  // The shot and the summons: a formation of things.
  KeepInRange(shot.m_cFormation, 0, kFormationCount - 1, "shot formation");
  KeepInRange(shot.m_cAimObject, 0, CountLabels(g_AimObjectLabels) - 1, "shot aim object");
  KeepInRange(shot.m_cDirection, 0, CountLabels(g_DirectionLabels) - 1, "shot direction");
  if (k == kMoveShot) {
    KeepInRange(shot.m_sGraphic, 1, 120, "shot graphic");
    KeepInRange(shot.m_cTrajectory, 0, kTrajectoryCount - 1, "shot trajectory");
    const int faction = TrajectoryFactionParam(shot.m_cTrajectory);
    if (faction >= 0) KeepInRange(shot.m_sTrajectoryParam[faction], 0, kMaxFaction, "shot target faction");
    return;
  }
  KeepInRange(shot.m_cSummonPalette, 0, 1, "summon palette");
  if (k == kMoveSummonBlock) KeepInRange(shot.m_cBlockSummonType, 0, 2, "block summon type");
  if (k == kMoveSummonChara) {
    // "番号で指定" offers 0..8; the play has factions 0..7 and takes 7 for 8 when it summons.
    KeepInRange(shot.m_cFactionMode, 0, CountLabels(g_FactionModeLabels) - 1, "summon faction mode");
    KeepInRange(shot.m_cFaction, 0, kMaxFaction + 1, "summon faction");
  }
}

void cEdCommand::ValidatePaletteRefs(const cPaletteSizes& palettes) {
  const int k = MovementKind();
  if ((k == kMoveShot || k == kMoveSword) && m_pShot) {
    // The acquired item: source 1 the common palette, 2 the stage palette.
    const int source = m_pShot->m_cItemSource;
    if ((source == 1 || source == 2) && !palettes.Holds(source - 1, cPaletteSizes::kItems, m_pShot->m_sItemIndex)) {
      m_pShot->m_cItemSource = 0;
      m_pShot->m_sItemIndex = 0;
    }
  }
  if ((k == kMoveSummonBlock || k == kMoveSummonChara || k == kMoveSummonItem) && m_pShot) {
    const auto kind = static_cast<cPaletteSizes::Kind>(k - kMoveSummonBlock);
    const int palette = m_pShot->m_cSummonPalette;
    if ((palette == 0 || palette == 1) && !palettes.Holds(palette, kind, m_pShot->m_sSummonIndex))
      m_pShot->m_sSummonIndex = 1;
  }
  if (k == kMoveGetItem && m_vnParam.size() >= 2) {
    const int palette = m_vnParam[0];
    if ((palette == 0 || palette == 1) && !palettes.Holds(palette, cPaletteSizes::kItems, m_vnParam[1])) m_vnParam[1] = 1;
  }
  for (auto& flow : m_vFlow) flow.ValidatePaletteRefs(palettes);
}

bool cEdCommand::operator==(const cEdCommand& other) const {
  return IsEqualRecord(*this, other) != 0 && SameDetail(m_pMove, other.m_pMove) && SameDetail(m_pShot, other.m_pShot) &&
         m_vnParam == other.m_vnParam && m_vFlow == other.m_vFlow;
}
