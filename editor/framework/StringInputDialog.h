// The text box (dialog 102): asks for one line of text, such as a variable name ("変数名の入力",
// 12 characters).
#pragma once

#include <windows.h>

#include <string>

#include "editor/framework/InputBox.h"
#include "foundation/CtrlGroup.h"
#include "foundation/EditStrCtrl.h"

class cControl;
class cModelessManager;

class cStringInputDialog : public cInputBox {
 public:
  cStringInputDialog(cWindow* parent, cModelessManager* manager, std::string* text, int maxLength, int limit,
                     const char* title, const cPlacement& placement);
  ~cStringInputDialog() override;

  std::string* m_lpText;
  cCtrlGroup<cEditStrCtrl> m_Text;  // edit 1003

 protected:
  void AttachInput() override;
};

// The live text box (null when none).
extern cStringInputDialog* g_pStringInputDialog;

// Asks for a text of at most `maxLength` bytes; with `limit` 1 the typing stops at `maxLength`
// characters. The box on the anchor control (centred on it with `centre` 1). 1 on OK (the text
// stored in *text), 0 on Cancel or close (*text unchanged).
int InputString(cWindow* parent, cModelessManager* manager, std::string* text, int maxLength, int limit,
                const char* title, const cControl* anchor, int centre);
