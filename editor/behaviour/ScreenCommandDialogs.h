// The command dialogs that show something on the screen: effect, character effect, screen
// effect, picture, screen colour and background. They act at once: no time, no parallel box; the
// effect and the picture take their parallel flag from "一時停止" (the opposite of the box).
#pragma once

#include <string>
#include <vector>

#include "editor/behaviour/CommandDialog.h"
#include "editor/framework/PictureCtrl.h"
#include "editor/framework/TrackBarCtrl.h"

struct cDbLabelUse;

// The effect and the picture: a display position with coordinates and offsets, and "一時停止".
class cPlacedCommandDialog : public cCommandDialog {
 public:
  cPlacedCommandDialog(WORD templateId, cWindow* owner, const CommandEditContext& context, cModelessManager* manager,
                       cControl* anchor, int place);
  // The parallel flag: the opposite of "一時停止".
  int CheckOk() override;

 protected:
  // 1232 and the coordinate and offset edits over parameters 1-5.
  void BindPlaceRows(std::vector<int32_t>& param);
  // The coordinates only for the positions "画面座標で指定" and "ステージ座標で指定" (and `on`).
  void EnableCoordinates(int on);
};

class cCmdEffectDialog : public cPlacedCommandDialog {
 public:
  cCmdEffectDialog(WORD templateId, cWindow* owner, const CommandEditContext& context, cModelessManager* manager,
                   cControl* anchor, int place);
  void UpdateEnables() override;
  std::vector<std::string> m_vEffectLabels;
};

// The character effect (213) and the screen effect (231): an effect, its run type and loop.
class cCmdRunEffectDialog : public cCommandDialog {
 public:
  cCmdRunEffectDialog(WORD templateId, cWindow* owner, const CommandEditContext& context, cModelessManager* manager,
                      cControl* anchor, int place, int effectId, const cDbLabelUse& labels);
  std::vector<std::string> m_vEffectLabels;
};
class cCmdCharaEffectDialog : public cCmdRunEffectDialog {
 public:
  cCmdCharaEffectDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                        cModelessManager* manager, cControl* anchor, int place);
};
class cCmdScrEffectDialog : public cCmdRunEffectDialog {
 public:
  cCmdScrEffectDialog(WORD templateId, cWindow* owner, const CommandEditContext& context, cModelessManager* manager,
                      cControl* anchor, int place);
};

class cCmdPictureDialog : public cPlacedCommandDialog {
 public:
  cCmdPictureDialog(WORD templateId, cWindow* owner, const CommandEditContext& context, cModelessManager* manager,
                    cControl* anchor, int place);
  void UpdateEnables() override;
  std::vector<std::string> m_vPictureLabels;
};

class cCmdScreenColorDialog : public cCommandDialog {
 public:
  cCmdScreenColorDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                        cModelessManager* manager, cControl* anchor, int place);
  void AttachOwnCtrls() override;
  void UpdateEnables() override;
  void OnPaint() override { DrawSwatch(); }
  // The bar's current position (0 R, 1 G, 2 B, 3 %), read from the control.
  int BarPos(int index) const;
  // The 32 x 32 swatch in the colour of the R, G and B bars' current positions.
  void DrawSwatch();

  std::vector<cCtrlGroup<cTrackBarCtrl>> m_vBars;  // R, G, B, %
  cCtrlGroup<cPictureCtrl> m_Swatch;
};

class cCmdBackDialog : public cCommandDialog {
 public:
  cCmdBackDialog(WORD templateId, cWindow* owner, const CommandEditContext& context, cModelessManager* manager,
                 cControl* anchor, int place);
};
