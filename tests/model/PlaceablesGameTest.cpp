// The game's build of the character record: flows meant for test plays stay only in a test play
// started by the editor, and a flow that holds nothing goes whatever its name.
#include <gtest/gtest.h>

#include "PlaceablesFixture.h"
#include "model/BuildFlavour.h"

namespace placeables_test {
namespace {

class GameCharaTest : public PlaceablesTest {
 protected:
  void TearDown() override {
    g_bLaunchedByEditor = 0;
    PlaceablesTest::TearDown();
  }
};

TEST_F(GameCharaTest, TestPlayFlowsStayOnlyInATestPlayOfTheEditor) {
  // Three flows with one condition each; the first and the last are for test plays only.
  test::Bytes body = DefaultRecordPart(kCharaLayout).Append(Tail(Flags(37), 1, true)).U32(3);
  for (int i = 0; i < 3; ++i) {
    body.Append(ScalarBody(kFlowLayout, kRecordVersion, [i](int f, int) { return f == kTestPlayOnly ? i != 1 : f == kId ? i + 1 : 0; },
                           OneString("")))
        .U32(1)
        .Append(DefaultBody(kCondLayout))
        .Append(Zeros(2));
  }
  for (int launched : {0, 1}) {
    g_bLaunchedByEditor = launched;
    cEdChara chara = ReadBody<cEdChara>(kRecordVersion, body);
    ASSERT_EQ(launched ? 3u : 1u, chara.m_vFlow.size()) << launched;
    if (!launched) {
      EXPECT_EQ(2, chara.m_vFlow[0].m_cId);
    }
  }
}

TEST_F(GameCharaTest, FlowsThatHoldNothingGoWhateverTheirName) {
  cEdChara chara;
  chara.m_vFlow.resize(3);
  chara.m_vFlow[0].m_strName = "メモだけ";
  chara.m_vFlow[1].m_vCommand.resize(1);
  chara.Validate();
  ASSERT_EQ(1u, chara.m_vFlow.size());
  EXPECT_EQ(1u, chara.m_vFlow[0].m_vCommand.size());
}

}  // namespace
}  // namespace placeables_test
