// The line a condition list shows for each condition kind, and the subject names by the open
// data window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/behaviour/CondHost.h"
#include "editor/behaviour/CondLine.h"
#include "editor/model/VarNames.h"
#include "editor/stage/StageDocument.h"
#include "model/Stage.h"

namespace {

// The window state that TestHost hands out. Tests change its fields between calls, and the next
// list or line is built from the changed state. TestHost returns a copy, so the code under test
// cannot alter it.
cCondHost s_Host;
cCondHost TestHost() { return s_Host; }

class CondLineTest : public ::testing::Test {
 protected:
  // The host is reset before its kind is chosen, so a flow panel flag left by another test does
  // not leak in. Both name tables get ten entries with one name each: number 3 reads "003 所持金",
  // while unnamed number 7 reads "007 " with nothing after the space.
  void SetUp() override {
    SetCondHostQuery(&TestHost);
    s_Host = cCondHost();
    s_Host.nKind = kCondHostChara;
    g_VarNames.assign(10, cEdVarName());
    g_VarNames[3].m_strName = "所持金";
    g_Stage.m_vVarName.assign(10, cEdVarName());
    g_Stage.m_vVarName[2].m_strName = "扉";
  }
  // The query and both tables are globals that outlive the fixture, so they are put back for the
  // tests that run next.
  void TearDown() override {
    SetCondHostQuery(nullptr);
    g_VarNames.clear();
    g_Stage.m_vVarName.clear();
  }
  static std::string Line(const cEdCond& c) {
    // The text starts non-empty so that a condition with no line, such as a new one, shows that
    // FormatCondLine replaces the string and does not append to it.
    std::string text = "stale";
    cEdCond copy(c);
    FormatCondLine(text, 0, &copy);
    return text;
  }
};

struct LineCase {
  const char* what;
  // A plain function pointer, so the lambdas in the tables can capture nothing. Each is applied to
  // a new cEdCond, and fields it does not name keep their defaults; an unset comparison reads as
  // "である".
  void (*set)(cEdCond&);
  const char* line;
};

TEST_F(CondLineTest, EveryKindReadsAsItsSentence) {
  const LineCase cases[] = {
      {"no kind", [](cEdCond&) {}, ""},
      {"stage variable, random, at least",
       [](cEdCond& c) {
         // Scope 1 with number 7 picks a stage variable that SetUp left unnamed, hence 「007 」.
         // Source 1 makes the right side the range 3～9, and comparison 2 adds "以上".
         c.m_cKind = 4, c.m_cOperandType = 1, c.m_cVarScope = 1, c.m_sNumber = 7;
         c.m_cSource = 1, c.m_nRandMin = 3, c.m_nRandMax = 9, c.m_cCompare = 2;
       },
       "ステータス条件 ： 「007 」が 3～9 以上"},
      {"status, constant in per cent",
       [](cEdCond& c) { c.m_cKind = 4, c.m_cIndex = 1, c.m_nValue = 50, c.m_bPercent = 1, c.m_cCompare = 3; },
       "ステータス条件 ： 自分 の HP が 50% 以下"},
      {"character variable against the target's status",
       [](cEdCond& c) {
         c.m_cKind = 4, c.m_sNumber = 2, c.m_cSource = 2, c.m_cRightSubject = 1, c.m_cRightIndex = 3;
       },
       "ステータス条件 ： 自分 の 「2 キャラ変数-2」 が ターゲット の 最大HP である"},
      {"system status against a common variable",
       [](cEdCond& c) {
         // The index is read in the subject's own list: for subject 2 (the system) index 3 is スコア,
         // while the target's index 3 in the row above is 最大HP.
         c.m_cKind = 4, c.m_cSubject = 2, c.m_cIndex = 3, c.m_cSource = 3, c.m_cRightScope = 0;
         c.m_sRightNumber = 3, c.m_cCompare = 5;
       },
       "ステータス条件 ： スコア が 「003 所持金」 より下"},
      {"common variable",
       [](cEdCond& c) { c.m_cKind = 1, c.m_sNumber = 3, c.m_nValue = -5, c.m_cCompare = 1; },
       "コモン変数条件 ： 「003 所持金」 が -5 でない"},
      {"stage variable",
       [](cEdCond& c) { c.m_cKind = 2, c.m_sNumber = 2, c.m_nValue = 1; }, "ステージ変数条件 ： 「002 扉」 が 1 である"},
      {"character variable",
       [](cEdCond& c) { c.m_cKind = 3, c.m_sNumber = 8, c.m_nValue = 4, c.m_cCompare = 4; },
       "キャラ変数条件 ： キャラ変数 「8 キャラ変数-8」が 4 より上"},
      {"size state: value 3 is the third label",
       [](cEdCond& c) { c.m_cKind = 5, c.m_cSubject = 1, c.m_cIndex = 5, c.m_sNumber = 3; },
       "ステータス条件2 ： ターゲット の 巨大化 が ×9 である"},
      {"flying state",
       [](cEdCond& c) { c.m_cKind = 5, c.m_cIndex = 3, c.m_sNumber = 2, c.m_cCompare = 1; },
       "ステータス条件2 ： 自分 の 飛行 が ON (ブロックに当たる) でない"},
      {"system scroll state",
       [](cEdCond& c) { c.m_cKind = 5, c.m_cSubject = 2, c.m_cIndex = 1, c.m_sNumber = 1; },
       "ステータス条件2 ： 縦スクロール が オートスクロール である"},
      {"situation", [](cEdCond& c) { c.m_cKind = 6, c.m_cIndex = 3, c.m_cCompare = 1; },
       "ステータス条件3 ： 自分 が 画面内にいる でないなら"},
      {"distance",
       [](cEdCond& c) { c.m_cKind = 7, c.m_cSubject = 1, c.m_cDistShape = 6, c.m_nValue = 12, c.m_cCompare = 1; },
       "距離条件 ： ターゲット が 円 12 外"},
  };
  for (const LineCase& row : cases) {
    cEdCond c;
    row.set(c);
    EXPECT_EQ(row.line, Line(c)) << row.what;
  }
}

// A bad position empties only its own part, and the words around it stay. With ten names, common
// variable 300 with comparison 9 gives "「300 」 が 0 ": the number shows, the name and comparison do
// not. Only a bad kind empties the whole line. The values -1 and -3 check the lower bound as well
// as the upper one.
TEST_F(CondLineTest, StoredPositionsOutsideTheirTablesGiveEmptyNames) {
  const LineCase cases[] = {
      {"kind past the table", [](cEdCond& c) { c.m_cKind = 9; }, ""},
      {"negative kind", [](cEdCond& c) { c.m_cKind = -1; }, ""},
      {"variable past the names", [](cEdCond& c) { c.m_cKind = 1, c.m_sNumber = 300, c.m_cCompare = 9; },
       "コモン変数条件 ： 「300 」 が 0 "},
      {"status and comparison past their tables",
       [](cEdCond& c) { c.m_cKind = 4, c.m_cIndex = 40, c.m_cSubject = 1, c.m_cCompare = -3; },
       "ステータス条件 ： ターゲット の  が 0 "},
      {"state past the table",
       [](cEdCond& c) { c.m_cKind = 5, c.m_cSubject = 2, c.m_cIndex = 5, c.m_sNumber = 1; },
       "ステータス条件2 ：  が  である"},
      {"subject past the subjects", [](cEdCond& c) { c.m_cKind = 6, c.m_cSubject = 5, c.m_cIndex = 7; },
       "ステータス条件3 ：  が  なら"},
      {"character variable 0", [](cEdCond& c) { c.m_cKind = 3; }, "キャラ変数条件 ： キャラ変数 「」が 0 である"},
  };
  for (const LineCase& row : cases) {
    cEdCond c;
    row.set(c);
    EXPECT_EQ(row.line, Line(c)) << row.what;
  }
}

TEST_F(CondLineTest, SubjectsFollowTheOpenDataWindow) {
  struct Case {
    int kind;
    int flowPanel;
    std::vector<std::string> two;
    std::vector<std::string> three;
  };
  // Only the item window depends on the flow panel flag: 0 names the first subject 主人公, 1 names it
  // 自分. With no window open the list is empty, even when the system is asked for.
  const Case cases[] = {
      {kCondHostBlock, 0, {"主人公", "ターゲット"}, {"主人公", "ターゲット", "システム"}},
      {kCondHostChara, 0, {"自分", "ターゲット"}, {"自分", "ターゲット", "システム"}},
      {kCondHostItem, 0, {"主人公", "ターゲット"}, {"主人公", "ターゲット", "システム"}},
      {kCondHostItem, 1, {"自分", "ターゲット"}, {"自分", "ターゲット", "システム"}},
      {kCondHostNone, 0, {}, {}},
  };
  for (const Case& row : cases) {
    s_Host.nKind = row.kind;
    s_Host.bItemFlowPanel = row.flowPanel;
    // The old entry must vanish, as the list is replaced. The second call gets the list the first
    // one filled, so appending would show as five labels instead of three.
    std::vector<std::string> labels = {"old"};
    BuildSubjectLabels(labels, 0);
    EXPECT_EQ(row.two, labels) << row.kind << "/" << row.flowPanel;
    BuildSubjectLabels(labels, 1);
    EXPECT_EQ(row.three, labels) << row.kind << "/" << row.flowPanel;
  }
  // The line takes its subject from the same list.
  cEdCond c;
  c.m_cKind = 6;
  s_Host.nKind = kCondHostBlock;
  EXPECT_EQ("ステータス条件3 ： 主人公 が 左向き なら", Line(c));
  s_Host.nKind = kCondHostNone;
  EXPECT_EQ("ステータス条件3 ：  が 左向き なら", Line(c));
}

// Without an installed query the stage document's window pointers tell which window is open.
TEST_F(CondLineTest, TheStageDocumentTellsTheWindowWithoutAQuery) {
  // SetUp left s_Host on the character window, so getting kCondHostNone here shows that the
  // removed query is no longer asked.
  SetCondHostQuery(nullptr);
  EXPECT_EQ(kCondHostNone, CurrentCondHost().nKind);
  int stand = 0;
  // The address of an int stands in for a window, which works only while CurrentCondHost tests the
  // pointer without reading through it.
  g_StageDocument.m_pItemDataWindow = reinterpret_cast<cItemDataWindow*>(&stand);
  EXPECT_EQ(kCondHostItem, CurrentCondHost().nKind);
  g_StageDocument.m_pBlockDataWindow = reinterpret_cast<cBlockDataWindow*>(&stand);
  // With both pointers set, the block window wins over the item window.
  EXPECT_EQ(kCondHostBlock, CurrentCondHost().nKind);
  // TearDown does not touch these global pointers, and the int they point to ends with this test.
  g_StageDocument.m_pBlockDataWindow = nullptr;
  g_StageDocument.m_pItemDataWindow = nullptr;
}

}  // namespace
