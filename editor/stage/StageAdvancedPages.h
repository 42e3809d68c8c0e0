// The pages "高度な設定" (dialog 241) and "高度な設定2" (dialog 242) of the stage settings sheet:
// the play engine's settings of the current stage. Page 241: frame rate, hit-test level and
// precision, Z coordinates, off-screen damage and the automatic removal of objects beyond the
// screen; page 242: the hit boxes of the hero, the enemies, items and shots with the debug
// display of the hero's boxes. Both store their controls only when the sheet applies.
#pragma once

#include <windows.h>

#include "editor/framework/SystemPage.h"

class cStageAdvancedPage : public cSystemPage {
 public:
  cStageAdvancedPage(WORD templateId, cWindow* parent, cModelessManager* manager);
  ~cStageAdvancedPage() override;
  // Each removal margin is enabled exactly while its box is checked.
  void ApplyEnableRule() override;
  // Every control of the page into its stage field.
  void Apply() { CtrlsToData(); }
};

class cStageAdvanced2Page : public cSystemPage {
 public:
  cStageAdvanced2Page(WORD templateId, cWindow* parent, cModelessManager* manager);
  ~cStageAdvanced2Page() override;
  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  // Each colour combo is enabled exactly while its display combo shows the boxes.
  void ApplyEnableRule() override;
  void Apply() { CtrlsToData(); }
};

// The default a hit-box label of page 242 ends with: " (%d,%d,%s)" with the short position
// word, or " (%d,%d)" for a box without a position; by the box's place in the page's table.
const char* HitBoxDefaultText(int box, char* buffer, int size);
constexpr int kHitBoxes = 16;
