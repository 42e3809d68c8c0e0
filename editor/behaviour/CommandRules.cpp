/*
 * Links command kinds to panel buttons and dialog templates, and prepares a command's parameters
 * and detail for editing. The slot number is the kind throughout, so FillMoveCommandSlots can
 * derive both ids from one index. The two ratio functions belong together: one computes the value,
 * the other judges it.
 */
#include "editor/behaviour/CommandRules.h"

#include "model/Command.h"
#include "resources/CommandDialogIds.h"

namespace {

// Indexed by kind, so the order of the entries matters; 0 means no dialog.
constexpr uint16_t kMoveTemplates[kMoveKindCount] = {
    0,
    IDD_CMD_WAIT,
    IDD_CMD_LINE_MOVE,
    IDD_CMD_GROUND_TURN_MOVE,
    IDD_CMD_CIRCLE_MOVE,
    IDD_CMD_RUSH_MOVE,
    IDD_CMD_HOMING_MOVE,
    IDD_CMD_AVOID_MOVE,
    IDD_CMD_DISABLE_MOVE,
    IDD_CMD_TURN,
    IDD_CMD_JUMP,
    IDD_CMD_SHOT,
    IDD_CMD_SWORD,
    IDD_CMD_BLOCK_SUMMON,
    IDD_CMD_CHARA_SUMMON,
    IDD_CMD_ITEM_SUMMON,
    IDD_CMD_FLOW_OP,
    IDD_CMD_STAGE_CLEAR,
    IDD_CMD_GAME_WAIT,
    IDD_CMD_MESSAGE,
    IDD_CMD_WARP,
    IDD_CMD_TARGET,
    IDD_CMD_STATUS_OP,
    IDD_CMD_STATUS_OP2,
    IDD_CMD_GET_ITEM,
    IDD_CMD_GRAPHIC,
    IDD_CMD_ANIME_SET,
    IDD_CMD_ANIME,
    IDD_CMD_EFFECT,
    IDD_CMD_CHARA_EFFECT,
    IDD_CMD_SCR_EFFECT,
    IDD_CMD_PICTURE,
    IDD_CMD_SCREEN_COLOR,
    IDD_CMD_BACK,
    IDD_CMD_SOUND,
    IDD_CMD_BGM,
    IDD_CMD_CODE,
};

bool NeedsMove(int kind) { return (kind >= kMoveLine && kind <= kMoveDisable) || kind == kMoveWarp; }
bool NeedsShot(int kind) { return kind >= kMoveShot && kind <= kMoveSummonItem; }

}  // namespace

uint16_t CommandButtonId(int slot) {
  if (slot >= 1 && slot <= 32) return static_cast<uint16_t>(IDC_PANEL_FIRST + slot - 1);
  // The second block restarts at its own base: slot 33 gives IDC_PANEL_SECOND, slot 45 gives
  // IDC_PANEL_SECOND + 12.
  if (slot >= 33 && slot < kCommandSlotCount) return static_cast<uint16_t>(IDC_PANEL_SECOND + slot - 33);
  return 0;
}

uint16_t MoveCommandTemplate(int kind) { return kind > 0 && kind < kMoveKindCount ? kMoveTemplates[kind] : 0; }

void FillMoveCommandSlots(CommandButtonSlot (&slots)[kCommandSlotCount]) {
  for (int i = 0; i < kCommandSlotCount; ++i) {
    slots[i].wCtrlId = CommandButtonId(i);
    slots[i].wTemplateId = MoveCommandTemplate(i);
    // Slots past the last kind keep a control id but stay unbound.
    slots[i].bBound = slots[i].wTemplateId ? 1 : 0;
  }
}

void SizeCommandParams(cEdCommand& command) {
  const int count = CommandParamCount(command.m_cTable == kTableFlow ? kTableFlow : kTableMove, command.m_cKind);
  // A negative count is treated as 0, as the cast to size_t would otherwise request a huge list.
  command.m_vnParam.resize(static_cast<size_t>(count > 0 ? count : 0), 0);
}

int EnsureCommandDetail(cEdCommand& command) {
  const int kind = command.MovementKind();
  if (NeedsMove(kind) && !command.m_pMove) return CreateMove(command.m_pMove);
  if (NeedsShot(kind) && !command.m_pShot) return CreateShot(command.m_pShot);
  return 0;
}

// Distance 3 at speed 60 gives 48 / 60 = 0.8, but 3 / 60 = 0.05 when the unit is 1, which
// IsMoveRatioAllowed refuses.
double MoveDistanceSpeedRatio(int distance, int speed, int unit) {
  if (speed == 0) return 0.0;
  const int dots = unit == 1 ? distance : 16 * distance;
  return static_cast<double>(dots) / static_cast<double>(speed);
}

bool IsMoveRatioAllowed(double ratio) { return ratio <= -0.1 || ratio >= 0.1; }
