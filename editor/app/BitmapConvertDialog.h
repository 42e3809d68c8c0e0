// The bitmap conversion tool (dialog 188 "ビットマップ変換ツール"): a list of 256-colour bitmaps,
// added by a file dialog or dropped onto the list, converted onto the project's palette by
// "変換！！". The rules and the output folder are fields of the editor configuration, stored at
// every change; there is no OK button.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "editor/framework/EditValCtrl.h"
#include "editor/framework/FileList.h"
#include "foundation/CheckCtrl.h"
#include "foundation/CtrlGroup.h"
#include "foundation/Dialog.h"
#include "foundation/EditStrCtrl.h"

class cBitmapConvertDialog : public cDialog {
 public:
  cBitmapConvertDialog(WORD templateId, cWindow* parent, int modeless, cModelessManager* manager);
  ~cBitmapConvertDialog() override;

  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  void OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;

  // Each rule's values only while its check is on; the folder only when not overwriting.
  void UpdateEnables();
  // The dropped folders' bitmaps and the dropped "bmp" files, each path once.
  void OnDrop(HDROP drop);
  void AddChosenFiles();
  void BrowseOutputFolder();
  // Every listed file in list order, then "変換完了！"; nothing for an empty list or while a
  // conversion runs.
  void ConvertAll();

  std::vector<std::string> m_vPaths;
  cCtrlGroup<cFileListCtrl> m_Files;
  cCtrlGroup<cCheckCtrl<int32_t>> m_UseTransparent;
  cCtrlGroup<cCheckCtrl<int32_t>> m_ReplaceLine;
  cCtrlGroup<cCheckCtrl<int32_t>> m_ToInput;
  cCtrlGroup<cEditValCtrl<int32_t>> m_Transparent;
  cCtrlGroup<cEditValCtrl<int32_t>> m_LineIn;
  cCtrlGroup<cEditValCtrl<int32_t>> m_LineOut;
  cCtrlGroup<cEditStrCtrl> m_Folder;
  int m_bBusy = 0;

 private:
  static INT_PTR CALLBACK StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
};

extern cBitmapConvertDialog* g_pBitmapConvertDialog;

// The tool run modally over `parent` with the manager's other windows disabled.
int RunBitmapConvertDialog(cWindow* parent, cModelessManager* manager);
