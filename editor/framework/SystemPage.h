// A settings page bound to fields of a record: the pages of the system settings, the project
// options and the stage settings bind their controls through it when they are constructed, fill
// them when the window opens and keep their enable rule at initialisation, on activation and
// after every change of a bound control.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "editor/framework/ComboCtrl.h"
#include "editor/framework/EditValCtrl.h"
#include "foundation/CheckCtrl.h"
#include "foundation/CtrlGroup.h"
#include "foundation/Dialog.h"
#include "foundation/EditStrCtrl.h"
#include "foundation/PlainCtrls.h"

class cModelessManager;

// What the pages share: the holder vectors of every control kind, the initialisation, the
// command frame and the sheet notifications.
class cSystemPage : public cDialog {
 public:
  cSystemPage(WORD templateId, cWindow* parent, cModelessManager* manager);

  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  void OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override {}

  // Enables and clears the controls that depend on others.
  virtual void ApplyEnableRule() {}

  // The control attached with the item id, or null (before the window opened, or unbound).
  cControl* FindBound(int id);
  int IsChecked(int id);
  void EnableBound(int id, int enable);

  std::vector<cCtrlGroup<cCheckCtrl<int32_t>>> m_Checks;
  std::vector<cCtrlGroup<cCheckCtrl<uint8_t>>> m_ByteChecks;
  std::vector<cCtrlGroup<cEditValCtrl<int32_t>>> m_Values;
  std::vector<cCtrlGroup<cEditValCtrl<uint8_t>>> m_ByteValues;
  std::vector<cCtrlGroup<cEditStrCtrl>> m_Texts;
  std::vector<cCtrlGroup<cComboCtrl<int32_t>>> m_Combos;
  std::vector<cCtrlGroup<cButtonCtrl>> m_Buttons;

 protected:
  void BindCheck(int id, int32_t* field);
  void BindCheck(int id, uint8_t* field);
  void BindValue(int id, int32_t* field, int minimum, int maximum, int spinId);
  void BindValue(int id, uint8_t* field, int minimum, int maximum, int spinId);
  // `limit` characters (double-byte characters counted once with `charMode`) or bytes.
  void BindText(int id, std::string* field, int limit, int charMode);
  void BindCombo(int id, int32_t* field, const char* const* labels);
  void BindCombo(int id, int32_t* field, const std::vector<std::string>* labels);
  void BindButton(int id);

  // Attaches further controls of the page (its picture) at initialisation.
  virtual void AttachOwn() {}
  // A button click of the page's own (page 3).
  virtual void OnButton(WORD id) {}
  // After the shared handling of every message: the sheet notifications of pages 1 and 2 and
  // page 1's preview.
  virtual void AfterMessage(UINT message, WPARAM wParam, LPARAM lParam) {}
};
