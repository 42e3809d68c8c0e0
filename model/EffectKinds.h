// The kinds of character effects and screen effects: per kind a name, a note on its drawing
// speed with and without Direct3D, and the five parameter descriptors (label, range, default).
// The descriptors are the one source of the parameters' labels, ranges and defaults.
#pragma once

#include <cstdint>

constexpr int kEffectParams = 5;

struct EffectParamDesc {
  const char* label;  // "" when the kind does not use the parameter
  int16_t min;
  int16_t max;
  int16_t def;
};

// One vocabulary. Kinds run from 1 to Count(); kind 0 (no effect) has only empty descriptors.
struct EffectKindTable {
  const EffectParamDesc (*params)[kEffectParams];  // by kind, kind 0 included
  const char* const* names;                        // by kind - 1, ended by ""
  const char* const* notes;                        // by kind - 1, ended by ""
  int count;

  int Count() const { return count; }
  bool IsKind(int kind) const { return kind >= 1 && kind <= count; }
  // "" for kind 0 and for kinds beyond the table.
  const char* Name(int kind) const;
  const char* Note(int kind) const;
  // Parameter `index` (0 = parameter 1) of a kind; an empty descriptor outside the table.
  const EffectParamDesc& Param(int kind, int index) const;
};

extern const EffectKindTable CharaEffectKind;  // 16 kinds
extern const EffectKindTable ScrEffectKind;    // 13 kinds
