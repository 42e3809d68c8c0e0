// The base of the command dialogs: a modal dialog that edits one command of a command list in
// place. The constructor sizes the command's parameters to its kind (and gives a kind that needs
// a detail its default one when it lacks it); derived dialogs bind their controls directly to
// the command, its detail and its parameters. OK stores every control that has a window and
// ends with 1, Cancel and the close box end with 0; after each change of a bound control an
// initialised dialog runs UpdateEnables.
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
#include "foundation/PlainCtrls.h"

class cEdCommand;
class cEdFlow;
class cCharaPage4;
class cModelessManager;

// What the behaviour page hands to the panel and the panel to the command dialog (by value).
struct CommandEditContext {
  cEdCommand* lpCommand = nullptr;  // the command under edit, owned by its list
  int bNewCommand = 0;              // 1: the page has just inserted it for this edit
};

// The flows a flow-change command opens the behaviour page on. Set only while that page runs
// in its dialog use; the command dialogs opened from its panel are placed over its list.
struct FlowSettingsContext {
  std::vector<cEdFlow>* lpFlows = nullptr;  // null: no flow settings open
  cCharaPage4* lpPage = nullptr;            // the running page
  int nOperation = 0;
  int nId = 0;
};
extern FlowSettingsContext g_FlowSettings;

// How the command dialogs find the command list they open over. The behaviour page fills it
// in; an empty entry gives no anchor (the dialog opens at its remembered place).
struct cCommandAnchorLookup {
  cControl* (*pageCommandList)(cCharaPage4* page) = nullptr;  // a behaviour page's command list
  cControl* (*charaWindowCommandList)() = nullptr;            // the current character window's
};
extern cCommandAnchorLookup g_CommandAnchorLookup;

// The command list of the dialog-use behaviour page while flow settings are open under the
// current item data window; otherwise that of the current character data window; else none.
cControl* ChooseCommandAnchor();

class cCommandDialog : public cDialog {
 public:
  // Modal over the panel (`owner`), placed over the anchor with `place`.
  cCommandDialog(WORD templateId, cWindow* owner, const CommandEditContext& context, cModelessManager* manager,
                 cControl* anchor, int place);
  ~cCommandDialog() override;

  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  void OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  // Enables, disables, shows or hides controls from the current control values.
  virtual void UpdateEnables() {}
  // Attaches controls the dialog keeps outside the base's holder vectors (pictures, track bars),
  // before the data is shown.
  virtual void AttachOwnCtrls() {}
  // Called as the dialog ends by OK (1), Cancel or its close box (0).
  virtual void OnClosing(int result) {}
  // OK's check before anything is stored: 0 keeps the dialog open (the check has told why).
  virtual int CheckOk() { return 1; }
  // A command of the dialog after the base's handling (buttons of its own).
  virtual void OnOwnCommand(WORD id, int code) {}

  cEdCommand& Command() const { return *m_Context.lpCommand; }
  int IsNewCommand() const { return m_Context.bNewCommand; }

  CommandEditContext m_Context;

  // Current control values, for the enabling rules and the tests. An id the dialog does not
  // have is a program error (the framework's box).
  cControl* Ctrl(int id);
  int ComboValue(int id);
  int IsChecked(int id);
  void SetChecked(int id, int state);
  void EnableId(int id, int enable);
  void ShowId(int id, int show);
  int EditInt(int id);
  double EditReal(int id);
  // A new range for an integer edit (and its spin); the edit then shows its value within it
  // (only held at the new maximum while the user types in it).
  void SetEditRange(int id, int minimum, int maximum);
  // Shows a value in an integer edit (clamped to its range) without writing the field.
  void ShowEditValue(int id, int value);
  // Refills a combo over a label vector; its bound value stays selected while it has a label.
  void RelabelCombo(int id, const std::vector<std::string>* labels);
  // The 16-bit combo with the id (null, with the framework's box, when there is none).
  cComboCtrl<int16_t>* Combo16(int id);

 protected:
  // Makes this object the live instance of class D for D's window procedure.
  template <class D>
  void MakeLive(D* self) {
    s_lpLive<D> = self;
    m_lpStaticProc = &LiveProc<D>;
    m_lpForget = [](cCommandDialog* dialog) {
      if (s_lpLive<D> == dialog) s_lpLive<D> = nullptr;
    };
  }

  // Bindings, made in the constructors before the window exists.
  void BindParallel();
  void BindTime();  // 1113 and 1115
  void BindAnime();  // 1263: "なし", then the Anime entries
  void BindSound();  // 1131: "なし", then the Sound entries; a selection plays it
  void BindEdit(int id, char* field, int minimum, int maximum, int spinId);
  void BindEdit(int id, int16_t* field, int minimum, int maximum, int spinId);
  void BindEdit(int id, int32_t* field, int minimum, int maximum, int spinId);
  void BindEdit(int id, double* field, double minimum, double maximum, int spinId, double step);
  void BindCheck(int id, char* field);
  void BindCheck(int id, uint8_t* field);
  void BindCheck(int id, int32_t* field);
  void BindCombo(int id, char* field, const char* const* labels, int offset = 0);
  void BindCombo(int id, int16_t* field, const char* const* labels);
  void BindCombo(int id, int32_t* field, const char* const* labels);
  void BindCombo(int id, char* field, const std::vector<std::string>* labels, int offset);
  void BindCombo(int id, int16_t* field, const std::vector<std::string>* labels, int offset);
  void BindCombo(int id, int32_t* field, const std::vector<std::string>* labels, int offset);
  // A new command's time and parallel flag; 1 when the command is new (and was set), else 0.
  int SetNewTiming(int16_t time, char parallel);
  // A command that acts at once: time 0, parallel (for a new command); 1 when it is new.
  int SetNewInstantCommand() { return SetNewTiming(0, 1); }
  // The variable look-ups of the code and message dialogs: a combo of the common and one of the
  // current stage's variable names (the selections, starting at 1, are not stored), each with its
  // "_" rename button.
  void BindVarLookups(int commonId, int commonRenameId, int stageId, int stageRenameId);
  // A click of `id`: when it is a look-up's rename button, the selected variable is renamed (the
  // common names saved at once, the stage's kept in memory) and 1 is returned.
  int RenameLookupVariable(WORD id);
  void BindStatic(int id);
  void BindButton(int id);

  std::vector<cCtrlGroup<cEditValCtrl<char>>> m_vEdit8;
  std::vector<cCtrlGroup<cEditValCtrl<int16_t>>> m_vEdit16;
  std::vector<cCtrlGroup<cEditValCtrl<int32_t>>> m_vEdit32;
  std::vector<cCtrlGroup<cEditValCtrl<double>>> m_vEditReal;
  std::vector<cCtrlGroup<cCheckCtrl<char>>> m_vCheck8;
  std::vector<cCtrlGroup<cCheckCtrl<uint8_t>>> m_vCheckU8;
  std::vector<cCtrlGroup<cCheckCtrl<int32_t>>> m_vCheck32;
  std::vector<cCtrlGroup<cComboCtrl<char>>> m_vCombo8;
  std::vector<cCtrlGroup<cComboCtrl<int16_t>>> m_vCombo16;
  std::vector<cCtrlGroup<cComboCtrl<int32_t>>> m_vCombo32;
  std::vector<cCtrlGroup<cStaticCtrl>> m_vStatic;
  std::vector<cCtrlGroup<cButtonCtrl>> m_vButtons;
  std::vector<std::string> m_vAnimeLabels;
  std::vector<std::string> m_vSoundLabels;
  struct cVarLookup {
    int comboId = 0;
    int renameId = 0;
    int16_t selection = 1;
    std::vector<std::string> labels;
  };
  cVarLookup m_aLookups[2];  // common, stage
  int m_bPlaysSound = 0;

 private:
  // OK's store: every bound control that has a window writes its field. (A template may lack
  // some of its class's controls; those leave their fields as they are, as does a combo that
  // shows no selection.)
  void StoreControls();
  template <class D>
  static inline D* s_lpLive = nullptr;
  template <class D>
  static INT_PTR CALLBACK LiveProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return s_lpLive<D> ? s_lpLive<D>->OnMessage(hWnd, message, wParam, lParam) : FALSE;
  }
  void (*m_lpForget)(cCommandDialog*) = nullptr;
};

// The innermost command dialog while one exists (null otherwise).
extern cCommandDialog* g_pCommandDialog;
