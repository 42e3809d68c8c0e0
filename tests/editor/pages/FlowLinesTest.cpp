// The behaviour page's rows and trigger rules without a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/pages/FlowLines.h"

namespace {

// Zero formats as "-" for both numbers, and 1 to 26 as a letter: group 2 gives "b" in lower case,
// id 1 gives "A" in upper case, and 26 reaches "z" and "Z".
TEST(FlowLines, FlowRowShowsCommandsGroupAndId) {
  struct Case {
    int commands;
    char group, id;
    const char* text;
  };
  const Case cases[] = {
      {3, 2, 1, "×3 b A"},
      {0, 0, 0, "×0 - -"},
      {12, 26, 26, "×12 z Z"},
  };
  for (const Case& c : cases) {
    cEdFlow flow;
    // Default commands are enough, since the expected text depends on their count alone.
    flow.m_vCommand.resize(static_cast<size_t>(c.commands));
    flow.m_cGroup = c.group;
    flow.m_cId = c.id;
    std::string text;
    FormatFlowLine(text, 1, &flow);
    EXPECT_EQ(c.text, text);
  }
}

TEST(FlowLines, KeyConditionRowListsPressedKeysWithTheJudgeJoiner) {
  struct Case {
    std::vector<int> pressed;
    std::vector<int> released;
    int endless, min, max, judge;
    const char* text;
  };
  // Endless replaces the maximum, so 1, 1, 1 reads "1～∞". Judge 0 joins with "+", 1 with the \xA5
  // byte and 2 with "/".
  const Case cases[] = {
      {{kKeyZ, kKeyX}, {}, 1, 1, 1, 0, "1～∞ ： Z + X "},
      {{kKeyLeft, kKeyZ}, {}, 0, 1, 30, 1, "1～30 ： ← \xA5 Z "},
      {{kKeyRightDown, kKeyF, kKeyAnyDir}, {kKeyA}, 0, 5, 9, 2, "5～9 ： →↓ / 方向 / F "},
      {{kKeyDirNeutral}, {}, 0, 2, 3, 0, "2～3 ： 方n "},
      // Nothing pressed (released keys are not listed): the prefix stays whole.
      {{}, {kKeyZ}, 1, 1, 1, 1, "1～∞ ： "},
      {{}, {}, 0, 10, 20, 0, "10～20 ： "},
  };
  for (const Case& c : cases) {
    cEdKeyCond key;
    // Sizes the vector before the indexed writes below and leaves unnamed keys untested.
    key.m_vbKeys.assign(kKeyCount, kKeyNotTested);
    // Flags are stored by key index, so the order in the case is lost: F is given before 方向 yet is
    // expected after it.
    for (int k : c.pressed) key.m_vbKeys[static_cast<size_t>(k)] = kKeyPressed;
    for (int k : c.released) key.m_vbKeys[static_cast<size_t>(k)] = kKeyReleased;
    key.m_bEndless = static_cast<uint8_t>(c.endless);
    key.m_sPressMin = static_cast<int16_t>(c.min);
    key.m_sPressMax = static_cast<int16_t>(c.max);
    key.m_cJudge = static_cast<char>(c.judge);
    std::string text;
    FormatKeyCondLine(text, 0, &key);
    EXPECT_EQ(c.text, text);
  }
}

TEST(FlowLines, TriggerNoteAndGroupRule) {
  struct Case {
    int trigger;
    const char* note;
    bool group;
  };
  // Only kTriggerAlways permits a group. A trigger without a restriction expects a single space,
  // not an empty string.
  const Case cases[] = {
      {kTriggerAlways, " ", true},
      {kTriggerDeath, "※実行時間0の並列実行コマンド（P-0）のみ実行可", false},
      {kTriggerBeforeStage, "※移動・アクション系以外の並列実行コマンド（P-）のみ実行可", false},
      {kTriggerDamaged, " ", false},
      {kTriggerNone, " ", false},
  };
  for (const Case& c : cases) {
    // Compares characters, not pointers; the streamed trigger identifies the failing case.
    EXPECT_STREQ(c.note, FlowTriggerNote(c.trigger)) << c.trigger;
    EXPECT_EQ(c.group, TriggerAllowsGroup(c.trigger)) << c.trigger;
  }
}

}  // namespace
