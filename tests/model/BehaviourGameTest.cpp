// The game's build of the flow and command records: flows keep no names, and flows marked for
// test plays only stay only in a test play started by the editor.
#include <gtest/gtest.h>

#include "BehaviourFixture.h"
#include "model/BuildFlavour.h"
#include "model/Flow.h"

namespace behaviour_test {
namespace {

class GameBehaviourTest : public BehaviourTest {
 protected:
  void TearDown() override {
    g_bLaunchedByEditor = 0;
    BehaviourTest::TearDown();
  }

  // A flow-change command holding flows named "a" (test play only), "b" and "c" (test play only).
  test::Bytes ChangeFlowCommand() {
    test::Bytes b;
    b.U32(8).U8(kTableFlow).U8(kFlowCmdChangeFlow).U16(0).U16(0).U8(0).U16(0).U8(1).U16(0);
    b.Append(OneString("")).Append(Zeros(2)).U32(3);
    for (const char* name : {"a", "b", "c"}) {
      const bool testOnly = name[0] != 'b';
      b.Append(ScalarBody(kFlowLayout, kRecordVersion, [&](int f, int) { return f == kTestPlayOnly ? testOnly : 0; },
                          OneString(name)))
          .Append(Zeros(3));
    }
    return b.Append(Zeros(1));
  }
};

TEST_F(GameBehaviourTest, FlowsLoseTheirNames) {
  cEdFlow flow = ReadBody<cEdFlow>(kRecordVersion, ScalarBody(kFlowLayout, kRecordVersion, Distinct, OneString("memo"))
                                                       .Append(Zeros(3)));
  EXPECT_EQ("", flow.m_strName);
  EXPECT_EQ(6, flow.m_cTrigger);
}

TEST_F(GameBehaviourTest, TestPlayFlowsStayOnlyInATestPlayOfTheEditor) {
  for (int launched : {0, 1}) {
    g_bLaunchedByEditor = launched;
    cEdCommand command = ReadBody<cEdCommand>(kRecordVersion, ChangeFlowCommand());
    EXPECT_EQ(launched ? 3u : 1u, command.m_vFlow.size()) << launched;
    if (!launched && !command.m_vFlow.empty()) {
      EXPECT_EQ(0, command.m_vFlow[0].m_bTestPlayOnly);
    }
  }
}

}  // namespace
}  // namespace behaviour_test
