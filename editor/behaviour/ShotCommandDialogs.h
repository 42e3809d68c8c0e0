// The command dialogs over a command's shot detail: the shot and the sword dialogs and the base
// they share with the summon dialogs (the formation and movement parameter rows, the acquired
// item and the palette entry choices).
#pragma once

#include <string>
#include <vector>

#include "editor/behaviour/CommandDialog.h"
#include "editor/framework/PictureCtrl.h"
#include "model/EffectKinds.h"

class cEdShot;

class cShotDetailDialog : public cCommandDialog {
 public:
  cShotDetailDialog(WORD templateId, cWindow* owner, const CommandEditContext& context, cModelessManager* manager,
                    cControl* anchor, int place);
  cEdShot& Shot() const;

 protected:
  // A new command: a fresh default detail.
  void CreateNewShot();
  // A new shot or sword: a fresh detail with the power, piercing blocks, Z 3, animation, sound
  // and effect 1.
  void CreateNewAttack(int power);
  // 1270 (the source, only "なし"/"コモンパレット" for a common palette entry) and 12640 (the
  // item, value = position + 1).
  void BindItemChoice();
  // 12640 by the source: "なし" disables it (its value kept), else it is enabled and refilled.
  void UpdateItemChoice();
  // The effect combo 1230: "なし", then the Effect entries.
  void BindEffect();
  // The formation combo 12641 with its three parameter rows (0..999 until applied) and target.
  void BindFormation();
  // Captions, ranges and enabling of three parameter rows from the row of the table chosen by
  // the combo; the defaults too once the choice has changed from an earlier one.
  void ApplyParamRows(int comboId, const int (&edits)[3], const int (&captions)[3],
                      const EffectParamDesc (&row)[3], int& previous);
  // The formation rows (steps 3 to 6 of the shot's fire pattern): the target only for "落雷"
  // and "包囲".
  void ApplyFormationRows();

  std::vector<std::string> m_vItemLabels;
  std::vector<std::string> m_vEffectLabels;
  int m_nPrevFormation = -1;
};

// The labels of a palette's entries 1.. of one kind (0 blocks, 1 characters, 2 items):
// palette 0 the common palette, 1 the stage palette; other palettes give none.
void MakePaletteEntryLabels(std::vector<std::string>& labels, int palette, int kind);

class cCmdShotDialog : public cShotDetailDialog {
 public:
  cCmdShotDialog(WORD templateId, cWindow* owner, const CommandEditContext& context, cModelessManager* manager,
                 cControl* anchor, int place);
  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  void OnOwnCommand(WORD id, int code) override;
  void UpdateEnables() override;
  void OnPaint() override { DrawGraphicPreview(); }

  void ApplyFirePattern();
  void ApplyTrajectory();
  // The 16 x 16 cell of the shown graphic number from the editor's shot bitmap; the part of the
  // cell outside the bitmap stays black.
  void DrawGraphicPreview();

  cCtrlGroup<cPictureCtrl> m_Preview;
  int m_nPrevTrajectory = -1;
};

class cCmdSwordDialog : public cShotDetailDialog {
 public:
  cCmdSwordDialog(WORD templateId, cWindow* owner, const CommandEditContext& context, cModelessManager* manager,
                  cControl* anchor, int place);
  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  void OnOwnCommand(WORD id, int code) override;
  void UpdateEnables() override;
  // The sword type's total display time into the (disabled) time field.
  void ShowSwordTime();

  std::vector<std::string> m_vSwordLabels;
};

// The source rectangle of graphic g in the editor's shot bitmap, cut to the bitmap's size:
// the cell at ((g / 30) x 32, (g mod 30) x 16), 16 x 16; width or height 0 when none of it lies
// inside.
RECT ShotPreviewCell(int graphic, int bitmapWidth, int bitmapHeight);

// The graphic picker lives with the data pages above this library; the program installs it
// (`RunGraphicPicker`). Runs it on `sheet` centred on the anchor: 1 when a cell was picked into
// *result, 0 when closed or when none is installed.
using CommandGraphicPicker = int (*)(int16_t* result, int sheet, cWindow* parent, const cControl* anchor);
void SetCommandGraphicPicker(CommandGraphicPicker picker);
int RunCommandGraphicPicker(int16_t* result, int sheet, cDialog* parent, cControl* anchor);
