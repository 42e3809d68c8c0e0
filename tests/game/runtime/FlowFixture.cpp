/*
 * Drives one character's flows through the runtime without the game's own loop. SetUp registers
 * the character and gives it a record, Build turns a test's flows into running ones, and Frame or
 * SubStep then advances them and counts the starts. Input state and the two compatibility switches
 * are globals, so they are reset both before and after each test.
 */
#include "FlowFixture.h"

#include <utility>

#include "game/runtime/behaviour/FireTrigger.h"
#include "game/runtime/play/InputState.h"
#include "model/SystemData.h"

namespace test {

void FlowFixture::SetUp() {
  StageFixture::SetUp();
  StageObjects().AddHero();
  g_InputStates.assign(1, cInputState());
  g_SystemData.m_bCompatFlowCheck = 0;
  g_SystemData.m_bCompatKeyCond = 0;
  cEdChara record;
  record.m_sGraphic = 1;
  record.m_nHP = 10;
  // The fixture keeps its character; the stage's owner of the objects knows it, so that other
  // characters and shots can refer to it.
  StageObjects().Register(m_Chara);
  m_Chara.Init(&record, 400, 400, 0);
  m_Chara.m_nOperation = 1;
}

void FlowFixture::TearDown() {
  g_InputStates.assign(1, cInputState());
  g_SystemData.m_bCompatFlowCheck = 0;
  g_SystemData.m_bCompatKeyCond = 0;
  StageFixture::TearDown();
}

cEdCommand FlowFixture::Command(int kind, int time, bool parallel) {
  cEdCommand command;
  command.m_cTable = kTableMove;
  command.m_cKind = static_cast<char>(kind);
  command.m_sTime = static_cast<int16_t>(time);
  command.m_cParallel = parallel ? 1 : 0;
  return command;
}

cEdCommand FlowFixture::ItemCommand(int kind, std::vector<int32_t> params) {
  cEdCommand command;
  command.m_cTable = kTableFlow;
  command.m_cKind = static_cast<char>(kind);
  command.m_vnParam = std::move(params);
  return command;
}

cEdFlow FlowFixture::Flow(int trigger, std::initializer_list<cEdCommand> commands, int group) {
  cEdFlow flow;
  flow.m_cTrigger = static_cast<char>(trigger);
  flow.m_cGroup = static_cast<char>(group);
  flow.m_vCommand.assign(commands.begin(), commands.end());
  return flow;
}

cEdKeyCond FlowFixture::Keys(std::initializer_list<int> keys, int state) {
  cEdKeyCond kc;
  kc.m_bEndless = 1;
  kc.m_sPressMin = 1;
  kc.m_sPressMax = 999;
  for (int k : keys) kc.m_vbKeys[static_cast<size_t>(k)] = static_cast<uint8_t>(state);
  return kc;
}

// The flows are copied into the record first and built from that copy, because the elements of the
// initializer list do not outlive the call's full expression.
void FlowFixture::Build(std::initializer_list<cEdFlow> flows) {
  m_Chara.m_Record.m_vFlow.assign(flows.begin(), flows.end());
  m_Chara.BuildFlows(m_Chara.m_Record.m_vFlow, 0, 0, 0);
}

void FlowFixture::Input(uint16_t dir, uint16_t buttons) {
  cInputState& input = g_InputStates[0];
  input.m_wDir = dir;
  input.m_wButtons = buttons;
  input.UpdateKeyRuns();
}

// The input is recorded once per frame, so every sub-step sees the same keys and the key runs
// advance by one frame however many sub-steps follow.
int FlowFixture::Frame(uint16_t dir, uint16_t buttons, int subSteps) {
  m_Chara.ClearFlowFrameFlags();
  Input(dir, buttons);
  int started = 0;
  for (int s = 0; s < subSteps; ++s) started += SubStep();
  return started;
}

int FlowFixture::SubStep() {
  const int before = RunningBits();
  FireTrigger(m_Chara, kTriggerAlways);
  // Only bits that were clear before the trigger count, so a flow that was already running is not
  // a start.
  const int started = RunningBits() & ~before;
  // The flows advance after the starts are noted, so one that starts and ends within this step is
  // still counted.
  m_Chara.UpdateFlows(0);
  int count = 0;
  // Each pass clears the lowest set bit: 101 becomes 100, then 0, which counts two flows.
  for (int bits = started; bits; bits &= bits - 1) ++count;
  return count;
}

int FlowFixture::RunningBits() const {
  int bits = 0;
  // One bit of an int per flow, so a test must keep to fewer than 32 flows.
  for (size_t i = 0; i < m_Chara.m_RunningFlows.size(); ++i)
    if (m_Chara.m_RunningFlows[i].m_bRunning) bits |= 1 << i;
  return bits;
}

}  // namespace test
