// A character with a target (both computer-operated, HP 100 of 100, SP 50 of 50), the hero
// present (player-operated, the same values), the common and stage variables all 0, three lives,
// no score, 100 seconds left, and the play's generator seeded.
#pragma once

#include "FlowFixture.h"

namespace test {

class StatusFixture : public FlowFixture {
 public:
  // Back to the start state (the fixture's own characters re-initialised).
  void ResetState();
  int& C(int i);
  int& S(int i);
  cChara& Me() { return m_Chara; }
  cChara& Target() { return m_Target; }
  cStageScene& Scene() { return *m_pScene; }

 protected:
  void SetUp() override;
  void TearDown() override;

  cWorldChara m_Target;  // registered with the stage's owner of the objects

 private:
  int m_nSavedScrollModeX = 0;
  int m_nSavedScrollModeY = 0;
  int m_nSavedSpeedX = 0;
  int m_nSavedSpeedY = 0;
};

}  // namespace test
