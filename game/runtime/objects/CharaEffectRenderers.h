// The character-effect renderers: while a character runs a character effect it is drawn by the
// renderer of the effect's kind instead of the plain blit. Each kind has a drawing, which changes
// nothing, and a step of its effect state for the frame after the drawing, which reports the
// frame in which the effect finished.
#pragma once

#include <cstdint>

#include "game/runtime/objects/GraphicLookup.h"

struct DDSURFACEDATA;
class cChara;

// The graphic of the character's current frame with the colour it is drawn in.
struct cCharaEffectSource {
  cGraphicSource m_Graphic;      // m_pSurfaces[0] the sheet, [1] its alternate copy
  int32_t m_bColoured = 0;       // draw with the colour pair
  int32_t m_naColour[2] = {0, 0};  // Direct3D diffuse colour and texture colour operation
  int32_t m_nX = 0, m_nY = 0;      // where the cell is drawn on the screen
};

// m_Draw (character, target, source) draws the frame; m_Step (character, hold) then steps the
// effect (hold: a held frame, in which only a blink's due flip happens), 1 in the frame the
// effect finished.
struct cCharaEffectRenderer {
  void (*m_Draw)(const cChara& chara, DDSURFACEDATA* target, const cCharaEffectSource& source);
  int (*m_Step)(cChara& chara, int hold);
};

// Indexed by the kind of the effect record: 0 the plain drawing, 1-16 the effect kinds.
extern const cCharaEffectRenderer CharacterEffectRenderers[17];

// The character drawn by the renderer of its running effect (entry 0 without one) at the
// source's position. An open sprite batch (the stage's objects) is drawn before an effect and
// goes on after it, so the quads queued before the effect are kept and the effect's work
// surfaces hold its own cell when it reads them.
void DrawCharaEffect(const cChara& chara, DDSURFACEDATA* target, const cCharaEffectSource& source);
// The step of the running effect that follows its drawing; when it reports the end the
// character's effect number becomes 0. The step's result.
int AdvanceCharaEffect(cChara& chara, int hold);
// Both, as one frame: the drawing at the character's screen rectangle (unless `draw` is 0), then
// the step.
int DrawCharaWithEffect(cChara& chara, DDSURFACEDATA* target, const cCharaEffectSource& source, int hold, int draw);

// 拡大: how many pixels the character grows by at value v (32 = normal size) with size factor s;
// the stretched branch halves the growth of a large character.
int GrowthOf(double v, int s, bool stretched);

// The work surfaces the renderers prepare cells in, chosen once by the display mode and the
// System.ini option DD_VideoStretch: A is surface 67 when DirectDraw stretches in video memory,
// else 68; B is 68 under DirectDraw, else 70.
void SelectCharaEffectWork(int videoStretch);
