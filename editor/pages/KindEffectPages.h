// The character-effect page ("キャラエフェクト") and the screen-effect page ("画面エフェクト"):
// a name, a kind and five parameters whose captions, ranges and defaults come from the kind's
// descriptors; the character-effect page previews the colour of its "色変化" kind.
#pragma once

#include <cstdint>

#include "editor/framework/ComboCtrl.h"
#include "editor/framework/EditValCtrl.h"
#include "editor/framework/PictureCtrl.h"
#include "editor/pages/DatabasePage.h"
#include "model/EffectKinds.h"

// The kind whose colour the character-effect page previews, and the parameter holding it.
constexpr int kColourChangeKind = 13;
constexpr int kColourParam = 3;  // parameter 4

// The part of both pages that the kind drives.
class cKindParamCtrls {
 public:
  explicit cKindParamCtrls(const EffectKindTable& kinds) : m_Kinds(kinds) {}

  // Describes the kind combo and the five edits over an effect record.
  void Describe(int32_t* kind, int32_t* params);
  void Attach(cDialog* page, int withColour);
  // The parameters' ranges widened before another entry is loaded.
  void WidenRanges();
  // The kind refresh: note and captions of the shown kind, edits enabled by caption; with
  // `ranges` the edits take the kind's ranges; with `defaults` a kind other than the last
  // applied one puts its defaults into the edits. A kind outside the table shows no note and
  // no captions and leaves the edits' values and ranges alone.
  void ShowKindParams(int ranges, int defaults);
  // The preview of the colour that the project palette holds at parameter 4 (kind 13 only).
  void PaintColour();

  const EffectKindTable& m_Kinds;
  cCtrlGroup<cComboCtrl<int32_t>> m_Kind;
  std::vector<cCtrlGroup<cEditValCtrl<int32_t>>> m_Params;
  std::vector<cCtrlGroup<cStaticCtrl>> m_Captions;
  cCtrlGroup<cStaticCtrl> m_Note;
  cCtrlGroup<cPictureCtrl> m_Colour;
  int m_bColour = 0;
  int8_t m_nLastKind = -1;
  int m_bPendingRefresh = 0;  // an entry was loaded: the ranges are applied after the refill
};

template <class Derived, class T>
class cKindEffectPage : public cDatabasePage<Derived, T> {
 public:
  using Base = cDatabasePage<Derived, T>;
  cKindEffectPage(WORD templateId, cWindow* parent, cModelessManager* manager, std::vector<T>& list, WORD listId,
                  const EffectKindTable& kinds, int withColour)
      : Base(templateId, parent, manager, list, {listId, 1, kDbMaxEntries, nullptr}),
        m_Ctrls(kinds),
        m_bWithColour(withColour) {
    m_Ctrls.Describe(&this->m_Current.m_nKind, this->m_Current.m_naParam);
  }

  void AttachPageCtrls() { m_Ctrls.Attach(this, m_bWithColour); }
  void OnEntryLoaded() {
    m_Ctrls.WidenRanges();
    m_Ctrls.m_bPendingRefresh = 1;
  }
  // At initialisation (before the page counts as initialised): both flags.
  void UpdatePageEnables() {
    if (!this->m_bInitialised) {
      m_Ctrls.ShowKindParams(1, 1);
      m_Ctrls.m_bPendingRefresh = 0;
    }
  }
  int OnPageCommand(WPARAM wParam) {
    if (LOWORD(wParam) == IDC_KE_KIND && this->m_bInitialised) m_Ctrls.ShowKindParams(1, 1);
    return 1;
  }
  // Once the loaded entry is shown whole (not from a notice of the refill itself): the
  // refresh with the ranges flag; then the paint step.
  LRESULT AfterMessage(UINT, WPARAM, LPARAM, LRESULT result) {
    if (!this->m_bInitialised || !this->m_hWnd) return result;
    if (m_Ctrls.m_bPendingRefresh && !this->m_nRefreshing) {
      m_Ctrls.m_bPendingRefresh = 0;
      cRefreshGuard guard(*this);
      m_Ctrls.ShowKindParams(1, 0);
    }
    this->OnPaint();
    return result;
  }
  void OnPaint() override {
    if (this->m_bInitialised && m_bWithColour) m_Ctrls.PaintColour();
  }

  cKindParamCtrls m_Ctrls;
  int m_bWithColour;
};

class cCharaEffectPage : public cKindEffectPage<cCharaEffectPage, cEdCharaEffect> {
 public:
  cCharaEffectPage(WORD templateId, cWindow* parent, cModelessManager* manager);
};

class cScrEffectPage : public cKindEffectPage<cScrEffectPage, cEdScrEffect> {
 public:
  cScrEffectPage(WORD templateId, cWindow* parent, cModelessManager* manager);
};
