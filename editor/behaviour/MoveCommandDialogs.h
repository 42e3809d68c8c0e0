// The wait dialog and the movement command dialogs (line, ground turn-back, circle, charge,
// homing, off-screen dodge and movement off). The movement dialogs bind the command's movement
// detail; those with the time, speed and distance group share its enabling and the distance ÷
// speed check of OK.
#pragma once

#include "editor/behaviour/CommandDialog.h"

class cEdMove;

class cCmdWaitDialog : public cCommandDialog {
 public:
  cCmdWaitDialog(WORD templateId, cWindow* owner, const CommandEditContext& context, cModelessManager* manager,
                 cControl* anchor, int place);
};

// The movement family's shared groups and rules.
class cMoveCommandDialog : public cCommandDialog {
 public:
  cMoveCommandDialog(WORD templateId, cWindow* owner, const CommandEditContext& context, cModelessManager* manager,
                     cControl* anchor, int place);
  cEdMove& Move() const;
  // The distance ÷ speed of the current texts and unit (the clone factors ignored).
  double CurrentRatio();
  // With "速度と距離を指定" the ratio must be at most -0.10 or at least 0.10.
  int CheckOk() override;

 protected:
  // A new command: a fresh default detail, the time 1 and the maximum speed 200.
  void SetNewMoveDefaults();
  // The time, speed and distance group, the inertia group, the no-move-anime box, the anime.
  void BindSpeedGroups();
  // Steps 2-4 of the line move's enabling: the time setting, the inertia, the anime.
  void UpdateSpeedGroups();
  void ShowRatio();
  // The target offset rows of the charge and homing moves (the line move's ranges, no "目標X/Y"
  // boxes) with the flips, the locks and the keep-facing box.
  void BindOffsetRows();
};

class cCmdLineMoveDialog : public cMoveCommandDialog {
 public:
  cCmdLineMoveDialog(WORD templateId, cWindow* owner, const CommandEditContext& context, cModelessManager* manager,
                     cControl* anchor, int place);
  void UpdateEnables() override;
};

class cCmdGroundTurnMoveDialog : public cMoveCommandDialog {
 public:
  cCmdGroundTurnMoveDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                           cModelessManager* manager, cControl* anchor, int place);
  void UpdateEnables() override { UpdateSpeedGroups(); }
};

class cCmdCircleMoveDialog : public cMoveCommandDialog {
 public:
  cCmdCircleMoveDialog(WORD templateId, cWindow* owner, const CommandEditContext& context, cModelessManager* manager,
                       cControl* anchor, int place);
  void UpdateEnables() override;
  int CheckOk() override { return 1; }
};

class cCmdRushMoveDialog : public cMoveCommandDialog {
 public:
  cCmdRushMoveDialog(WORD templateId, cWindow* owner, const CommandEditContext& context, cModelessManager* manager,
                     cControl* anchor, int place);
  void UpdateEnables() override { UpdateSpeedGroups(); }
};

class cCmdHomingMoveDialog : public cMoveCommandDialog {
 public:
  cCmdHomingMoveDialog(WORD templateId, cWindow* owner, const CommandEditContext& context, cModelessManager* manager,
                       cControl* anchor, int place);
  void UpdateEnables() override { UpdateSpeedGroups(); }
};

// Kinds 7 (template 262) and 8 (template 273, the time only).
class cCmdAvoidMoveDialog : public cMoveCommandDialog {
 public:
  cCmdAvoidMoveDialog(WORD templateId, cWindow* owner, const CommandEditContext& context, cModelessManager* manager,
                      cControl* anchor, int place);
  void UpdateEnables() override { UpdateSpeedGroups(); }
};
