// The numbers of a character and of the play that flows read and change: where each one is kept,
// its width and the range a change clamps to, and what follows a change. The status conditions
// and operations and the code command's evaluator reach them through these.
#pragma once

#include <cstdint>

class cChara;

// Character fields of the status conditions and operations.
enum CharaField {
  kFieldCharaVar = 0,   // "キャラ変数"
  kFieldHp = 1,
  kFieldSp = 2,
  kFieldMaxHp = 3,
  kFieldMaxSp = 4,
  kFieldCharaId = 5,
  kFieldZ = 6,
  kFieldMark = 7,
  kFieldViewRange = 8,  // "視界範囲(hbl)": only player-operated characters have one
  kFieldPower = 9,
  kFieldImpact = 10,
  kFieldDefence = 11,
  kFieldImpactResist = 12,
  kFieldStop = 13,      // "止まりやすさ"
  kFieldScore = 14,     // "倒したら獲得するスコア"
  kCharaFieldCount = 15
};

// System fields of the status conditions and operations (the code's "time" ... "life" alike).
enum SysField {
  kSysFieldTime = 0,
  kSysFieldScrollX = 1,
  kSysFieldScrollY = 2,
  kSysFieldScore = 3,
  kSysFieldLives = 4,
  kSysFieldCount = 5
};

// Where a value lives: its storage, width (8, 16 or 32 bits) and the range a change clamps to.
struct cFieldRef {
  void* m_pStorage = nullptr;
  int m_nBits = 32;
  int32_t m_nMin = 0;
  int32_t m_nMax = 0;

  bool IsValid() const { return m_pStorage != nullptr; }
  // The stored value, sign-extended from its width.
  int32_t Read() const;
  // The low bits of `value` written at the field's width (no clamping).
  void Write(int32_t value) const;
};

// Field `field` of `chara` with the range of a status operation; `varIndex` selects the
// character variable of field 0 (checked access). Fields outside the list give no storage.
cFieldRef CharaStatusField(cChara& chara, int field, int varIndex);
// System field `field` with its operation range (the current stage, the stage scene, the play);
// no storage outside the list or without a stage scene for the time.
cFieldRef SystemStatusField(int field);

// The follow-ups of a change.
// The scene's horizontal (axis 0) or vertical (1) scroll re-armed with the stage's scroll mode and
// its current auto-scroll speed.
void RearmScrollAxis(int axis);
// A player-operated character's view range from its record, and the scene's sight mask rebuilt.
void ApplyViewRange(cChara& chara);
// The character's ID ("キャラID") changed: the stage's first-match search finds it by the new one.
void NoteCharaIdChange(const cChara& chara);
// The frame's death sweep asked for (another character than the acting one may have died).
void RequestDeathSweep();

// The sight mask is drawn by the per-stage graphics; they install its builder here.
using SightMaskBuilder = void (*)();
SightMaskBuilder SetSightMaskBuilder(SightMaskBuilder builder);
