// Command dialogs without the command's time or parallel box: the flow operation (225
// "フローの操作"), the stage clear (245 "ステージクリア"), the game wait (244 "ゲームウエイト"),
// the warp (264 "ワープ", in the command's movement detail) and the target (265
// "ターゲットの設定"). The others keep their values in the command's parameters.
#pragma once

#include "editor/behaviour/CommandDialog.h"

// Operation, target and ID; the ID only for "IDで指定". New: time 0, parallel 1.
class cCmdFlowOpDialog : public cCommandDialog {
 public:
  cCmdFlowOpDialog(WORD templateId, cWindow* owner, const CommandEditContext& context, cModelessManager* manager,
                   cControl* anchor, int place);
  void UpdateEnables() override;
};

// The transition, the stage number (only for "番号で指定", new 1) and the world map warp with
// its coordinates (while its box is checked). New: time 0, parallel 0.
class cCmdStageClearDialog : public cCommandDialog {
 public:
  cCmdStageClearDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                       cModelessManager* manager, cControl* anchor, int place);
  void UpdateEnables() override;
  // After OK: the warp box's state goes into parameter 2.
  void OnCommand(WPARAM wParam, LPARAM lParam) override;

  char m_cWarp = 0;  // the warp box's field while the dialog runs
};

// The waiting time in parameter 0 (new 20), not the command's own time. New: time 0, parallel 0.
class cCmdGameWaitDialog : public cCommandDialog {
 public:
  cCmdGameWaitDialog(WORD templateId, cWindow* owner, const CommandEditContext& context, cModelessManager* manager,
                     cControl* anchor, int place);
};

// A direction and distance (from itself or from the target) or a target coordinate, in the
// command's movement detail. New: time 0, parallel 1, distance 2, mirror X off.
class cCmdWarpDialog : public cCommandDialog {
 public:
  cCmdWarpDialog(WORD templateId, cWindow* owner, const CommandEditContext& context, cModelessManager* manager,
                 cControl* anchor, int place);
  void UpdateEnables() override;
};

// Whom later commands call the target, with the filters of the search. New: time 0, parallel 1,
// "自分は対象外" and "無敵（ショットがすり抜ける）キャラは対象外" on.
class cCmdTargetDialog : public cCommandDialog {
 public:
  cCmdTargetDialog(WORD templateId, cWindow* owner, const CommandEditContext& context, cModelessManager* manager,
                   cControl* anchor, int place);
  void UpdateEnables() override;
  // After OK: the check boxes' states go into their parameters.
  void OnCommand(WPARAM wParam, LPARAM lParam) override;

  char m_acFlags[10] = {};  // the check boxes' fields by parameter while the dialog runs
};
