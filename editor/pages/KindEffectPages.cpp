/*
 * Runs the kind-driven controls of the two effect pages: one kind combo decides the captions,
 * ranges and defaults of the parameter edits. Describe binds the controls to a record's memory and
 * must precede Attach, which uses those descriptors. From then on ShowKindParams reads the combo
 * and edits rather than the record, and ends by repainting the colour preview. m_nLastKind carries
 * the last known kind between refreshes and decides whether defaults overwrite values.
 */
#include "editor/pages/KindEffectPages.h"

#include "editor/framework/DibBitmap.h"

namespace {
constexpr int32_t kWideMin = -9999;
constexpr int32_t kWideMax = 9999;
constexpr WORD kParamIds[kEffectParams][2] = {{IDC_KE_PARAM1, IDC_KE_PARAM1_SPIN}, {IDC_KE_PARAM2, IDC_KE_PARAM2_SPIN},
                                              {IDC_KE_PARAM3, IDC_KE_PARAM3_SPIN}, {IDC_KE_PARAM4, IDC_KE_PARAM4_SPIN},
                                              {IDC_KE_PARAM5, IDC_KE_PARAM5_SPIN}};
constexpr WORD kCaptionIds[kEffectParams] = {IDC_KE_CAPTION1, IDC_KE_CAPTION2, IDC_KE_CAPTION3, IDC_KE_CAPTION4,
                                             IDC_KE_CAPTION5};
}  // namespace

void cKindParamCtrls::Describe(int32_t* kind, int32_t* params) {
  m_Kind.m_Desc = InitComboDesc<int32_t>(IDC_KE_KIND, kind, m_Kinds.names, 1);
  m_Params.resize(kEffectParams);
  m_Captions.resize(kEffectParams);
  // Each edit gets the address of its own parameter, so params must hold kEffectParams values and
  // stay in place while the descriptors are used.
  for (int p = 0; p < kEffectParams; ++p) {
    m_Params[static_cast<size_t>(p)].m_Desc =
        InitEditValDesc<int32_t>(kParamIds[p][0], &params[p], 0, kWideMax, kParamIds[p][1], 1);
    m_Captions[static_cast<size_t>(p)].m_Desc = InitButtonDesc(kCaptionIds[p]);
  }
  m_Note.m_Desc = InitButtonDesc(IDC_KE_NOTE);
  m_Colour.m_Desc = InitPictureDesc(IDC_KE_COLOUR, 32, 32);
}

void cKindParamCtrls::Attach(cDialog* page, int withColour) {
  AttachListCtrl(page, m_Kind);
  AttachCtrls(page, m_Params);
  AttachEach(page, m_Captions, false);
  m_Note.m_Ctrl.Attach(page, m_Note.m_Desc);
  m_bColour = withColour;
  if (withColour) m_Colour.m_Ctrl.Attach(page, m_Colour.m_Desc);
}

void cKindParamCtrls::WidenRanges() {
  for (auto& param : m_Params)
    if (param.m_Ctrl.m_hWnd) param.m_Ctrl.SetRange(kWideMin, kWideMax);
}

void cKindParamCtrls::ShowKindParams(int ranges, int defaults) {
  const int kind = m_Kind.m_Ctrl.GetSelData();
  const bool known = m_Kinds.IsKind(kind);
  m_Note.m_Ctrl.SetText(known ? m_Kinds.Note(kind) : "");
  for (int p = 0; p < kEffectParams; ++p) {
    cEditValCtrl<int32_t>& edit = m_Params[static_cast<size_t>(p)].m_Ctrl;
    // Param is asked before known is tested, so it must return a usable reference even for a kind
    // outside the table.
    const EffectParamDesc& desc = m_Kinds.Param(kind, p);
    m_Captions[static_cast<size_t>(p)].m_Ctrl.SetText(known ? desc.label : "");
    if (!known) continue;
    edit.Enable(desc.label[0] != '\0');
    if (ranges) {
      edit.SetRange(desc.min, desc.max);
      // The value is read and set again only after the new range is in place.
      edit.SetValue(edit.ReadValue());
    }
  }
  if (m_bColour) m_Colour.m_Ctrl.Show(kind == kColourChangeKind);
  if (!known) return;
  // Defaults need an earlier known kind: with -1 the first refresh keeps the loaded values. Going
  // from kind 13 to 5 writes the defaults of 5; choosing 13 again while 13 is shown writes
  // nothing.
  if (defaults && m_nLastKind != -1 && m_nLastKind != kind)
    for (int p = 0; p < kEffectParams; ++p) m_Params[static_cast<size_t>(p)].m_Ctrl.SetValue(m_Kinds.Param(kind, p).def);
  m_nLastKind = static_cast<int8_t>(kind);
  PaintColour();
}

void cKindParamCtrls::PaintColour() {
  if (!m_bColour) return;
  cPictureCtrl& picture = m_Colour.m_Ctrl;
  if (!picture.m_hWindowDC || !picture.m_Bitmap.m_hDC) return;
  if (m_Kind.m_Ctrl.GetSelData() != kColourChangeKind) return;
  int index = m_Params[kColourParam].m_Ctrl.ReadValue();
  // The index is clamped because the edit can be as wide as -9999 to 9999: -5 paints entry 0 and
  // 300 paints entry 255.
  if (index < 0) index = 0;
  if (index > 255) index = 255;
  const RGBQUAD& colour = g_GdiPalette[index];
  picture.m_Bitmap.Clear(RGB(colour.rgbRed, colour.rgbGreen, colour.rgbBlue));
  picture.Present();
}

cCharaEffectPage::cCharaEffectPage(WORD templateId, cWindow* parent, cModelessManager* manager)
    : cKindEffectPage(templateId, parent, manager, g_Database.m_vCharaEffect, IDC_DB_CHARA_EFFECT_LIST,
                      CharaEffectKind, 1) {}

// The last argument 0 leaves the colour picture unattached, so PaintColour returns at once on this
// page.
cScrEffectPage::cScrEffectPage(WORD templateId, cWindow* parent, cModelessManager* manager)
    : cKindEffectPage(templateId, parent, manager, g_Database.m_vScrEffect, IDC_DB_SCR_EFFECT_LIST, ScrEffectKind, 0) {
}
