// The status condition dialogs: 269 "ステータス条件" compares a status or a variable with a
// constant, a random range, another status or a variable; 274 "ステータス条件2" tests a state.
#pragma once

#include "editor/behaviour/CondDialog.h"

class cStatusCondDialog : public cCondDialog {
 public:
  cStatusCondDialog(WORD templateId, cWindow* parent, const cCondParams& params, cModelessManager* manager,
                    const cControl* placeOn, const cWindow* placeOver);
  ~cStatusCondDialog() override;

  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  // OK and Cancel; the two "_" buttons rename; a change of either status runs only its status
  // step; any other change UpdateEnables.
  void OnCommand(WPARAM wParam, LPARAM lParam) override;
  void UpdateEnables() override;

  // The index combo beside the left (right) status: character variables for the
  // character-variable status, the variable names of the chosen table for a variable.
  void LeftIndexStep();
  void RightIndexStep();
  // After a change of the left status: the index step, the value edits' range and the
  // percent box from the status; once initialised, a status other than the one chosen last
  // re-validates the three value edits.
  void LeftStatusStep();
  // After a change of the right status: its index step.
  void RightStatusStep();

  // The left status chosen last, kept across openings (-1: none yet).
  static int s_nLastLeftStatus;

  std::vector<std::string> m_vSubjects;
  std::vector<std::string> m_vLeftNames;   // variable labels of the left index
  std::vector<std::string> m_vRightNames;  // ... of the right index

 private:
  void IndexStep(int source, int statusSource, int varSource, int subjectId, int itemId, int tableId, int indexId,
                 int renameId, std::vector<std::string>& names);
  void ShowStatusNames(int subjectId, int itemId);
  void Rename(int indexId, int tableId, std::vector<std::string>& names);
};

class cStatusCond2Dialog : public cCondDialog {
 public:
  cStatusCond2Dialog(WORD templateId, cWindow* parent, const cCondParams& params, cModelessManager* manager,
                     const cControl* placeOn, const cWindow* placeOver);
  ~cStatusCond2Dialog() override;

  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  // A change of the state runs the value step; another change UpdateEnables.
  void OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The state names of the subject's table (character states 1-6 from 1, the system's two
  // scroll states from 0), then the value step.
  void UpdateEnables() override;
  // The value combo from the chosen state: its labels, its first value the state's minimum.
  void ValueStep();

  std::vector<std::string> m_vSubjects;
};

// The names of the character statuses and of the system statuses, as combo labels.
const std::vector<std::string>& CharaStatusNames();
const std::vector<std::string>& SystemStatusNames();
// The names of every character state and of the system's scroll states.
const std::vector<std::string>& CharaStateNames();
const std::vector<std::string>& SystemStateNames();
// The character-variable labels "1 キャラ変数-1" … as a label vector.
const std::vector<std::string>& CharaVarNames();
