/*
 * Ties the sample kind, number, start frame and preview controls to one animation's fields and
 * limits them by the kind shown. Attach comes first; after it, Bind can move the controls to
 * another animation, and ApplyRules sets the limits that fit the kind now selected. The other
 * methods take the values from the controls rather than from the bound animation, so they work on
 * what the user sees.
 */
#include "editor/pages/SampleCtrls.h"

#include "editor/pages/AnimePreview.h"
#include "editor/pages/GraphicPicker.h"
#include "resources/DatabaseIds.h"

void cSampleCtrls::Bind(cDialog* dialog, cEdAnime* anime) {
  m_lpAnime = anime;
  m_Kind.m_Desc = InitComboDesc<char>(IDC_SAMPLE_KIND, &anime->m_cSampleKind, SampleKindLabels, 0);
  // A default-constructed range supplies the first limits; ApplyRules replaces them with those of
  // the kind shown.
  const cSampleRange range;
  m_Number.m_Desc = InitEditValDesc<int16_t>(IDC_SAMPLE_NO, &anime->m_sSampleNo, range.nNoMin, range.nNoMax,
                                             IDC_SAMPLE_NO_SPIN, 1);
  m_Start.m_Desc = InitEditValDesc<int16_t>(IDC_SAMPLE_START, &anime->m_sSampleStart, range.nStartMin,
                                            range.nStartMax, IDC_SAMPLE_START_SPIN, 1);
  if (!m_bAttached || !dialog) return;
  ReattachListCtrl(dialog, m_Kind);
  ReattachListCtrl(dialog, m_Number);
  ReattachListCtrl(dialog, m_Start);
}

void cSampleCtrls::Attach(cDialog* dialog, cEdAnime* anime) {
  // Cleared so that Bind only fills the descriptors here and does not reattach controls that are
  // attached just below.
  m_bAttached = 0;
  Bind(dialog, anime);
  AttachListCtrl(dialog, m_Kind);
  AttachListCtrl(dialog, m_Number);
  AttachListCtrl(dialog, m_Start);
  m_Preview.m_Desc = InitPictureDesc(IDC_ANIME_PREVIEW, 32, 32);
  m_Preview.m_Ctrl.Attach(dialog, m_Preview.m_Desc);
  m_bAttached = 1;
}

void cSampleCtrls::ApplyRules(int charaExcEntries) {
  const cSampleRange range = SampleRangeOf(ShownKind(), charaExcEntries);
  cEditValCtrl<int16_t>& number = m_Number.m_Ctrl;
  number.SetRange(static_cast<int16_t>(range.nNoMin), static_cast<int16_t>(range.nNoMax));
  number.Reshow();
  cEditValCtrl<int16_t>& start = m_Start.m_Ctrl;
  // With the start frame disabled, its old limits and shown value stay as they were.
  if (range.bStartEnabled) {
    start.SetRange(static_cast<int16_t>(range.nStartMin), static_cast<int16_t>(range.nStartMax));
    start.Reshow();
  }
  start.Enable(range.bStartEnabled);
  // Without an owner the handle is null, GetDlgItem finds nothing and the button is skipped.
  if (HWND pick = GetDlgItem(m_Kind.m_Ctrl.m_lpOwner ? m_Kind.m_Ctrl.m_lpOwner->m_hWnd : nullptr, IDC_SAMPLE_PICK))
    EnableWindow(pick, range.bPickEnabled);
}

int cSampleCtrls::DiffersFrom(const cEdAnime& stored) {
  return stored.m_sSampleNo != ShownNumber() || stored.m_sSampleStart != ShownStart() ? 1 : 0;
}

void cSampleCtrls::Reshow(const cEdAnime& stored) {
  if (stored.m_sSampleNo != ShownNumber()) m_Number.m_Ctrl.SetValue(stored.m_sSampleNo);
  if (stored.m_sSampleStart != ShownStart()) m_Start.m_Ctrl.SetValue(stored.m_sSampleStart);
}

int cSampleCtrls::Pick(cWindow* page, const cControl* button) {
  int16_t picked = static_cast<int16_t>(ShownNumber());
  if (!PickGraphic(&picked, ShownKind(), page, button)) return 0;
  m_Number.m_Ctrl.SetValue(picked);
  return 1;
}

void cSampleCtrls::DrawPreview(int extraFrames) {
  cPictureCtrl& picture = m_Preview.m_Ctrl;
  if (!picture.m_hWindowDC || !picture.m_Bitmap.m_hDC) return;
  // Start frame 3 with 2 extra frames draws frame 5.
  DrawSamplePreview(picture.m_Bitmap, ShownKind(), ShownNumber(), ShownStart() + extraFrames);
  picture.Present();
}
