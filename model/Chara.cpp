/*
 * Holds a character's label tables, inheritance copiers, defaults, file format and checks. Read
 * takes the stored parts, removes test-play flows where they do not belong, upgrades an older
 * layout, applies inheritance and validates last. That order matters: the copiers go by flag
 * positions that only the upgrade brings to the current layout, and the checks must also see
 * values copied from a parent. Validate looks up effects and animation sets in g_Database, so its
 * lists must be filled beforehand.
 */
#include "model/Chara.h"

#include "model/Block.h"
#include "model/BuildFlavour.h"
#include "model/Database.h"
#include "model/FieldRange.h"
#include "model/GraphicSource.h"

// Validate takes the upper bound of several choices from the lengths of these tables, so adding or
// removing a label also changes which stored values are kept. A label put in the middle shifts the
// stored values after it and needs an upgrade step, as the hit-range table did.
const char* const g_OperationLabels[] = {"プレイヤー", "コンピューター", ""};
const char* const g_PlayerNumberLabels[] = {"1", ""};
const char* const g_FlyingLabels[] = {"OFF", "ON (ブロックをすり抜ける)", "ON (ブロックに当たる)", "ON (ブロックに当たると即死)",
                                      ""};
const char* const g_InvincibleLabels[] = {"OFF", "ON (ショットが当たる)", "ON (ショットがすり抜ける)", ""};
const char* const g_InvincibleEffectLabels[] = {"なし", "白", "黒", "赤", "緑", "青", "黄", "赤紫", "青紫", "4色", ""};
const char* const g_GiantLabels[] = {"しない", "×4", "×9", "×16", "×25", "×36", "×49", "×64", "×81", "×100", ""};
const char* const g_SightLabels[] = {"画面内全て",
                                     "キャラを中心とした円形",
                                     "キャラの前方に円形",
                                     "キャラを中心とした正方形",
                                     "キャラの前方に正方形",
                                     ""};
const char* const g_BodyHitRangeLabels[] = {"キャラ対キャラの当たり判定範囲（推奨）", "キャラ対ショットの当たり判定範囲",
                                            "ショット対キャラの当たり判定範囲", "32×32", ""};
const char* const g_ActionRangeLabels[] = {"画面内", "X座標のみ画面内", "Y座標のみ画面内", "全範囲", ""};
const char* const g_ActionJudgeLabels[] = {"範囲かグループが真なら成立",
                                           "一度範囲かグループが真になると、以後無条件で成立",
                                           "範囲とグループが偽なら成立",
                                           ""};

// A group's place here is the place of its flag in m_bbInherit. A new group in the middle shifts
// the later ones, so older files then need an InsertInheritFlag call in Upgrade.
const cCharaCopier CharaInheritCopiers[kCharaInheritGroups] = {
    [](cEdChara& c, const cEdChara& p) { c.m_strName = p.m_strName; },
    [](cEdChara& c, const cEdChara& p) {
      c.m_cOperation = p.m_cOperation;
      c.m_cPlayer = p.m_cPlayer;
    },
    [](cEdChara& c, const cEdChara& p) { c.m_cFaction = p.m_cFaction; },
    [](cEdChara& c, const cEdChara& p) { c.m_cCharaId = p.m_cCharaId; },
    [](cEdChara& c, const cEdChara& p) {
      AssignVector(c.m_vCond, p.m_vCond);
      c.m_cJudge = p.m_cJudge;
      c.m_bOnceTrue = p.m_bOnceTrue;
    },
    [](cEdChara& c, const cEdChara& p) { c.m_cFaceRight = p.m_cFaceRight; },
    [](cEdChara& c, const cEdChara& p) { c.m_cCloneCount = p.m_cCloneCount; },
    [](cEdChara& c, const cEdChara& p) {
      // Base offset, step per clone and mirror switch go together because GetOffsetX combines all
      // three.
      c.m_sOffsetX = p.m_sOffsetX;
      c.m_sCloneOffsetX = p.m_sCloneOffsetX;
      c.m_bMirrorX = p.m_bMirrorX;
    },
    [](cEdChara& c, const cEdChara& p) {
      c.m_sOffsetY = p.m_sOffsetY;
      c.m_sCloneOffsetY = p.m_sCloneOffsetY;
      c.m_bMirrorY = p.m_bMirrorY;
    },
    [](cEdChara& c, const cEdChara& p) {
      c.m_cGraphicSource = p.m_cGraphicSource;
      c.m_sGraphic = p.m_sGraphic;
      c.m_sGraphicShift = p.m_sGraphicShift;
    },
    [](cEdChara& c, const cEdChara& p) { c.m_sAnimeSet = p.m_sAnimeSet; },
    [](cEdChara& c, const cEdChara& p) { c.m_cZ = p.m_cZ; },
    [](cEdChara& c, const cEdChara& p) { c.m_bTransparent = p.m_bTransparent; },
    [](cEdChara& c, const cEdChara& p) {
      c.m_sStartEffect = p.m_sStartEffect;
      c.m_cStartEffectRun = p.m_cStartEffectRun;
      c.m_bStartEffectLoop = p.m_bStartEffectLoop;
    },
    [](cEdChara& c, const cEdChara& p) {
      c.m_sDeathEffect = p.m_sDeathEffect;
      c.m_cDeathEffectRun = p.m_cDeathEffectRun;
    },
    [](cEdChara& c, const cEdChara& p) {
      c.m_cMarkDisplay = p.m_cMarkDisplay;
      c.m_sMark = p.m_sMark;
    },
    [](cEdChara& c, const cEdChara& p) { c.m_cFixedFacing = p.m_cFixedFacing; },
    [](cEdChara& c, const cEdChara& p) { c.m_cFlying = p.m_cFlying; },
    [](cEdChara& c, const cEdChara& p) {
      // The effect shares the invincibility flag, so Upgrade sets its value for older files
      // without inserting a flag.
      c.m_cInvincible = p.m_cInvincible;
      c.m_cInvincibleEffect = p.m_cInvincibleEffect;
    },
    [](cEdChara& c, const cEdChara& p) { c.m_cBlock = p.m_cBlock; },
    [](cEdChara& c, const cEdChara& p) { c.m_cGiant = p.m_cGiant; },
    [](cEdChara& c, const cEdChara& p) { c.m_bAutoScrollSync = p.m_bAutoScrollSync; },
    [](cEdChara& c, const cEdChara& p) {
      c.m_cSight = p.m_cSight;
      c.m_cSightRange = p.m_cSightRange;
    },
    [](cEdChara& c, const cEdChara& p) { c.m_nHP = p.m_nHP; },
    [](cEdChara& c, const cEdChara& p) { c.m_nSP = p.m_nSP; },
    [](cEdChara& c, const cEdChara& p) { c.m_cBodyHitRange = p.m_cBodyHitRange; },
    [](cEdChara& c, const cEdChara& p) { c.m_nBodyPower = p.m_nBodyPower; },
    [](cEdChara& c, const cEdChara& p) { c.m_cBodyImpact = p.m_cBodyImpact; },
    [](cEdChara& c, const cEdChara& p) { c.m_sBodyEffect = p.m_sBodyEffect; },
    [](cEdChara& c, const cEdChara& p) { c.m_nDefence = p.m_nDefence; },
    [](cEdChara& c, const cEdChara& p) { c.m_cImpactResist = p.m_cImpactResist; },
    [](cEdChara& c, const cEdChara& p) { c.m_sInertiaStop = p.m_sInertiaStop; },
    [](cEdChara& c, const cEdChara& p) {
      c.m_cActionRange = p.m_cActionRange;
      c.m_cActionJudge = p.m_cActionJudge;
    },
    [](cEdChara& c, const cEdChara& p) {
      c.m_bGroup = p.m_bGroup;
      c.m_sGroup = p.m_sGroup;
    },
    [](cEdChara& c, const cEdChara& p) { c.m_nScore = p.m_nScore; },
    [](cEdChara& c, const cEdChara& p) { c.m_bHoldItem = p.m_bHoldItem; },
    [](cEdChara& c, const cEdChara& p) {
      // A parent without flows still leaves its child one (empty) flow.
      if (p.m_vFlow.empty())
        c.m_vFlow.assign(1, cEdFlow());
      else
        AssignVector(c.m_vFlow, p.m_vFlow);
    },
};

namespace {

// Versions that introduced a field (files of an older version lack it).
constexpr int kDefenceVersion = 168;
constexpr int kEffectRunVersion = 196;
constexpr int kBodyHitRangeVersion = 201;
constexpr int kHitRangeTableVersion = 206;  // the hit-range table gained an entry at 2
constexpr int kAutoScrollVersion = 210;
constexpr int kInvincibleEffectVersion = 285;

// A flow that holds nothing (the editor keeps one that at least has a name).
bool IsEmptyFlow(const cEdFlow& flow) {
  if (!flow.m_vCond.empty() || !flow.m_vKeyCond.empty() || !flow.m_vCommand.empty()) return false;
  // In the game a name alone does not keep a flow.
  if constexpr (kGameBuild) return true;
  return flow.m_strName.c_str()[0] == '\0';
}

}  // namespace

cEdChara::cEdChara() {
  // SetDefault registers the fields it clears.
  SetDefault();
}

cEdChara::cEdChara(const cEdChara& other) : cEdChara() { *this = other; }

void cEdChara::SetDefault() {
  // Not a registered field, so it is reset apart from Clear. The position, conditions and flows
  // are not reset here.
  m_nHeldItem = 0;
  Clear();
  m_bbInherit.assign(kCharaInheritGroups, 0);
  m_cOperation = kOperatedByComputer;
  m_cFaction = 1;
  m_cZ = 3;
  m_bStartEffectLoop = 1;
  m_nHP = 10;
  m_nDefence = 0;
  m_cGraphicSource = kGraphicChara;
  m_sGraphic = 0;
  // 1 is the normal size and the least value Validate keeps.
  m_cGiant = 1;
  m_sInertiaStop = 10;
  m_cFixedFacing = 1;
  m_bHoldItem = 1;
}

void cEdChara::SetEmpty() {
  SetDefault();
  // Graphic 0 marks the record as no character: operator== holds two such records equal whatever
  // else they contain.
  m_sGraphic = 0;
}

// Each version test leaves out a field that files of `version` did not have yet. For version 200
// the defence and the effect run types are registered, but the body hit range, auto-scroll sync
// and invincibility effect are not; Upgrade gives those three their values.
void cEdChara::RegisterFields(int version) {
  ClearFieldList();
  RegChar(&m_cInheritSource);
  RegShort(&m_sInheritIndex);
  RegChar(&m_cJudge);
  RegByte(&m_bOnceTrue);
  RegChar(&m_cFaceRight);
  RegChar(&m_cCloneCount);
  RegShort(&m_sOffsetX);
  RegShort(&m_sCloneOffsetX);
  RegShort(&m_sOffsetY);
  RegShort(&m_sCloneOffsetY);
  RegByte(&m_bMirrorX);
  RegByte(&m_bMirrorY);
  RegShort(&m_sGraphic);
  RegChar(&m_cGraphicSource);
  RegShort(&m_sGraphicShift);
  RegShort(&m_sAnimeSet);
  RegChar(&m_cZ);
  RegByte(&m_bTransparent);
  RegShort(&m_sStartEffect);
  if (version >= kEffectRunVersion) RegChar(&m_cStartEffectRun);
  RegByte(&m_bStartEffectLoop);
  RegShort(&m_sDeathEffect);
  if (version >= kEffectRunVersion) RegChar(&m_cDeathEffectRun);
  RegChar(&m_cMarkDisplay);
  RegShort(&m_sMark);
  RegChar(&m_cOperation);
  RegChar(&m_cPlayer);
  RegChar(&m_cFaction);
  RegChar(&m_cCharaId);
  RegChar(&m_cFlying);
  RegChar(&m_cFixedFacing);
  RegChar(&m_cInvincible);
  if (version >= kInvincibleEffectVersion) RegChar(&m_cInvincibleEffect);
  RegChar(&m_cBlock);
  RegChar(&m_cGiant);
  if (version >= kAutoScrollVersion) RegByte(&m_bAutoScrollSync);
  RegChar(&m_cSight);
  RegChar(&m_cSightRange);
  RegInt(&m_nHP);
  RegInt(&m_nSP);
  RegShort(&m_sInertiaStop);
  if (version >= kBodyHitRangeVersion) RegChar(&m_cBodyHitRange);
  RegInt(&m_nBodyPower);
  RegChar(&m_cBodyImpact);
  RegShort(&m_sBodyEffect);
  if (version >= kDefenceVersion) RegInt(&m_nDefence);
  RegChar(&m_cImpactResist);
  RegInt(&m_nScore);
  RegByte(&m_bHoldItem);
  RegByte(&m_bGroup);
  RegShort(&m_sGroup);
  RegChar(&m_cActionRange);
  RegChar(&m_cActionJudge);
  RegString(&m_strName);
}

void cEdChara::Read(FILE* f) {
  cRecord::Read(f);
  // Position and held item are raw values outside the registered fields. The sequence from here to
  // the flows must match Write, or the rest of the file is read out of place.
  ReadRaw(f, &m_sX, sizeof m_sX);
  ReadRaw(f, &m_sY, sizeof m_sY);
  ReadRaw(f, &m_nHeldItem, sizeof m_nHeldItem);
  ReadVector(f, m_bbInherit);
  ReadRecords(f, m_vCond);
  ReadRecords(f, m_vFlow);
  // The game keeps flows meant for test plays only in a test play started by the editor.
  if constexpr (kGameBuild) {
    // Only the record's own flows are filtered here; flows copied later from a parent come as the
    // parent holds them.
    if (!g_bLaunchedByEditor) RemoveTestPlayFlows(m_vFlow);
  }
  // Must come before inheritance: flags of an older layout would otherwise pick the wrong copiers.
  if (g_nFileVersion < kRecordVersion) Upgrade(g_nFileVersion);
  ApplyInheritance();
  Validate();
}

// Opens a gap at `group` and sets the flag there to 1, so the new group is marked as inherited.
// The list is first padded with zeros to its current length, and each insertion pushes one entry
// off the end: a list three short gets three zeros, which three insertions push out.
void cEdChara::InsertInheritFlag(int group) {
  m_bbInherit.resize(kCharaInheritGroups, 0);
  // Runs from the back, so each flag is copied before it is overwritten.
  for (int i = kCharaInheritGroups - 1; i > group; --i) CheckedAt(m_bbInherit, i) = CheckedAt(m_bbInherit, i - 1);
  CheckedAt(m_bbInherit, group) = 1;
}

// Steps run from the oldest change to the newest, since each flag number counts in the layout of
// its version. A file before 168 gets defence at 27; body hit range at 24 then moves it to 28, and
// auto-scroll at 21 moves the two to 25 and 29, their places in CharaInheritCopiers.
void cEdChara::Upgrade(int v) {
  if (v < kDefenceVersion) {
    m_nDefence = 0;
    InsertInheritFlag(27);  // each group at its place in the layout of its time
  }
  if (v < kEffectRunVersion) {
    // No flag is inserted, as the run types belong to the existing start and death effect groups.
    m_cStartEffectRun = 0;
    m_cDeathEffectRun = 0;
  }
  if (v < kBodyHitRangeVersion) {
    m_cBodyHitRange = 0;
    InsertInheritFlag(24);
  }
  // A stored 2 becomes 3 to make room for the new entry, while 0 and 1 keep their meaning. In a
  // file before 201 the value was just set to 0 and stays so.
  if (v < kHitRangeTableVersion && m_cBodyHitRange >= 2) ++m_cBodyHitRange;
  if (v < kAutoScrollVersion) {
    m_bAutoScrollSync = 0;
    InsertInheritFlag(21);
  }
  if (v < kShotGraphicShiftVersion) UpgradeShotGraphic(m_cGraphicSource, m_sGraphic);
  if (v < kInvincibleEffectVersion) m_cInvincibleEffect = 1;  // "白"
}

void cEdChara::Write(FILE* f) {
  // Changes the record itself, not only the file: empty flows are erased from memory too, so
  // pointers into m_vFlow may no longer hold after a save.
  Validate();
  cRecord::Write(f);
  WriteRaw(f, &m_sX, sizeof m_sX);
  WriteRaw(f, &m_sY, sizeof m_sY);
  WriteRaw(f, &m_nHeldItem, sizeof m_nHeldItem);
  WriteVector(f, m_bbInherit);
  WriteRecords(f, m_vCond);
  WriteRecords(f, m_vFlow);
}

void cEdChara::Validate() {
  CheckParentLink(*this, cPaletteSizes::kCharas);
  KeepGraphicInRange(m_cGraphicSource, m_sGraphic);
  // A giant scale of 0 or less is the normal size; one past the largest the largest.
  KeepInRange(m_cGiant, 1, kMaxGiant, "character giant scale");
  KeepInRange(m_cJudge, kJudgeAll, kJudgeAny, "character judge type");
  KeepInRange(m_cZ, 0, kMaxZ, "character Z");
  KeepInRange(m_cStartEffectRun, 0, kEffectRuns - 1, "character start effect run type");
  KeepInRange(m_cDeathEffectRun, 0, kEffectRuns - 1, "character death effect run type");
  KeepInRange(m_cMarkDisplay, kMarkHidden, kMarkEditorOnly, "character mark display");
  KeepInRange(m_sMark, 0, kMaxMarkNumber, "character mark number");
  KeepInRange(m_cOperation, kOperatedByPlayer, kOperatedByComputer, "character operation");
  KeepInRange(m_cPlayer, 0, CountLabels(g_PlayerNumberLabels) - 1, "character player number");
  KeepInRange(m_cFaction, 0, kMaxFaction, "character faction");
  KeepInRange(m_cFlying, 0, CountLabels(g_FlyingLabels) - 1, "character flying mode");
  KeepInRange(m_cInvincible, 0, CountLabels(g_InvincibleLabels) - 1, "character invincibility");
  KeepInRange(m_cInvincibleEffect, 0, CountLabels(g_InvincibleEffectLabels) - 1, "character invincibility effect");
  KeepInRange(m_cBlock, 0, 1, "character block switch");
  KeepInRange(m_cSight, 0, CountLabels(g_SightLabels) - 1, "character sight");
  KeepInRange(m_cSightRange, 0, kMaxSightRange, "character sight range");
  KeepInRange(m_cBodyHitRange, 0, CountLabels(g_BodyHitRangeLabels) - 1, "character body hit range");
  KeepInRange(m_sGroup, 0, kCharaGroups - 1, "character group number");
  KeepInRange(m_cActionRange, 0, CountLabels(g_ActionRangeLabels) - 1, "character action range");
  KeepInRange(m_cActionJudge, 0, CountLabels(g_ActionJudgeLabels) - 1, "character action judge type");
  // An index outside its list falls back to entry 0, not to the nearest one. Effects at start and
  // death share one list, while the body effect uses another.
  if (!IsListIndex(g_Database.m_vAnimeSet, m_sAnimeSet)) m_sAnimeSet = 0;
  if (!IsListIndex(g_Database.m_vCharaEffect, m_sStartEffect)) m_sStartEffect = 0;
  if (!IsListIndex(g_Database.m_vCharaEffect, m_sDeathEffect)) m_sDeathEffect = 0;
  if (!IsListIndex(g_Database.m_vEffect, m_sBodyEffect)) m_sBodyEffect = 0;
  for (auto& cond : m_vCond) cond.Validate();
  // Erasing gives back the iterator of the flow that moved into the gap, so none is skipped. A
  // character may end with no flows at all.
  for (auto it = m_vFlow.begin(); it != m_vFlow.end();) {
    it->Validate();
    it = IsEmptyFlow(*it) ? m_vFlow.erase(it) : it + 1;
  }
}

// This check needs the palette sizes and is separate from Validate; neither Read nor Write runs
// it.
void cEdChara::ValidatePaletteRefs(const cPaletteSizes& palettes) {
  for (auto& flow : m_vFlow) flow.ValidatePaletteRefs(palettes);
}

void cEdChara::ApplyInheritance() { ApplyInheritanceWith(*this, CharaInheritCopiers); }

// Clone 2 with a clone step of 16 and a base of 8 stands at 2 x 16 + 8 = 40, or at -40 when facing
// is 1 and the mirror switch is on. Clone 0 gets the base alone.
double cEdChara::GetOffsetX(int clone, int facing) const {
  double offset = static_cast<double>(clone) * m_sCloneOffsetX + m_sOffsetX;
  return facing == 1 && m_bMirrorX ? -offset : offset;
}

double cEdChara::GetOffsetY(int clone, int facing) const {
  double offset = static_cast<double>(clone) * m_sCloneOffsetY + m_sOffsetY;
  // The vertical offset is turned over by the same facing value as the horizontal one, but has its
  // own switch.
  return facing == 1 && m_bMirrorY ? -offset : offset;
}

bool cEdChara::operator==(const cEdChara& other) const {
  if (m_sGraphic == 0 && other.m_sGraphic == 0) return true;
  // Flags, conditions and flows are not registered fields, so they are compared one by one.
  // Position and held item take no part.
  return IsEqualRecord(*this, other) != 0 && m_bbInherit == other.m_bbInherit && m_vCond == other.m_vCond &&
         m_vFlow == other.m_vFlow;
}
