/*
 * Maps group numbers to dialog items and collects the groups in use from a stage layer, working on
 * plain data without a window.
 */
#include "editor/pages/CharaGroups.h"

int CharaGroupBoxId(int group) {
  if (group == 0) return 1453;
  if (group >= 1 && group <= 40) return 1413 + group - 1;
  // Group 40 gives 1452 and 41 gives 1454: the 1453 in between belongs to group 0.
  if (group >= 41 && group < kCharaGroups) return 1454 + group - 41;
  return 0;
}

void MarkUsedGroups(const cStageLayer<cEdChara>& layer, std::array<bool, kCharaGroups>& used) {
  used.fill(false);
  const int cells = static_cast<int>(layer.size());
  for (int cell = 0; cell < cells; ++cell) {
    const cEdChara* chara = layer.Find(cell);
    if (!chara || !chara->m_sGraphic || !chara->m_bGroup) continue;
    const int group = chara->m_sGroup;
    if (group >= 0 && group < kCharaGroups) used[static_cast<size_t>(group)] = true;
  }
}
