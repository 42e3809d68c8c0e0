/*
 * Turns values that are no plain number into visitor calls: a text becomes one 64-bit hash, a
 * record its registered scalars and strings inside a scope, an effect its members one by one.
 * Names and values go out in a fixed order, which FirstDifference needs, since it compares two
 * dumps index by index.
 */
#include "game/runtime/play/PlayStateHash.h"

#include <algorithm>
#include <cstring>

#include "foundation/Record.h"
#include "game/model/EffectState.h"

void VisitText(cPlayStateVisitor& v, const char* name, const std::string& text) {
  uint64_t h = 1469598103934665603ull;
  // Each byte goes in before the multiply, so the order of the bytes counts too; the unsigned
  // product wraps.
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  v.Int(name, static_cast<int64_t>(h));
}

void VisitRecord(cPlayStateVisitor& v, const char* name, const cRecord& record) {
  cVisitScope scope(v, name);
  // The tables are bookkeeping, not the record's values: registering changes no member.
  record.RegisterFieldsConst(g_nCurrentVersion);
  const_cast<cRecord&>(record).RegisterFields(g_nCurrentVersion);
  std::string entry;
  for (int i = 0; i < record.FieldCount(); ++i) {
    const RECFIELD& field = record.FieldAt(i);
    const auto* bytes = static_cast<const unsigned char*>(field.member);
    for (uint32_t k = 0; k < field.count; ++k) {
      int64_t value = 0;
      // Narrow scalars are sign-extended whatever the member's own type: a byte of 0xFF is visited
      // as -1.
      switch (field.size) {
        case 1: value = static_cast<int8_t>(bytes[k]); break;
        case 2: { int16_t x; std::memcpy(&x, bytes + 2 * k, 2); value = x; break; }
        case 4: { int32_t x; std::memcpy(&x, bytes + 4 * k, 4); value = x; break; }
        default: std::memcpy(&value, bytes + 8 * k, 8); break;  // a double by its bits
      }
      entry = "scalar[" + std::to_string(i) + "][" + std::to_string(k) + "]";
      v.Int(entry.c_str(), value);
    }
  }
  for (int i = 0; i < record.StringCount(); ++i) {
    entry = "string[" + std::to_string(i) + "]";
    VisitText(v, entry.c_str(), *record.StringAt(i).member);
  }
  // Comes last, as both loops read the registered tables.
  record.ReleaseFieldList();
}

void VisitEffectState(cPlayStateVisitor& v, const cEffectState& s) {
  v.Int("m_nEffect", s.m_nEffect);
  // Only whether a record is set counts, since its address can differ between runs.
  v.Int("m_lpRecord", s.m_lpRecord != nullptr);
  v.Int("m_nMode", s.m_nMode);
  v.Int("m_bLoop", s.m_bLoop);
  v.Int("m_bReversed", s.m_bReversed);
  v.Int("m_nCount", s.m_nCount);
  v.Int("m_nStart", s.m_nStart);
  v.Int("m_nEnd", s.m_nEnd);
  v.Real("m_dValue", s.m_dValue);
  v.Real("m_dValue2", s.m_dValue2);
  v.Real("m_dStep", s.m_dStep);
  v.Int("m_nPhase", s.m_nPhase);
  // m_bShown, the blink's and the translucency's visibility, is read by the drawing alone:
  // presentation: the paused drawing flips it; a replay does not pause.
  v.Int("m_nA", s.m_nA);
  v.Int("m_nB", s.m_nB);
}

std::string FirstDifference(const cPlayStateDump& a, const cPlayStateDump& b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    if (a[i].name != b[i].name || a[i].value != b[i].value) return a[i].name;
  }
  // The common part is equal here: with 5 fields in a and 7 in b, the name of b[5] is returned.
  if (a.size() > common) return a[common].name;
  if (b.size() > common) return b[common].name;
  return "";
}
