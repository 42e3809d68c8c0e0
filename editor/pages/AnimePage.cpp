/*
 * Runs the animation page on top of the shared database page, which owns the entry list, the
 * working vector and the edit buffer m_Current. The sample controls and the pattern dialog both
 * work on that buffer. After a command the buffer's frames are loaded into the shared preview
 * sequence, which the drawing code then steps.
 */
#include "editor/pages/AnimePage.h"

#include "editor/framework/EditorState.h"
#include "editor/pages/AnimePreview.h"
#include "editor/pages/DatabaseWindow.h"

cAnimePage::cAnimePage(WORD templateId, cWindow* parent, cModelessManager* manager)
    : cDatabasePage(templateId, parent, manager, g_Database.m_vAnime, {IDC_DB_ANIME_LIST, 1, kDbMaxEntries, nullptr}) {
  m_Sample.Bind(nullptr, &m_Current);
  AddButton(IDC_ANIME_EDIT_PATTERN);
  AddButton(IDC_SAMPLE_PICK);
}

void cAnimePage::AttachPageCtrls() { m_Sample.Attach(this, &m_Current); }

int cAnimePage::OnPageCommand(WPARAM wParam) {
  if (HIWORD(wParam) != BN_CLICKED) return 1;
  if (LOWORD(wParam) == IDC_ANIME_EDIT_PATTERN) EditPattern();
  // The click counts as a change: a picked number is stored with the other controls.
  if (LOWORD(wParam) == IDC_SAMPLE_PICK) m_Sample.Pick(this, FindCtrl(m_Buttons, IDC_SAMPLE_PICK));
  return 1;
}

void cAnimePage::EditPattern() {
  if (m_List.m_Ctrl.GetDataIndex() < 0) return;
  // The dialog's constructor picks the animation up from this global, so it must be set before the
  // dialog is created. It is reset afterwards so that it does not outlast the edit.
  g_pEditedAnime = &m_Current;
  cButtonCtrl* anchor = FindCtrl(m_Buttons, IDC_ANIME_EDIT_PATTERN);
  const cPatternOrigin origin;
  m_List.m_Ctrl.RunItemDialog(m_pPatternDialog, IDD_ANIME_PATTERN, &origin, m_lpManager, kItemDialogDisable, 1,
                              anchor);
  g_pEditedAnime = nullptr;
}

void cAnimePage::UpdatePageEnables() {
  m_Sample.ApplyRules(ShownCharaExcEntries());
  const int index = m_List.m_Ctrl.GetDataIndex();
  // The shown sample no longer matches the stored entry, so the controls are only marked here and
  // OnTick fills them again later.
  if (index >= 0 && index < static_cast<int>(m_vWork.size()) && m_Sample.DiffersFrom(CheckedAt(m_vWork, index)))
    m_bReshow = 1;
}

void cAnimePage::AfterCommand() { SetPreviewAnime(m_Current); }

void cAnimePage::OnTick() {
  if (!m_bInitialised || !m_hWnd || !m_bReshow) return;
  const int index = m_List.m_Ctrl.GetDataIndex();
  if (index < 0 || index >= static_cast<int>(m_vWork.size())) return;
  m_bReshow = 0;
  // Refilling the controls sends change notifications, which the guard keeps from being handled as
  // user edits.
  cRefreshGuard guard(*this);
  m_Sample.Reshow(CheckedAt(m_vWork, index));
}

void cAnimePage::DrawPreview(int tick) {
  if (!m_bInitialised || !m_hWnd) return;
  int extra = 0;
  // A nonzero tick advances the sequence, while zero redraws the current pattern, so extra
  // repaints do not speed the animation up.
  if (!g_PreviewAnime.Tables().empty()) extra = tick ? g_PreviewAnime.Step() : g_PreviewAnime.GetPattern();
  m_Sample.DrawPreview(extra);
}
