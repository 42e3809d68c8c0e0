// The status-operation command dialogs: 215 "ステータスの操作" changes a status or a variable
// by a constant, a random range, another status or a variable; 266 "ステータスの操作2" sets a
// state to one of its values. Both keep their choices in the command's parameters; new: time 0,
// parallel 1.
#pragma once

#include <string>
#include <vector>

#include "editor/behaviour/CommandDialog.h"

class cCmdStatusOpDialog : public cCommandDialog {
 public:
  cCmdStatusOpDialog(WORD templateId, cWindow* owner, const CommandEditContext& context, cModelessManager* manager,
                     cControl* anchor, int place);

  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  // A change of either status runs only its status step; the "_" buttons rename; any other
  // change UpdateEnables.
  void OnCommand(WPARAM wParam, LPARAM lParam) override;
  void UpdateEnables() override;

  // After a change of the left (1401) or right (1176) status. The left one gives the value edits
  // the status's range and decides "％で指定" against the percent mode and the bar box; once
  // initialised, a left status other than the one applied last re-validates the value edits.
  void OnStatusChange(int id);
  // The index combo beside the left (right) status: character variables for the character-
  // variable status, the variable names of the chosen table for a variable, else disabled.
  void RelabelLeftIndex();
  void RelabelRightIndex();

  // The left status applied last, kept across openings (-1: none yet).
  static int s_nLastLeftStatus;

  std::vector<std::string> m_vLeftNames;   // variable labels of the left index
  std::vector<std::string> m_vRightNames;  // ... of the right index

 private:
  void RelabelIndex(int kindValue, int statusKind, int varKind, int ownerId, int statusId, int tableId, int indexId,
                    int renameId, std::vector<std::string>& names);
  void ShowStatusNames(int ownerId, int statusId);
  void Rename(int indexId, int tableId, int varKindId, int varKind, std::vector<std::string>& names);
};

class cCmdStatusOp2Dialog : public cCommandDialog {
 public:
  cCmdStatusOp2Dialog(WORD templateId, cWindow* owner, const CommandEditContext& context, cModelessManager* manager,
                      cControl* anchor, int place);

  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  // A change of the state runs RelabelValue; another change UpdateEnables.
  void OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The state names of the owner's table, then RelabelValue.
  void UpdateEnables() override;
  // The value combo from the chosen state: its labels, its first value the state's minimum (a
  // lower stored value is raised to it at once).
  void RelabelValue();
};
