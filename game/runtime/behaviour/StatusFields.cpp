/*
 * Maps field numbers to the memory behind them, so that conditions and operations can treat 8-bit,
 * 16-bit and 32-bit values alike. A caller asks for a cFieldRef, tests IsValid, reads the value,
 * works out and clamps the new one with m_nMin and m_nMax, and writes it back. A write changes the
 * storage alone: a new scroll speed, view range or character ID takes effect elsewhere through its
 * follow-up function, called after the write. What needs the stage scene gives no storage or does
 * nothing while g_pStagePlay is null.
 */
#include "game/runtime/behaviour/StatusFields.h"

#include <cstring>

#include "game/model/SaveData.h"
#include "game/runtime/objects/Chara.h"
#include "game/runtime/objects/StagePlay.h"
#include "model/Stage.h"

namespace {

// Null until SetSightMaskBuilder installs one; ApplyViewRange then skips the rebuild.
SightMaskBuilder g_pfnSightMaskBuilder = nullptr;

// The width follows from the type of the storage. The result points into its owner, so it must not
// outlive the character or a resize of its variable table.
template <typename T>
cFieldRef Ref(T& storage, int32_t low, int32_t high) {
  cFieldRef ref;
  ref.m_pStorage = &storage;
  ref.m_nBits = static_cast<int>(sizeof(T) * 8);
  ref.m_nMin = low;
  ref.m_nMax = high;
  return ref;
}

// A signed view of a byte field kept as char.
int8_t& Byte(char& c) { return reinterpret_cast<int8_t&>(c); }

}  // namespace

// No storage reads as 0, just like a stored 0; a caller that must tell them apart tests IsValid
// first.
int32_t cFieldRef::Read() const {
  if (!m_pStorage) return 0;
  if (m_nBits == 8) {
    int8_t v;
    std::memcpy(&v, m_pStorage, 1);
    return v;
  }
  if (m_nBits == 16) {
    int16_t v;
    std::memcpy(&v, m_pStorage, 2);
    return v;
  }
  int32_t v;
  std::memcpy(&v, m_pStorage, 4);
  return v;
}

// Only the low bits are kept: 200 written to a byte field reads back as -56, so clamp before
// writing.
void cFieldRef::Write(int32_t value) const {
  if (!m_pStorage) return;
  if (m_nBits == 8) {
    const int8_t v = static_cast<int8_t>(value);
    std::memcpy(m_pStorage, &v, 1);
  } else if (m_nBits == 16) {
    const int16_t v = static_cast<int16_t>(value);
    std::memcpy(m_pStorage, &v, 2);
  } else {
    std::memcpy(m_pStorage, &value, 4);
  }
}

cFieldRef CharaStatusField(cChara& chara, int field, int varIndex) {
  cEdChara& r = chara.m_Record;
  switch (field) {
    case kFieldCharaVar:
      // An index from a hand-made file that names no variable is no field: nothing is read or
      // written.
      if (varIndex < 0 || varIndex >= static_cast<int>(chara.m_vnVar.size())) return {};
      return Ref(chara.m_vnVar[varIndex], -999999, 999999);
    case kFieldHp: return Ref(chara.m_nHp, 0, 999999);
    case kFieldSp: return Ref(chara.m_nSp, 0, 999999);
    // The record's m_nHP is the maximum, the character's m_nHp above the current value; SP is
    // split the same way.
    case kFieldMaxHp: return Ref(r.m_nHP, 0, 999999);
    case kFieldMaxSp: return Ref(r.m_nSP, 0, 999999);
    case kFieldCharaId: return Ref(Byte(r.m_cCharaId), 0, 99);
    case kFieldZ: return Ref(Byte(r.m_cZ), 0, 7);
    case kFieldMark: return Ref(r.m_sMark, 0, 119);
    case kFieldViewRange: return Ref(Byte(r.m_cSightRange), 0, 40);
    case kFieldPower: return Ref(r.m_nBodyPower, -999999, 999999);
    case kFieldImpact: return Ref(Byte(r.m_cBodyImpact), -20, 20);
    case kFieldDefence: return Ref(r.m_nDefence, 0, 999999);
    case kFieldImpactResist: return Ref(Byte(r.m_cImpactResist), 0, 20);
    case kFieldStop: return Ref(r.m_sInertiaStop, 0, 200);
    case kFieldScore: return Ref(r.m_nScore, -999999, 999999);
    default: return cFieldRef();
  }
}

cFieldRef SystemStatusField(int field) {
  switch (field) {
    case kSysFieldTime:
      if (!g_pStagePlay) return cFieldRef();
      return Ref(g_pStagePlay->m_nTimeLeft, 0, 999);
    case kSysFieldScrollX: return Ref(g_Stage.m_nAutoScrollSpeedX, -480, 480);
    case kSysFieldScrollY: return Ref(g_Stage.m_nAutoScrollSpeedY, -480, 480);
    case kSysFieldScore: return Ref(g_PlayState.m_nScore, 0, 999999);
    case kSysFieldLives: return Ref(g_PlayState.m_nLives, 0, 99);
    default: return cFieldRef();
  }
}

// SetAutoScroll takes the speed as an argument, so a speed changed in g_Stage has to be handed
// over again.
void RearmScrollAxis(int axis) {
  if (!g_pStagePlay) return;
  if (axis == 0) {
    g_pStagePlay->m_ScrollX.SetAutoScroll(g_Stage.m_nScrollModeX, g_Stage.m_nAutoScrollSpeedX);
  } else {
    g_pStagePlay->m_ScrollY.SetAutoScroll(g_Stage.m_nScrollModeY, g_Stage.m_nAutoScrollSpeedY);
  }
}

void ApplyViewRange(cChara& chara) {
  if (chara.m_nOperation != kOperatedByPlayer) return;
  // The record counts in steps of 16: 5 gives 80, the limit of 40 gives 640. It is set before the
  // builder runs, so a builder that reads it finds the new range.
  chara.m_nViewRange = static_cast<signed char>(chara.m_Record.m_cSightRange) * 16;
  if (g_pfnSightMaskBuilder) g_pfnSightMaskBuilder();
}

void NoteCharaIdChange(const cChara& chara) {
  if (g_pStagePlay) g_pStagePlay->m_Objects.CharaFilingChanged(chara);
}

void RequestDeathSweep() {
  if (g_pStagePlay) g_pStagePlay->m_bDeathSweep = 1;
}

// Returns the replaced builder so that the caller can put it back; null removes it.
SightMaskBuilder SetSightMaskBuilder(SightMaskBuilder builder) {
  const SightMaskBuilder previous = g_pfnSightMaskBuilder;
  g_pfnSightMaskBuilder = builder;
  return previous;
}
