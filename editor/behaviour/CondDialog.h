// The condition dialogs: each edits one condition of a condition list in place; only OK copies
// the controls into it. The base holds the controls of every kind, OK, Cancel and the enabling
// hook; the variable, status 3 and distance dialogs are plain bindings over it. The status
// dialogs, with their enabling rules, are in StatusCondDialog.h.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "editor/framework/BehaviourListOps.h"
#include "editor/framework/ComboCtrl.h"
#include "editor/framework/EditValCtrl.h"
#include "editor/framework/ModalSteps.h"
#include "foundation/CheckCtrl.h"
#include "foundation/CtrlGroup.h"
#include "foundation/Dialog.h"
#include "foundation/PlainCtrls.h"
#include "model/Condition.h"

// What the condition list hands the chooser, and the chooser every condition dialog.
using cCondParams = ItemDialogParam<cEdCond>;

// The full range of a compared constant.
constexpr int32_t kCondValueMin = -999999;
constexpr int32_t kCondValueMax = 999999;

class cCondDialog : public cDialog {
 public:
  // Modal over `parent`: with its top-left corner on `placeOn` when given, else centred over
  // `placeOver` (or placed by the system without either).
  cCondDialog(WORD templateId, cWindow* parent, const cCondParams& params, cModelessManager* manager,
              const cControl* placeOn, const cWindow* placeOver);

  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  // OK (1000) stores every control and ends with 1; Cancel (1001, Escape) ends with 0; a change
  // of a control once initialised runs UpdateEnables.
  void OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  // The enabling rules of the dialog (none in the base).
  virtual void UpdateEnables() {}

  cEdCond& Cond() { return *m_Params.lpElement; }
  int IsNew() const { return m_Params.bNewElement; }

  cCondParams m_Params;
  std::vector<cCtrlGroup<cComboCtrl<char>>> m_Combos;
  std::vector<cCtrlGroup<cComboCtrl<int16_t>>> m_IndexCombos;
  std::vector<cCtrlGroup<cEditValCtrl<int32_t>>> m_Values;
  std::vector<cCtrlGroup<cCheckCtrl<uint8_t>>> m_Checks;
  std::vector<cCtrlGroup<cButtonCtrl>> m_Buttons;

 protected:
  // Descriptions of the bound controls, made in the derived constructors.
  void AddCombo(int id, char* field, const char* const* labels, int offset = 0);
  void AddCombo(int id, char* field, const std::vector<std::string>* labels, int offset = 0);
  void AddIndexCombo(int id, int16_t* field, const char* const* labels, int offset);
  void AddIndexCombo(int id, int16_t* field, const std::vector<std::string>* labels, int offset);
  void AddValue(int id, int32_t* field, int32_t minimum, int32_t maximum, int spinId);
  void AddCheck(int id, uint8_t* field);
  void AddButton(int id);
  // Attaches every holder and shows the condition.
  void AttachAll();
  // The end of a derived initialisation: UpdateEnables, then initialised.
  void FinishInit();
  int HandleOkCancel(WPARAM wParam) { return EndOnOkCancel(*this, wParam); }

  cComboCtrl<char>& Combo(int id) { return *FindCtrl(m_Combos, id); }
  cComboCtrl<int16_t>& IndexCombo(int id) { return *FindCtrl(m_IndexCombos, id); }
  cEditValCtrl<int32_t>& Value(int id) { return *FindCtrl(m_Values, id); }
  cCheckCtrl<uint8_t>& Check(int id) { return *FindCtrl(m_Checks, id); }
  cButtonCtrl& Button(int id) { return *FindCtrl(m_Buttons, id); }

  int m_nBusy = 0;  // set while the dialog rewrites its own controls
};

// Refills a combo from a table or a vector with a new value offset; the shown value stays
// selected while the new list has it, else the first label is.
void RelabelCombo(cComboCtrl<char>& combo, const std::vector<std::string>* labels, int offset);
void RelabelCombo(cComboCtrl<int16_t>& combo, const std::vector<std::string>* labels, int offset);
void RelabelCombo(cComboCtrl<int16_t>& combo, const char* const* labels, int offset);

// Variable conditions: 196 the common variables (a rename is saved at once), 197 the stage's
// (renamed in memory), 218 the character variables (no rename).
class cVarCondDialog : public cCondDialog {
 public:
  cVarCondDialog(WORD templateId, cWindow* parent, const cCondParams& params, cModelessManager* manager,
                 const cControl* placeOn, const cWindow* placeOver);
  ~cVarCondDialog() override;
  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  void OnCommand(WPARAM wParam, LPARAM lParam) override;

  int m_nTable;  // VarTable of 196 and 197; -1 for the character variables
  WORD m_wIndexId;
  std::vector<std::string> m_vNames;
};

// 196 "コモン変数条件", 197 "ステージ変数条件", 218 "キャラ変数条件": one class each, so that each
// keeps its own live instance.
class cComVarCondDialog : public cVarCondDialog {
 public:
  cComVarCondDialog(WORD templateId, cWindow* parent, const cCondParams& params, cModelessManager* manager,
                    const cControl* placeOn, const cWindow* placeOver);
  ~cComVarCondDialog() override;
};
class cStgVarCondDialog : public cVarCondDialog {
 public:
  cStgVarCondDialog(WORD templateId, cWindow* parent, const cCondParams& params, cModelessManager* manager,
                    const cControl* placeOn, const cWindow* placeOver);
  ~cStgVarCondDialog() override;
};
class cCharaVarCondDialog : public cVarCondDialog {
 public:
  cCharaVarCondDialog(WORD templateId, cWindow* parent, const cCondParams& params, cModelessManager* manager,
                      const cControl* placeOn, const cWindow* placeOver);
  ~cCharaVarCondDialog() override;
};

// 275 "ステータス条件3": whose situation holds or not.
class cStatusCond3Dialog : public cCondDialog {
 public:
  cStatusCond3Dialog(WORD templateId, cWindow* parent, const cCondParams& params, cModelessManager* manager,
                     const cControl* placeOn, const cWindow* placeOver);
  ~cStatusCond3Dialog() override;
  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

  std::vector<std::string> m_vSubjects;
};

// 219 "距離条件": the distance to the hero or the target, 0 to 40 half blocks (new: 10).
class cDistCondDialog : public cCondDialog {
 public:
  cDistCondDialog(WORD templateId, cWindow* parent, const cCondParams& params, cModelessManager* manager,
                  const cControl* placeOn, const cWindow* placeOver);
  ~cDistCondDialog() override;
  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
};
