/*
 * Assembles behaviour records by value for the sample. Commands start in Command, which sizes the
 * parameter list for their table and kind; some builders then attach a movement detail, a shot
 * detail or a code line, and MakeFlow gathers finished commands into a flow. Conditions and key
 * conditions begin as default-constructed records, so a field not set here keeps its default.
 */
#include "sample/BehaviourBuilders.h"

namespace sample {

namespace {

cEdCommand Command(int table, int kind, std::initializer_list<int32_t> params, int16_t time) {
  cEdCommand c;
  c.m_cTable = static_cast<char>(table);
  c.m_cKind = static_cast<char>(kind);
  // CommandParamCount fixes the length: surplus values are dropped and those not given stay 0.
  // With a count of 4, {7, 9} becomes 7, 9, 0, 0.
  c.m_vnParam.assign(static_cast<size_t>(CommandParamCount(table, kind)), 0);
  size_t i = 0;
  for (int32_t p : params)
    if (i < c.m_vnParam.size()) c.m_vnParam[i++] = p;
  c.m_sTime = time;
  return c;
}

}  // namespace

cEdCommand MoveCommand(int kind, std::initializer_list<int32_t> params, int16_t time) {
  return Command(kTableMove, kind, params, time);
}

cEdCommand ItemCommand(int kind, std::initializer_list<int32_t> params) { return Command(kTableFlow, kind, params, 0); }

cEdCommand LineMove(int direction, int speed, int16_t time) {
  cEdCommand c = MoveCommand(kMoveLine, {}, time);
  CreateMove(c.m_pMove);
  c.m_pMove->m_cDirection = static_cast<char>(direction);
  c.m_pMove->m_sSpeed = static_cast<int16_t>(speed);
  return c;
}

cEdCommand ShotCommand(int kind, int graphic, int speed, int power) {
  cEdCommand c = MoveCommand(kind);
  // The detail is created first because the fields below are written through its pointer.
  CreateShot(c.m_pShot);
  cEdShot& s = *c.m_pShot;
  s.m_cCount = 1;
  s.m_sGraphic = static_cast<int16_t>(graphic);
  s.m_sSpeed = static_cast<int16_t>(speed);
  s.m_nPower = power;
  s.m_cSize = 1;
  s.m_bFactionAsUser = 1;
  return c;
}

cEdCommand CodeCommand(int table, const std::string& code) {
  cEdCommand c = Command(table, table == kTableMove ? int{kMoveCode} : int{kFlowCmdCode}, {}, 0);
  c.m_strText = code;
  return c;
}

// The amount is the eighth value, so it is kept only if CommandParamCount gives at least 8 for
// this kind.
cEdCommand AddStatus(int table, int subject, int field, int amount) {
  // Left: status of `subject`, `field`; operator "＋"; source constant `amount`.
  return Command(table, table == kTableMove ? int{kMoveStatus} : int{kFlowCmdStatus}, {0, 0, 0, subject, field, 1, 0, amount}, 0);
}

cEdCond VarEquals(int kind, int number, int value) {
  cEdCond c;
  c.m_cKind = static_cast<char>(kind);
  c.m_sNumber = static_cast<int16_t>(number);
  c.m_nValue = value;
  c.m_cCompare = 0;  // "である"
  return c;
}

cEdCond Situation(int index) {
  cEdCond c;
  c.m_cKind = kCondSituation;
  c.m_cIndex = static_cast<char>(index);
  c.m_cCompare = 0;  // "なら"
  return c;
}

cEdCond HeroWithin(int distance) {
  cEdCond c;
  c.m_cKind = kCondDistance;
  c.m_nValue = distance;
  c.m_cDistShape = 6;  // "円"
  c.m_cCompare = 0;    // "以内"
  return c;
}

cEdKeyCond KeysPressed(std::initializer_list<int> keys, bool any) {
  cEdKeyCond k;
  // Keys index m_vbKeys directly, so each must be a position within it.
  for (int key : keys) k.m_vbKeys[static_cast<size_t>(key)] = kKeyPressed;
  k.m_sPressMin = 0;
  k.m_bEndless = 1;
  k.m_cJudge = any ? 1 : 0;
  return k;
}

cEdFlow MakeFlow(const std::string& memo, int trigger, std::initializer_list<cEdCommand> commands) {
  cEdFlow f;
  f.m_strName = memo;
  f.m_cTrigger = static_cast<char>(trigger);
  // Elements of an initializer list are const, so the commands are copied, not moved.
  f.m_vCommand.assign(commands.begin(), commands.end());
  return f;
}

}  // namespace sample
