/*
 * Binds the controls of the effect, picture, screen colour and background dialogs to numbered
 * slots of the command's parameter vector. A constructor first writes the defaults of a new
 * command and then hands out the addresses of the slots, so the vector must be long enough
 * beforehand and must not be reallocated while those addresses are in use. UpdateEnables derives
 * the state of dependent controls from what the dialog currently shows, and in places it also sets
 * or clears a box. The meaning of a slot beyond the shared position rows differs from command to
 * command.
 */
#include "editor/behaviour/ScreenCommandDialogs.h"

#include <commctrl.h>

#include "editor/framework/SelectionLabels.h"
#include "model/Command.h"
#include "model/Database.h"
#include "resources/CommandDialogIds.h"

namespace {

// These must match the values that the place combo yields, since EnableCoordinates compares them
// with ComboValue.
constexpr int kPlaceScreen = 3;  // "画面座標で指定"
constexpr int kPlaceStage = 4;   // "ステージ座標で指定"

}  // namespace

cPlacedCommandDialog::cPlacedCommandDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                                           cModelessManager* manager, cControl* anchor, int place)
    : cCommandDialog(templateId, owner, context, manager, anchor, place) {}

// Slot 0 and the slots from 6 on belong to the derived dialog. The vector needs at least six
// elements here, because the addresses of its elements are taken directly.
void cPlacedCommandDialog::BindPlaceRows(std::vector<int32_t>& param) {
  BindCombo(IDC_EFFECT_PLACE, &param[1], g_EffectPlaceLabels);
  BindEdit(IDC_EFFECT_X, &param[2], 0, 511, IDC_EFFECT_X_SPIN);
  BindEdit(IDC_EFFECT_Y, &param[3], 0, 511, IDC_EFFECT_Y_SPIN);
  BindEdit(IDC_EFFECT_SHIFT_X, &param[4], -999, 999, IDC_EFFECT_SHIFT_X_SPIN);
  BindEdit(IDC_EFFECT_SHIFT_Y, &param[5], -999, 999, IDC_EFFECT_SHIFT_Y_SPIN);
}

// With `on` 1, place 3 or 4 opens both edits and place 0 closes them; with `on` 0 they are closed
// whatever the place. Only the enabling changes, so the numbers typed earlier stay in the edits.
void cPlacedCommandDialog::EnableCoordinates(int on) {
  const int place = ComboValue(IDC_EFFECT_PLACE);
  const int coordinates = on && (place == kPlaceScreen || place == kPlaceStage) ? 1 : 0;
  EnableId(IDC_EFFECT_X, coordinates);
  EnableId(IDC_EFFECT_Y, coordinates);
}

int cPlacedCommandDialog::CheckOk() {
  // Stored after the controls: the parallel flag is the opposite of "一時停止".
  Command().m_cParallel = IsChecked(IDC_EFFECT_PAUSE) ? 0 : 1;
  // Nothing is refused here; the check serves as the moment to store the flag. The box counts even
  // while it is disabled, which the picture dialog relies on when it forces the box on or off.
  return 1;
}

cCmdEffectDialog::cCmdEffectDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                                   cModelessManager* manager, cControl* anchor, int place)
    : cPlacedCommandDialog(templateId, owner, context, manager, anchor, place) {
  MakeLive(this);
  std::vector<int32_t>& param = Command().m_vnParam;
  // The addresses of the elements are taken only after this call and the defaults below.
  SetNewInstantCommand();
  // Effect 0 is the clear entry and would switch the other rows off, so a new command starts at 1.
  // The scale of 100 lies inside the edit's range of 1 to 1000.
  if (IsNewCommand()) {
    param[0] = 1;
    param[6] = 100;
  }
  // The labels are a member because the combo is given a pointer to them, not a list of its own.
  MakeDbLabels(m_vEffectLabels, g_Database, DbLabels::kEffectOrClear);
  BindCombo(IDC_EFFECT_EFFECT, &param[0], &m_vEffectLabels, 0);
  BindPlaceRows(param);
  BindEdit(IDC_EFFECT_SCALE, &param[6], 1, 1000, IDC_EFFECT_SCALE_SPIN);
  BindCheck(IDC_EFFECT_PAUSE, &param[7]);
}

void cCmdEffectDialog::UpdateEnables() {
  // Entry 0 needs no position, scale or pause. The X and Y edits are left to EnableCoordinates,
  // since they depend on the place as well.
  const int on = ComboValue(IDC_EFFECT_EFFECT) != 0 ? 1 : 0;
  for (int id : {IDC_EFFECT_PLACE, IDC_EFFECT_SHIFT_X, IDC_EFFECT_SHIFT_Y, IDC_EFFECT_SCALE, IDC_EFFECT_PAUSE})
    EnableId(id, on);
  EnableCoordinates(on);
}

cCmdRunEffectDialog::cCmdRunEffectDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                                         cModelessManager* manager, cControl* anchor, int place, int effectId,
                                         const cDbLabelUse& labels)
    : cCommandDialog(templateId, owner, context, manager, anchor, place) {
  // Both run effect dialogs share slots 0 to 2 and differ only in the combo's id and the label set
  // passed in. MakeLive is left to the derived constructors, which call it once this body has
  // finished.
  std::vector<int32_t>& param = Command().m_vnParam;
  SetNewInstantCommand();
  if (IsNewCommand()) param[0] = 1;
  MakeDbLabels(m_vEffectLabels, g_Database, labels);
  BindCombo(effectId, &param[0], &m_vEffectLabels, 0);
  BindCombo(IDC_EFFECT_RUN, &param[1], g_EffectRunLabels);
  BindCheck(IDC_EFFECT_LOOP, &param[2]);
}

cCmdCharaEffectDialog::cCmdCharaEffectDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                                             cModelessManager* manager, cControl* anchor, int place)
    : cCmdRunEffectDialog(templateId, owner, context, manager, anchor, place, IDC_CHARAEFFECT_EFFECT,
                          DbLabels::kCharaEffectOrNone) {
  MakeLive(this);
}

cCmdScrEffectDialog::cCmdScrEffectDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                                         cModelessManager* manager, cControl* anchor, int place)
    : cCmdRunEffectDialog(templateId, owner, context, manager, anchor, place, IDC_SCREFFECT_EFFECT,
                          DbLabels::kScrEffectOrNone) {
  MakeLive(this);
}

// ---------------------------------------------------------------------------------------------

cCmdPictureDialog::cCmdPictureDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                                     cModelessManager* manager, cControl* anchor, int place)
    : cPlacedCommandDialog(templateId, owner, context, manager, anchor, place) {
  MakeLive(this);
  std::vector<int32_t>& param = Command().m_vnParam;
  SetNewInstantCommand();
  // Here slot 6 is the front box, slot 7 the scale and slot 9 the time, whereas the effect command
  // keeps its scale in slot 6. The two layouts agree only in slots 0 to 5, so defaults cannot be
  // copied between them.
  if (IsNewCommand()) {
    param[0] = 1;
    param[6] = 1;
    param[7] = 100;
    param[9] = 10;
  }
  MakeDbLabels(m_vPictureLabels, g_Database, DbLabels::kPictureOrClear);
  BindCombo(IDC_PICTURE_PICTURE, &param[0], &m_vPictureLabels, 0);
  // Slot 13 is the highest one bound, so the vector needs at least 14 elements.
  BindCheck(IDC_PICTURE_USE_ID, &param[12]);
  BindEdit(IDC_PICTURE_ID, &param[13], 0, 999, IDC_PICTURE_ID_SPIN);
  BindPlaceRows(param);
  BindEdit(IDC_EFFECT_SCALE, &param[7], 1, 1000, IDC_EFFECT_SCALE_SPIN);
  BindCheck(IDC_PICTURE_FOLLOW_SCREEN, &param[11]);
  BindCheck(IDC_PICTURE_FRONT, &param[6]);
  BindCombo(IDC_PICTURE_DURATION, &param[8], g_DurationLabels);
  BindEdit(IDC_PICTURE_TIME, &param[9], 1, 9999, IDC_PICTURE_TIME_SPIN);
  BindCheck(IDC_EFFECT_PAUSE, &param[10]);
}

void cCmdPictureDialog::UpdateEnables() {
  if (ComboValue(IDC_PICTURE_PICTURE) != 0) {
    for (int id : {IDC_EFFECT_PLACE, IDC_EFFECT_SHIFT_X, IDC_EFFECT_SHIFT_Y, IDC_PICTURE_FRONT, IDC_EFFECT_SCALE,
                   IDC_PICTURE_DURATION})
      EnableId(id, 1);
    EnableCoordinates(1);
    // The duration decides who controls the pause box: choices 0 and 1 fix it, and choice 2 leaves
    // it to the user. Only choice 2 uses the time edit.
    switch (ComboValue(IDC_PICTURE_DURATION)) {
      case 0:
        EnableId(IDC_PICTURE_FOLLOW_SCREEN, 0);
        EnableId(IDC_PICTURE_TIME, 0);
        EnableId(IDC_EFFECT_PAUSE, 0);
        // The forced tick reaches the command through CheckOk, which then stores a parallel flag
        // of 0; choice 1 clears the box and so gives 1.
        SetChecked(IDC_EFFECT_PAUSE, 1);
        break;
      case 1:
        EnableId(IDC_PICTURE_FOLLOW_SCREEN, 1);
        EnableId(IDC_PICTURE_TIME, 0);
        EnableId(IDC_EFFECT_PAUSE, 0);
        SetChecked(IDC_EFFECT_PAUSE, 0);
        break;
      // The box keeps the state it had: coming from choice 0 it is still ticked, coming from
      // choice 1 it is still clear.
      case 2:
        EnableId(IDC_PICTURE_FOLLOW_SCREEN, 1);
        EnableId(IDC_PICTURE_TIME, 1);
        EnableId(IDC_EFFECT_PAUSE, 1);
        break;
      default:
        break;
    }
  } else {
    // X and Y are listed here because EnableCoordinates is not called on this path. The pause box
    // is disabled but its tick is not changed.
    for (int id : {IDC_EFFECT_PLACE, IDC_EFFECT_X, IDC_EFFECT_Y, IDC_EFFECT_SHIFT_X, IDC_EFFECT_SHIFT_Y,
                   IDC_PICTURE_FRONT, IDC_PICTURE_FOLLOW_SCREEN, IDC_EFFECT_SCALE, IDC_PICTURE_DURATION,
                   IDC_PICTURE_TIME, IDC_EFFECT_PAUSE})
      EnableId(id, 0);
  }
  // The ID depends on its own box alone, so it can also be given when the picture entry is 0.
  EnableId(IDC_PICTURE_ID, IsChecked(IDC_PICTURE_USE_ID) ? 1 : 0);
}

// ---------------------------------------------------------------------------------------------

cCmdScreenColorDialog::cCmdScreenColorDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                                             cModelessManager* manager, cControl* anchor, int place)
    : cCommandDialog(templateId, owner, context, manager, anchor, place) {
  MakeLive(this);
  std::vector<int32_t>& param = Command().m_vnParam;
  SetNewInstantCommand();
  // The order of this table is the order of parameters 0 to 3 and of the indexes BarPos takes.
  const struct {
    int bar, text, maximum, page;
  } bars[] = {{IDC_COLOR_R, IDC_COLOR_R_TEXT, 255, 30},
              {IDC_COLOR_G, IDC_COLOR_G_TEXT, 255, 30},
              {IDC_COLOR_B, IDC_COLOR_B_TEXT, 255, 30},
              {IDC_COLOR_PERCENT, IDC_COLOR_PERCENT_TEXT, 100, 10}};
  m_vBars.resize(4);
  for (int i = 0; i < 4; ++i)
    m_vBars[static_cast<size_t>(i)].m_Desc =
        InitTrackBarDesc(bars[i].bar, &param[static_cast<size_t>(i)], 0, bars[i].maximum, bars[i].page, 1, bars[i].text);
  BindCheck(IDC_COLOR_RESTORE, &param[4]);
  BindEdit(IDC_COLOR_TIME, &param[5], 0, 999, IDC_COLOR_TIME_SPIN);
  BindCheck(IDC_COLOR_FLASH, &param[6]);
  BindEdit(IDC_COLOR_FLASH_COUNT, &param[7], 1, 99, IDC_COLOR_FLASH_COUNT_SPIN);
  m_Swatch.m_Desc = InitPictureDesc(IDC_COLOR_SWATCH, 32, 32);
}

void cCmdScreenColorDialog::AttachOwnCtrls() {
  AttachCtrls(this, m_vBars);
  m_Swatch.m_Ctrl.Attach(this, m_Swatch.m_Desc);
}

int cCmdScreenColorDialog::BarPos(int index) const {
  // The index is not checked and must be below 4. A bar without a window counts as position 0.
  const HWND bar = m_vBars[static_cast<size_t>(index)].m_Ctrl.m_hWnd;
  return bar ? static_cast<int>(SendMessageA(bar, TBM_GETPOS, 0, 0)) : 0;
}

void cCmdScreenColorDialog::UpdateEnables() {
  const int restore = IsChecked(IDC_COLOR_RESTORE);
  for (cCtrlGroup<cTrackBarCtrl>& bar : m_vBars) bar.m_Ctrl.Enable(restore ? 0 : 1);
  // Restoring takes no colour and no flash, so the flash box is cleared as well as disabled. When
  // restore is unticked again, the flash box comes back empty and its count stays disabled until
  // the box is ticked. The time edit is left alone in both cases.
  if (restore) {
    EnableId(IDC_COLOR_FLASH, 0);
    SetChecked(IDC_COLOR_FLASH, 0);
    EnableId(IDC_COLOR_FLASH_COUNT, 0);
  } else {
    EnableId(IDC_COLOR_FLASH, 1);
    EnableId(IDC_COLOR_FLASH_COUNT, IsChecked(IDC_COLOR_FLASH) ? 1 : 0);
  }
}

void cCmdScreenColorDialog::DrawSwatch() {
  cPictureCtrl& picture = m_Swatch.m_Ctrl;
  // A paint can arrive before the dialog is initialised or the picture has its drawing surfaces,
  // and is then skipped. Three bars are enough, because the percentage plays no part in the
  // swatch.
  if (!m_bInitialised || !picture.m_hWindowDC || !picture.m_Bitmap.m_hDC || m_vBars.size() < 3) return;
  picture.m_Bitmap.Clear(RGB(0, 0, 0));
  picture.m_Bitmap.Clear(RGB(BarPos(0), BarPos(1), BarPos(2)));
  picture.Present();
}

// ---------------------------------------------------------------------------------------------

cCmdBackDialog::cCmdBackDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                               cModelessManager* manager, cControl* anchor, int place)
    : cCommandDialog(templateId, owner, context, manager, anchor, place) {
  MakeLive(this);
  std::vector<int32_t>& param = Command().m_vnParam;
  SetNewInstantCommand();
  // The number edit starts at 1, so a new command must not begin with 0.
  if (IsNewCommand()) param[0] = 1;
  BindEdit(IDC_BACK_NUMBER, &param[0], 1, 8, IDC_BACK_NUMBER_SPIN);
  BindCombo(IDC_BACK_OPERATION, &param[1], g_BackgroundLabels);
}
