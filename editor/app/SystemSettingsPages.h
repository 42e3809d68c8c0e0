// The six pages of the system settings sheet, each bound to fields of the project's system data
// (g_SystemData): 1 the game title, font and general and compatibility switches; 2 the play
// modes; 3 what the hero carries between stages, the system sounds, the menu music and the
// bitmap format; 4 the status window and the menus; 5 the game's terms; 6 the System.ini keys.
//
// Every control is bound to the address of its field when the page is constructed (the
// system data's vectors must have their full sizes by then). A page fills its controls when
// its window opens and stores them only when the sheet applies; in between it keeps its enable
// rule: at initialisation, on activation and after every change of a bound control.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "editor/framework/PictureCtrl.h"
#include "editor/framework/SystemPage.h"

class cModelessManager;

// Pages 1 and 2 store the whole sheet when the sheet applies and report its closing.
class cSystemSheetPage : public cSystemPage {
 public:
  using cSystemPage::cSystemPage;

 protected:
  void AfterMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class cSystemPage1 : public cSystemSheetPage {
 public:
  cSystemPage1(WORD templateId, cWindow* parent, cModelessManager* manager);
  ~cSystemPage1() override;
  void ApplyEnableRule() override;
  // The preview of the chosen font: the face of the combo's current selection.
  void DrawFontPreview();

  cCtrlGroup<cPictureCtrl> m_Preview;

 protected:
  void AttachOwn() override;
  void AfterMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class cSystemPage2 : public cSystemSheetPage {
 public:
  cSystemPage2(WORD templateId, cWindow* parent, cModelessManager* manager);
  ~cSystemPage2() override;
  void ApplyEnableRule() override;
};

class cSystemPage3 : public cSystemPage {
 public:
  cSystemPage3(WORD templateId, cWindow* parent, cModelessManager* manager);
  ~cSystemPage3() override;
  void ApplyEnableRule() override;

  // "再生" of a music row: the BGM database entry of the row's combo, looping, on player 0.
  void PlayMusicRow(int row);
  // "参照" of a sound row: a wave file relative to the project folder into the row's edit.
  void BrowseSoundRow(int row);
  // "再生" of a sound row: the file its edit names.
  void PlaySoundRow(int row);

  std::vector<std::string> m_BgmLabels;  // "なし", then the BGM database entries

 protected:
  void OnButton(WORD id) override;
};

class cSystemPage4 : public cSystemPage {
 public:
  cSystemPage4(WORD templateId, cWindow* parent, cModelessManager* manager);
  ~cSystemPage4() override;
  void ApplyEnableRule() override;

  std::vector<std::string> m_PercentLabels;  // "  " (a count), "％"
};

class cSystemPage5 : public cSystemPage {
 public:
  cSystemPage5(WORD templateId, cWindow* parent, cModelessManager* manager);
  ~cSystemPage5() override;
};

class cSystemPage6 : public cSystemPage {
 public:
  cSystemPage6(WORD templateId, cWindow* parent, cModelessManager* manager);
  ~cSystemPage6() override;
};

// The text of the font preview and its size in pixels.
extern const char* const kFontPreviewText;
constexpr int kFontPreviewWidth = 430;
constexpr int kFontPreviewHeight = 19;
