// The animation-pattern dialog ("アニメパターン"): edits the frames of the animation that
// g_pEditedAnime points to, on a working copy that OK writes back and Cancel drops.
#pragma once

#include <windows.h>

#include <vector>

#include "editor/framework/EditValCtrl.h"
#include "editor/framework/ListCtrl.h"
#include "editor/framework/PictureCtrl.h"
#include "foundation/CheckCtrl.h"
#include "foundation/CtrlGroup.h"
#include "foundation/Dialog.h"
#include "model/AnimeRecords.h"

// Where the dialog was opened from.
struct cPatternOrigin {
  int bFromAnimeSet = 0;  // the animation-set page: frames cannot run commands
  int nFlyShift = 0;      // the flying frame offset the set page shows
  int nAnimeRow = 0;      // the set's animation edited (飛行 and 飛行移動 take the offset)
};

// The row text of a frame: "%d-%d" (pattern, display time), "実行 %d-%d" when it runs commands.
void AnimeFrameText(std::string& text, int index, cEdAnimeFrame* frame);

class cAnimePatternDialog : public cDialog {
 public:
  // Modal, over `parent`, placed on `anchor` (centred on it with `centre`).
  cAnimePatternDialog(WORD templateId, cWindow* parent, const cPatternOrigin* origin, cModelessManager* manager,
                      cControl* anchor, int centre);
  ~cAnimePatternDialog() override;

  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  void OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override { DrawPreview(); }
  // The frame being edited, still: the animation's stored sample at its start frame plus the
  // shown pattern (plus the flying offset for the set's flying animations).
  void DrawPreview();

  cEdAnime* m_lpAnime;
  cPatternOrigin m_Origin;
  std::vector<cEdAnimeFrame> m_vWork;
  cEdAnimeFrame m_Current;
  cCtrlGroup<cListCtrl<cEdAnimeFrame>> m_Frames;
  cCtrlGroup<cCheckCtrl<int32_t>> m_RunCommand;
  cCtrlGroup<cEditValCtrl<int32_t>> m_Pattern;
  cCtrlGroup<cEditValCtrl<int32_t>> m_Time;
  cCtrlGroup<cPictureCtrl> m_Preview;
  int m_nRefreshing = 0;

 private:
  void RefreshExceptList();
  static INT_PTR CALLBACK StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
};

// The live dialog (null when none).
extern cAnimePatternDialog* g_pAnimePatternDialog;
