#include "editor/pages/FlowLines.h"

#include "editor/framework/BehaviourListOps.h"
#include "foundation/Text.h"

namespace {

const char* const kKeyLabels[kKeyCount] = {"方n", "←", "→", "↑", "↓", "←↑", "←↓", "→↑", "→↓", "方向",
                                           "アn", "Z", "X", "C", "V", "A", "S", "D", "F"};
// By judge type: all keys, at least one, exactly one.
const char* const kJoiners[] = {"+", "･", "/"};

}  // namespace

void FormatFlowLine(std::string& text, int index, cEdFlow* flow) { FlowRowText(text, index, flow); }

void FormatKeyCondLine(std::string& text, int, cEdKeyCond* keyCond) {
  if (keyCond->m_bEndless)
    text = "1～∞ ： ";
  else
    FormatString(text, "%d～%d ： ", keyCond->m_sPressMin, keyCond->m_sPressMax);
  const int judge = keyCond->m_cJudge;
  // A judge type outside the three (possible only from a file) joins like the first.
  const char* joiner = judge >= 0 && judge <= 2 ? kJoiners[judge] : kJoiners[0];
  bool listed = false;
  for (int key = 0; key < kKeyCount && key < static_cast<int>(keyCond->m_vbKeys.size()); ++key) {
    if (keyCond->m_vbKeys[static_cast<size_t>(key)] != kKeyPressed) continue;
    text += kKeyLabels[key];
    text += ' ';
    text += joiner;
    text += ' ';
    listed = true;
  }
  // The last joiner and its blank go (each joiner is one byte).
  if (listed) text.erase(text.size() - 2);
}

const char* FlowTriggerNote(int trigger) {
  if (trigger == kTriggerDeath) return "※実行時間0の並列実行コマンド（P-0）のみ実行可";
  if (trigger == kTriggerBeforeStage) return "※移動・アクション系以外の並列実行コマンド（P-）のみ実行可";
  return " ";
}

bool TriggerAllowsGroup(int trigger) { return trigger == kTriggerAlways; }
