/*
 * Loads, saves, checks and compares flow records: the registered fields come first, then the
 * conditions, the key conditions and the commands. Read converts the trigger and group of older
 * files to the current numbering before it validates, and Write validates the record itself before
 * saving it. Palette references are checked by a separate call, which needs the palette sizes.
 */
#include "model/Flow.h"

#include <algorithm>

#include "model/BuildFlavour.h"
#include "model/FieldRange.h"

// The position is the FlowTrigger value, so a new trigger needs its label at the same place.
const char* const g_TriggerLabels[kTriggerCount + 1] = {"常時",
                                                        "ダメージを受けた時",
                                                        "衝撃を受けた時",
                                                        "死亡した時",
                                                        "キャラに当たった時",
                                                        "ブロックキャラに当たった時",
                                                        "ブロックキャラに乗っている時",
                                                        "ショットに当たった時",
                                                        "アイテムに当たった時",
                                                        "ブロックに当たった時",
                                                        "自分の左右にブロックが当たった時",
                                                        "自分の左にブロックが当たった時",
                                                        "自分の右にブロックが当たった時",
                                                        "自分の上下にブロックが当たった時",
                                                        "自分の上にブロックが当たった時",
                                                        "自分の下にブロックが当たった時",
                                                        "主人公に乗られている時",
                                                        "キャラに乗られている時",
                                                        "ステージ開始前",
                                                        "なし（フローの操作コマンドで実行）",
                                                        ""};
const char* const g_FlowIdLabels[] = {"-", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                      "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", ""};
const char* const g_FlowGroupLabels[] = {"-", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                         "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", ""};
const char* const g_FlowOpLabels[] = {"開始", "終了", "一時停止", "再開", "削除", "永久停止", ""};
const char* const g_FlowOpTargetLabels[] = {"このフロー", "このフロー以外全て", "IDで指定", ""};

cEdFlow::cEdFlow() {
  RegisterFields(kRecordVersion);
  SetDefault();
}

// Registration holds addresses of members, so the copy first registers its own through the default
// constructor and then takes over the values.
cEdFlow::cEdFlow(const cEdFlow& other) : cEdFlow() { *this = other; }

void cEdFlow::SetDefault() {
  Clear();
  m_cLeniency = 3;
  m_vCond.clear();
  m_vKeyCond.clear();
  m_vCommand.clear();
}

void cEdFlow::RegisterFields(int version) {
  ClearFieldList();
  RegChar(&m_cId);
  RegChar(&m_cGroup);
  RegByte(&m_bTestPlayOnly);
  RegChar(&m_cJudge);
  RegByte(&m_bOnceTrue);
  RegChar(&m_cTrigger);
  RegChar(&m_cLeniency);
  RegByte(&m_bHoldRepeat);
  if (version >= 676) RegString(&m_strName);
}

void cEdFlow::Read(FILE* f) {
  cRecord::Read(f);
  ReadRecords(f, m_vCond);
  ReadRecords(f, m_vKeyCond);
  ReadRecords(f, m_vCommand);
  const int v = g_nFileVersion;
  if (v < kRecordVersion) {
    // The steps run from the oldest version on, as each threshold counts in the numbering of its
    // time. In a version 131 file trigger 11 becomes 12 and then 14, while 10 skips the first step
    // and becomes 12. With the two shifts swapped, 9 would turn into 11 and then wrongly into 12.
    if (v < 132 && m_cTrigger > 10) ++m_cTrigger;
    // Before version 163 a group survives only on flows with trigger 0, which neither shift
    // changes.
    if (v < 163 && m_cTrigger != 0) m_cGroup = 0;
    if (v < 164 && m_cTrigger > 4) m_cTrigger = static_cast<char>(m_cTrigger + 2);
  }
  // The game keeps no flow names.
  if constexpr (kGameBuild) m_strName.clear();
  // Comes after the conversion, since a shift can push a trigger beyond the last one.
  Validate();
}

void cEdFlow::Write(FILE* f) {
  Validate();
  cRecord::Write(f);
  WriteRecords(f, m_vCond);
  WriteRecords(f, m_vKeyCond);
  WriteRecords(f, m_vCommand);
}

void cEdFlow::Validate() {
  // Values go to the nearest end: group 30 becomes 26 and trigger 25 becomes 19, kTriggerNone.
  KeepInRange(m_cGroup, 0, kFlowLetters, "flow group");
  KeepInRange(m_cJudge, kJudgeAll, kJudgeAny, "flow judge type");
  KeepInRange(m_cTrigger, kTriggerAlways, kTriggerCount - 1, "flow trigger");
  for (auto& cond : m_vCond) cond.Validate();
  for (auto& key : m_vKeyCond) key.Validate();
  for (auto& command : m_vCommand) command.Validate();
}

void cEdFlow::ValidatePaletteRefs(const cPaletteSizes& palettes) {
  for (auto& command : m_vCommand) command.ValidatePaletteRefs(palettes);
}

bool cEdFlow::operator==(const cEdFlow& other) const {
  // The three lists are not registered fields and so need their own comparison, order included.
  return IsEqualRecord(*this, other) != 0 && m_vCond == other.m_vCond && m_vKeyCond == other.m_vKeyCond &&
         m_vCommand == other.m_vCommand;
}

void RemoveTestPlayFlows(std::vector<cEdFlow>& flows) {
  flows.erase(std::remove_if(flows.begin(), flows.end(), [](const cEdFlow& flow) { return flow.m_bTestPlayOnly != 0; }),
              flows.end());
}
