/*
 * Runs the animation-set page, where each entry holds a fixed number of animations and three frame
 * shifts. The sample controls are bound to the first animation of the edit buffer, and the inner
 * list picks the one that is edited and previewed. Edits go from the pattern dialog into the
 * buffer and from there into the outer list's working vector. Drawing adds the flying shift to the
 * pattern of the shared preview sequence.
 */
#include "editor/pages/AnimeSetPage.h"

#include "editor/framework/EditorState.h"
#include "editor/pages/AnimePreview.h"
#include "editor/pages/DatabaseWindow.h"
#include "foundation/Text.h"

namespace {
constexpr int kFlyShift = 0;
}  // namespace

void AnimeSetRowText(std::string& text, int, cEdAnime* anime) {
  // An animation named "Walk" with three frames reads "Walk ×3".
  FormatString(text, "%s ×%d", anime->m_strName.c_str(), static_cast<int>(anime->m_vFrames.size()));
}

cAnimeSetPage::cAnimeSetPage(WORD templateId, cWindow* parent, cModelessManager* manager)
    : cDatabasePage(templateId, parent, manager, g_Database.m_vAnimeSet,
                    {IDC_DB_ANIME_SET_LIST, 0, kDbMaxEntries, nullptr}) {
  // Must come before the rest of the setup: it gives the buffer its full number of animations and
  // binds the sample controls to the first, which AttachPageCtrls also takes with front().
  OnEntryLoaded();
  const struct {
    int id, spin;
    int32_t* field;
  } shifts[] = {{IDC_AS_FLY_SHIFT, IDC_AS_FLY_SHIFT_SPIN, &m_Current.m_nFlyShift},
                {IDC_AS_INVINCIBLE_SHIFT, IDC_AS_INVINCIBLE_SHIFT_SPIN, &m_Current.m_nInvincibleShift},
                {IDC_AS_BLOCK_SHIFT, IDC_AS_BLOCK_SHIFT_SPIN, &m_Current.m_nBlockShift}};
  m_Shifts.resize(3);
  for (int i = 0; i < 3; ++i)
    CheckedAt(m_Shifts, i).m_Desc = InitEditValDesc<int32_t>(shifts[i].id, shifts[i].field, 0, 999, shifts[i].spin, 1);
  m_Animes.m_Desc = InitListDesc<cEdAnime>(IDC_DB_ANIME_LIST, nullptr, &m_Current.m_vAnimes, nullptr, 0,
                                           &AnimeSetRowText, 0, kAnimeSetSlots, kAnimeSetSlots, 0, 0, 0);
  AddButton(IDC_AS_EDIT);
  AddButton(IDC_SAMPLE_PICK);
}

void cAnimeSetPage::OnEntryLoaded() {
  // A set always shows four animations; the sample controls follow the first one.
  if (m_Current.m_vAnimes.size() != kAnimeSetSlots) m_Current.m_vAnimes.resize(kAnimeSetSlots);
  cEdAnime* first = &m_Current.m_vAnimes.front();
  // Loading another entry can reallocate the vector and move its first animation. Binding again
  // when the address differs keeps the sample controls from pointing at freed memory.
  if (first != m_Sample.m_lpAnime) m_Sample.Bind(this, first);
}

void cAnimeSetPage::AttachPageCtrls() {
  AttachCtrls(this, m_Shifts);
  AttachListCtrl(this, m_Animes);
  m_Sample.Attach(this, &m_Current.m_vAnimes.front());
}

int cAnimeSetPage::OnPageCommand(WPARAM wParam) {
  const WORD id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (id == IDC_DB_ANIME_LIST && code == LBN_SELCHANGE) {
    m_Animes.m_Ctrl.ReadSelection();
  } else if ((id == IDC_AS_EDIT && code == BN_CLICKED) || (id == IDC_DB_ANIME_LIST && code == LBN_DBLCLK)) {
    EditAnime();
  } else if (id == IDC_SAMPLE_PICK && code == BN_CLICKED) {
    // The click counts as a change: a picked number is stored with the other controls.
    m_Sample.Pick(this, FindCtrl(m_Buttons, IDC_SAMPLE_PICK));
  }
  return 1;
}

void cAnimeSetPage::EditAnime() {
  const int row = m_Animes.m_Ctrl.GetDataIndex();
  if (row < 0 || row >= static_cast<int>(m_Current.m_vAnimes.size())) return;
  cEdAnime& anime = CheckedAt(m_Current.m_vAnimes, row);
  // The dialog draws its preview from the animation's own sample fields, so the sample shown on
  // the page is copied into the chosen row first, whichever row that is.
  anime.m_cSampleKind = static_cast<char>(m_Sample.ShownKind());
  anime.m_sSampleNo = static_cast<int16_t>(m_Sample.ShownNumber());
  anime.m_sSampleStart = static_cast<int16_t>(m_Sample.ShownStart());
  // Points into the buffer's vector, so the vector must not be resized while the dialog runs.
  g_pEditedAnime = &anime;
  cPatternOrigin origin;
  origin.bFromAnimeSet = 1;
  origin.nFlyShift = CheckedAt(m_Shifts, kFlyShift).m_Ctrl.ReadValue();
  origin.nAnimeRow = row;
  const int ok = m_Animes.m_Ctrl.EditItem(m_pPatternDialog, IDD_ANIME_PATTERN, &origin, m_lpManager,
                                          kItemDialogKeep, 1, &m_Animes.m_Ctrl);
  g_pEditedAnime = nullptr;
  // The dialog wrote only to the edit buffer. Storing the current entry carries the new frames on
  // into the outer list's working vector; after Cancel there is nothing to store.
  if (ok) m_List.m_Ctrl.StoreCurrent();
}

void cAnimeSetPage::UpdatePageEnables() {
  m_Sample.ApplyRules(ShownCharaExcEntries());
  const int index = m_List.m_Ctrl.GetDataIndex();
  if (index >= 0 && index < static_cast<int>(m_vWork.size())) {
    const cEdAnimeSet& stored = CheckedAt(m_vWork, index);
    // Only the first animation is compared, because the sample controls are bound to that one. A
    // difference marks the controls for OnTick to refill.
    if (!stored.m_vAnimes.empty() && m_Sample.DiffersFrom(stored.m_vAnimes.front())) m_bReshow = 1;
  }
  DrawPreview(0);
}

void cAnimeSetPage::AfterCommand() {
  int row = m_Animes.m_Ctrl.GetDataIndex();
  // With no row selected, the preview plays the first animation.
  if (row < 0 || row >= static_cast<int>(m_Current.m_vAnimes.size())) row = 0;
  SetPreviewAnime(CheckedAt(m_Current.m_vAnimes, row));
}

void cAnimeSetPage::OnTick() {
  if (!m_bInitialised || !m_hWnd || !m_bReshow) return;
  const int index = m_List.m_Ctrl.GetDataIndex();
  if (index < 0 || index >= static_cast<int>(m_vWork.size())) return;
  // Cleared before the refill, so one mismatch leads to one refill unless a later check sets the
  // flag again.
  m_bReshow = 0;
  const cEdAnimeSet& stored = CheckedAt(m_vWork, index);
  if (stored.m_vAnimes.empty()) return;
  cRefreshGuard guard(*this);
  m_Sample.Reshow(stored.m_vAnimes.front());
}

void cAnimeSetPage::DrawPreview(int tick) {
  if (!m_bInitialised || !m_hWnd) return;
  // The shift is read from its control, so the preview follows a value as it is typed. With a
  // shift of 12 and a pattern of 3, a flying row is drawn with an extra 15 and any other row with
  // 3.
  int extra = FlyingShiftOf(m_Animes.m_Ctrl.GetCurSel(), CheckedAt(m_Shifts, kFlyShift).m_Ctrl.ReadValue());
  if (!g_PreviewAnime.Tables().empty()) extra += tick ? g_PreviewAnime.Step() : g_PreviewAnime.GetPattern();
  m_Sample.DrawPreview(extra);
}

LRESULT cAnimeSetPage::AfterMessage(UINT message, WPARAM, LPARAM lParam, LRESULT result) {
  if (message == WM_NOTIFY && lParam) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->code == static_cast<UINT>(PSN_APPLY)) {
      if (g_pDatabaseWindow) g_pDatabaseWindow->Apply();
      // A dialog procedure hands its notification result back through DWLP_MSGRESULT and returns
      // TRUE. PSNRET_NOERROR tells the property sheet that the changes were accepted.
      SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, PSNRET_NOERROR);
      return TRUE;
    }
  }
  if (message == WM_DESTROY) {
    OnDatabaseSheetDestroyed();
    // Returns before the redraw below, since the page's window is being destroyed.
    return result;
  }
  DrawPreview(0);
  return result;
}
