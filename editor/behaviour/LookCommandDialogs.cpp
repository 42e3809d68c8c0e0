/*
 * Four command dialogs whose controls are bound straight to the elements of the command's
 * parameter vector. Each constructor gives a new command its defaults before it builds labels and
 * binds, so the bindings start from usable values. Where one control depends on another,
 * UpdateEnables works from what the controls show, not from the stored parameters. The graphic
 * dialog also draws a preview from the shown values, after each range update and on paint.
 */
#include "editor/behaviour/LookCommandDialogs.h"

#include "editor/behaviour/ShotCommandDialogs.h"
#include "editor/framework/EditingContext.h"
#include "editor/framework/EditorBitmaps.h"
#include "editor/framework/RecordIcons.h"
#include "editor/framework/SelectionLabels.h"
#include "model/Chara.h"
#include "model/Command.h"
#include "model/Database.h"
#include "model/GraphicSource.h"
#include "resources/CommandDialogIds.h"

bool IsCharacterFlowCommand() {
  const cEditingContext& context = g_EditingContext;
  return context.OpenDataWindow(kDataChara) || (context.OpenDataWindow(kDataItem) && g_FlowSettings.lpFlows);
}

int HighestCharaExcNumber() {
  // The size becomes signed before the subtraction, so an empty list gives -1 and then 1 instead
  // of wrapping around; five entries give 4.
  const int count = static_cast<int>(g_Database.m_vCharaExcBmp.size());
  return count - 1 > 1 ? count - 1 : 1;
}

// ---------------------------------------------------------------------------------------------

cCmdGetItemDialog::cCmdGetItemDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                                     cModelessManager* manager, cControl* anchor, int place)
    : cCommandDialog(templateId, owner, context, manager, anchor, place) {
  MakeLive(this);
  // The bindings below take addresses of elements in this vector, so it must already hold both
  // parameters and must not be resized while the controls are bound.
  std::vector<int32_t>& param = Command().m_vnParam;
  SetNewInstantCommand();
  if (IsNewCommand()) {
    param[0] = 0;
    param[1] = 1;
  }
  // The labels are built for the stored palette before the item combo is bound to them. The list
  // is a member because the combo is given its address.
  MakePaletteEntryLabels(m_vItemLabels, param[0], 2);
  BindCombo(IDC_GETITEM_SOURCE, &param[0], g_EditingContext.DataWindowMode() == kDataCommonPalette ? g_PaletteCommonOnly : g_PaletteLabels);
  BindCombo(IDC_GETITEM_ITEM, &param[1], &m_vItemLabels, 1);
  BindStatic(IDC_GETITEM_NOTE);
}

void cCmdGetItemDialog::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cCommandDialog::OnInitDialog(wParam, lParam);
  ShowId(IDC_GETITEM_NOTE, IsCharacterFlowCommand() ? 1 : 0);
}

void cCmdGetItemDialog::UpdateEnables() {
  const int source = ComboValue(IDC_GETITEM_SOURCE);
  // Without a palette 0 or 1 there is nothing to refill from, so the present item labels stay.
  if (source != 0 && source != 1) return;
  MakePaletteEntryLabels(m_vItemLabels, source, 2);
  RelabelCombo(IDC_GETITEM_ITEM, &m_vItemLabels);
}

// ---------------------------------------------------------------------------------------------

cCmdGraphicDialog::cCmdGraphicDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                                     cModelessManager* manager, cControl* anchor, int place)
    : cCommandDialog(templateId, owner, context, manager, anchor, place) {
  MakeLive(this);
  std::vector<int32_t>& param = Command().m_vnParam;
  SetNewInstantCommand();
  if (IsNewCommand()) {
    param[0] = kGraphicChara;
    param[1] = 1;
    param[2] = 0;
  }
  BindCombo(IDC_GRAPHIC_KIND, &param[0], GraphicSourceNames);
  // The ranges of number and offset given here are only a start; UpdateEnables sets those that fit
  // the graphic kind.
  BindEdit(IDC_GRAPHIC_NUMBER, &param[1], 1, 119, IDC_GRAPHIC_NUMBER_SPIN);
  BindEdit(IDC_GRAPHIC_SHIFT, &param[2], -999, 999, IDC_GRAPHIC_SHIFT_SPIN);
  BindButton(IDC_GRAPHIC_PICK);
  m_Preview.m_Desc = InitPictureDesc(IDC_GRAPHIC_PREVIEW, 32, 32);
}

void cCmdGraphicDialog::AttachOwnCtrls() { m_Preview.m_Ctrl.Attach(this, m_Preview.m_Desc); }

// The frame offset allows 19 either way for the character kind and 239 for the dedicated bitmaps.
// For the other kinds it is disabled and keeps whatever range it had, which is harmless to the
// preview order: drawing comes last, once the number's range is set.
void cCmdGraphicDialog::UpdateEnables() {
  const int kind = ComboValue(IDC_GRAPHIC_KIND);
  if (kind == kGraphicChara) {
    EnableId(IDC_GRAPHIC_SHIFT, 1);
    SetEditRange(IDC_GRAPHIC_SHIFT, -19, 19);
    SetEditRange(IDC_GRAPHIC_NUMBER, 1, 119);
    EnableId(IDC_GRAPHIC_PICK, 1);
  } else if (kind == kGraphicCharaExc) {
    EnableId(IDC_GRAPHIC_SHIFT, 1);
    SetEditRange(IDC_GRAPHIC_SHIFT, -239, 239);
    // The upper limit is read from the database on each call, so it follows the current list.
    SetEditRange(IDC_GRAPHIC_NUMBER, 1, HighestCharaExcNumber());
    EnableId(IDC_GRAPHIC_PICK, 0);
  } else {
    EnableId(IDC_GRAPHIC_SHIFT, 0);
    SetEditRange(IDC_GRAPHIC_NUMBER, 1, 119);
    EnableId(IDC_GRAPHIC_PICK, 1);
  }
  DrawPreview();
}

void cCmdGraphicDialog::OnOwnCommand(WORD id, int code) {
  if (!m_bInitialised || id != IDC_GRAPHIC_PICK || code != BN_CLICKED) return;
  int16_t picked = 0;
  const int sheet = ComboValue(IDC_GRAPHIC_KIND);
  // The kind is tested first, so the picker does not open for a kind outside this span. A zero
  // return from the picker leaves the shown number as it was.
  if (sheet >= kGraphicBlock && sheet <= kGraphicShot &&
      RunCommandGraphicPicker(&picked, sheet, this, Ctrl(IDC_GRAPHIC_PICK)))
    ShowEditValue(IDC_GRAPHIC_NUMBER, picked);
}

// Fills a temporary cEdChara from the controls and lets DrawCharaIcon render it, so the picture
// shows values as typed without touching the command.
void cCmdGraphicDialog::DrawPreview() {
  cPictureCtrl& picture = m_Preview.m_Ctrl;
  // A call can come before the control has its window DC and bitmap; there is nothing to draw on
  // then.
  if (!m_bInitialised || !picture.m_hWindowDC || !picture.m_Bitmap.m_hDC) return;
  picture.m_Bitmap.Clear(RGB(0, 0, 0));
  cEdChara chara;
  chara.m_cGraphicSource = static_cast<char>(ComboValue(IDC_GRAPHIC_KIND));
  chara.m_sGraphic = static_cast<int16_t>(EditInt(IDC_GRAPHIC_NUMBER));
  chara.m_sGraphicShift = static_cast<int16_t>(EditInt(IDC_GRAPHIC_SHIFT));
  chara.m_cMarkDisplay = 0;
  chara.m_sMark = 0;
  // A dedicated bitmap that is not loaded is not drawn.
  const size_t sheet = 2 * static_cast<size_t>(chara.m_sGraphic > 0 ? chara.m_sGraphic : 0) + 1;
  // Number n needs index 2n + 1 to lie inside the list and tests entry 2n: for number 3, sheet is
  // 7 and entry 6 must have a DC. Numbers of 0 or less test entry 0.
  const bool missing = chara.m_cGraphicSource == kGraphicCharaExc &&
                       (sheet >= g_EditorBitmaps.m_CharaExc.size() || !g_EditorBitmaps.m_CharaExc[sheet - 1] ||
                        !g_EditorBitmaps.m_CharaExc[sheet - 1]->m_hDC);
  if (!missing) DrawCharaIcon(&picture.m_Bitmap, 0, 0, &chara, 0);
  // Presented even when the icon was skipped, so a missing bitmap shows as black instead of
  // leaving the previous icon.
  picture.Present();
}

// ---------------------------------------------------------------------------------------------

cCmdAnimeSetDialog::cCmdAnimeSetDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                                       cModelessManager* manager, cControl* anchor, int place)
    : cCommandDialog(templateId, owner, context, manager, anchor, place) {
  MakeLive(this);
  SetNewInstantCommand();
  if (IsNewCommand()) Command().m_vnParam[0] = 0;
  MakeDbLabels(m_vSetLabels, g_Database, DbLabels::kAnimeSetCommand);
  BindCombo(IDC_ANIMESET_SET, &Command().m_vnParam[0], &m_vSetLabels, 0);
}

cCmdAnimeDialog::cCmdAnimeDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                                 cModelessManager* manager, cControl* anchor, int place)
    : cCommandDialog(templateId, owner, context, manager, anchor, place) {
  MakeLive(this);
  SetNewInstantCommand();
  if (IsNewCommand()) Command().m_vnParam[0] = 1;
  MakeDbLabels(m_vRunLabels, g_Database, DbLabels::kAnime);
  BindCombo(IDC_ANIME_ANIME, &Command().m_vnParam[0], &m_vRunLabels, 1);
}
