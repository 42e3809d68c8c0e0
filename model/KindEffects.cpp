/*
 * Implements the record shared by character and screen effects, and the repair of parameters from
 * older files. Each Read loads the fields first, because UpgradeParams picks the entries to
 * replace by the kind just read.
 */
#include "model/KindEffects.h"

namespace {
// The version from which the roughness parameters hold their present meaning.
constexpr int kRoughnessVersion = 511;
}  // namespace

void cEdKindEffect::SetDefault() {
  Clear();
  m_nKind = 1;
}

void cEdKindEffect::RegisterFields(int) {
  ClearFieldList();
  RegString(&m_strName);
  RegInt(&m_nKind);
  RegInt(m_naParam, kEffectParams);
}

void cEdKindEffect::UpgradeParams(const EffectKindTable& kinds, std::initializer_list<OldParam> oldParams) {
  if (g_nFileVersion >= kRoughnessVersion) return;
  // Pairs for other kinds are skipped. For example, {10, 3} resets the fourth parameter of a kind
  // 10 effect to that kind's default and leaves its other four alone.
  for (const OldParam& old : oldParams)
    if (old.kind == m_nKind) m_naParam[old.index] = kinds.Param(old.kind, old.index).def;
}

// ---------------------------------------------------------------------------------------------

cEdCharaEffect::cEdCharaEffect() {
  RegisterFields(kRecordVersion);
  SetDefault();
}

void cEdCharaEffect::Read(FILE* f) {
  cRecord::Read(f);
  UpgradeParams(CharaEffectKind, {{4, 4}, {5, 4}, {10, 3}});  // the waves' and the circle's roughness
}

cEdScrEffect::cEdScrEffect() {
  RegisterFields(kRecordVersion);
  SetDefault();
}

void cEdScrEffect::Read(FILE* f) {
  cRecord::Read(f);
  UpgradeParams(ScrEffectKind, {{6, 4}, {7, 4}, {10, 3}});
}
