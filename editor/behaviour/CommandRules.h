// The rules of command editing that need no window: the panel's button slots and the command
// dialog of each kind, the sizing of a command's parameters and details when its dialog opens,
// and the distance ÷ speed check of the movement dialogs.
#pragma once

#include <cstdint>

class cEdCommand;

// One button of a command panel: slot i belongs to command kind i.
struct CommandButtonSlot {
  uint16_t wCtrlId = 0;      // 0 for slot 0
  uint16_t wTemplateId = 0;  // the dialog opened by the button; 0 = none
  int bBound = 0;
};
constexpr int kCommandSlotCount = 46;

// The control id of slot i: 1267-1298 for slots 1-32, 1300-1312 for slots 33-45, 0 otherwise.
uint16_t CommandButtonId(int slot);
// The slots of the movement vocabulary's panel: kinds 1-36 bound to their dialogs.
void FillMoveCommandSlots(CommandButtonSlot (&slots)[kCommandSlotCount]);
// The dialog template of a movement kind; 0 for no kind or a code outside the table.
uint16_t MoveCommandTemplate(int kind);

// Sizes the parameter list to the count of the command's kind in its table: added parameters
// are 0, surplus ones dropped.
void SizeCommandParams(cEdCommand& command);
// Gives a command of a kind that needs a movement detail (2-8, 20) or a shot detail (11-15) the
// kind's default detail when it has none; a held detail stays. 1 when one was created.
int EnsureCommandDetail(cEdCommand& command);

// Distance in dots ÷ speed: the distance counts 16 dots a unit unless the unit is 1 (dots);
// 0 when the speed is 0.
double MoveDistanceSpeedRatio(int distance, int speed, int unit);
// The ratio a movement may have with "速度と距離を指定": at most -0.10 or at least 0.10.
bool IsMoveRatioAllowed(double ratio);
