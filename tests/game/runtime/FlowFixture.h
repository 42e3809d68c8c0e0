// A character with flows on the small stage, and player 1's input driven frame by frame.
#pragma once

#include <initializer_list>
#include <vector>

#include "StageFixture.h"
#include "model/Command.h"
#include "model/Flow.h"

namespace test {

class FlowFixture : public StageFixture {
 public:
  // A command of movement kind `kind`, `time` tenths of a second long.
  static cEdCommand Command(int kind, int time, bool parallel = false);
  // A command of the items' (flow) table: kind `kind` (FlowCommandKind) with its parameters.
  static cEdCommand ItemCommand(int kind, std::vector<int32_t> params);
  // A flow with trigger `trigger`, group `group` and the given commands.
  static cEdFlow Flow(int trigger, std::initializer_list<cEdCommand> commands, int group = 0);
  // A key step with the keys given pressed ("押", any length) or released ("離").
  static cEdKeyCond Keys(std::initializer_list<int> keys, int state = kKeyPressed);

 protected:
  void SetUp() override;
  void TearDown() override;

  // The character takes `flows` as its record's flows and builds them.
  void Build(std::initializer_list<cEdFlow> flows);
  // One frame of player 1's input: directions (kDir* bits) and buttons (bit j: button j).
  void Input(uint16_t dir, uint16_t buttons);
  // One frame: the frame flags cleared, the input recorded, then `subSteps` logic steps of
  // FireTrigger 0 and the flow pass. Returns how many flows started.
  int Frame(uint16_t dir = 0, uint16_t buttons = 0, int subSteps = 1);
  // One logic step without the frame preparation; returns how many flows started.
  int SubStep();
  // The flows that are running now, one bit per flow.
  int RunningBits() const;

  cWorldChara m_Chara;  // registered with the stage's owner of the objects
};

}  // namespace test
