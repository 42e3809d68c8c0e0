/*
 * Holds what the database pages share regardless of record type: starting values for new entries,
 * the change notice to the sheet, and the passing of values between the bound controls and the
 * edit buffer.
 */
#include "editor/pages/DatabasePage.h"

#include "editor/framework/ValueInputDialog.h"
#include "editor/pages/AnimePreview.h"
#include "model/EffectKinds.h"

namespace {
template <class E>
void GiveKindDefaults(E& entry, const EffectKindTable& kinds) {
  // Set first, because the parameter defaults are looked up by kind.
  entry.m_nKind = 1;
  for (int p = 0; p < kEffectParams; ++p) entry.m_naParam[p] = kinds.Param(entry.m_nKind, p).def;
}
}  // namespace

void GiveNewEntryValues(cEdAnime& entry) { entry.m_sSampleNo = static_cast<int16_t>(cSampleRange().nNoMin); }

void GiveNewEntryValues(cEdAnimeSet& entry) {
  for (cEdAnime& anime : entry.m_vAnimes) GiveNewEntryValues(anime);
}

void GiveNewEntryValues(cEdCharaEffect& entry) { GiveKindDefaults(entry, CharaEffectKind); }

void GiveNewEntryValues(cEdScrEffect& entry) { GiveKindDefaults(entry, ScrEffectKind); }

cDatabasePageBase::cDatabasePageBase(WORD templateId, cWindow* parent, cModelessManager* manager) {
  Init(templateId, parent, 0, manager);
  SetLayout(0, 0, 0, 0, 4096, 4096, WS_CHILD, 0, 0, kNoStatusBar, 0, 0);
}

cDatabasePageBase::~cDatabasePageBase() = default;

void cDatabasePageBase::NotifyChanged() {
  if (!m_hWnd) return;
  if (HWND sheet = GetParent(m_hWnd)) SendMessageA(sheet, PSM_CHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void cDatabasePageBase::RefreshExcept(const cControl* skipped) {
  // Filling a box sends a change notice; the guard makes OnCommand ignore it instead of storing it
  // as user input.
  cRefreshGuard guard(*this);
  for (cControl* control : m_CtrlList)
    if (control != skipped) control->DataToCtrl();
}

void cDatabasePageBase::StoreNonListCtrls() {
  // The list box is left out because its CtrlToData is what StoreToDatabase uses to commit the
  // working list.
  for (cControl* control : m_CtrlList)
    if (control->m_nType != kCtrlListBox) control->CtrlToData();
}

int AskDbEntryCount(cDialog* page, int* count, int maximum, const cControl* anchor) {
  // The minimum of 1 keeps the list from being emptied.
  return InputValue(page, page->m_lpManager, count, 1, maximum, "データ数", anchor, 1);
}
