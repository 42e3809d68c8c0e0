/*
 * Sets where a block, character or item inherits from and which parts it takes, then applies the
 * inheritance. One template does the work for the three record types, and a reference outside the
 * current palettes is replaced by none.
 */
#include "model/InheritSource.h"

#include <algorithm>
#include <utility>

#include "foundation/MessageBoxes.h"
#include "model/Block.h"
#include "model/Chara.h"
#include "model/Item.h"

namespace {

template <class T>
void SetInheritSource(T& record, int kind, int source, int16_t index, std::vector<uint8_t> flags) {
  // Guards the cast to Kind below; with any other kind the palette check is skipped and source and
  // index are stored.
  const bool knownKind = kind >= cPaletteSizes::kBlocks && kind <= cPaletteSizes::kItems;
  if (knownKind &&
      IsPaletteRefOutside(CurrentPaletteSizes(), source, static_cast<cPaletteSizes::Kind>(kind), index)) {
    record.m_cInheritSource = kPaletteNone;
    record.m_sInheritIndex = 0;
    // The passed flags are dropped here; the record's own keep their number but are all cleared.
    std::fill(record.m_bbInherit.begin(), record.m_bbInherit.end(), 0);
  } else {
    record.m_cInheritSource = static_cast<char>(source & 0xFF);
    record.m_sInheritIndex = index;
    // A differing size is only reported; the new flags replace the old ones anyway.
    if (record.m_bbInherit.size() != flags.size())
      DebugErrorBoxF("lpData->m_bbInherit.size() != DefInheritCheck.size()\nデフォルトの継承設定がおかしい？");
    record.m_bbInherit = std::move(flags);
  }
  record.ApplyInheritance();
}

}  // namespace

void SetBlockInheritSource(cEdBlock& record, int kind, int source, int16_t index, std::vector<uint8_t> flags) {
  SetInheritSource(record, kind, source, index, std::move(flags));
}

void SetCharaInheritSource(cEdChara& record, int kind, int source, int16_t index, std::vector<uint8_t> flags) {
  SetInheritSource(record, kind, source, index, std::move(flags));
}

void SetItemInheritSource(cEdItem& record, int kind, int source, int16_t index, std::vector<uint8_t> flags) {
  SetInheritSource(record, kind, source, index, std::move(flags));
}
