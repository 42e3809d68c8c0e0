// Character effects and screen effects while they run.
//
// At start-up every record of the two effect lists becomes two templates, one to play it
// forwards and one to play it backwards, so that starting an effect during play is a plain copy.
// A running effect is a cEffectState: each character holds one for its character effect and the
// stage scene one for its screen effect. The template tables hold cEffectState as well, filled
// by cCharaEffectParams::Setup / cScrEffectParams::Setup with the play fields left 0.
#pragma once

#include <cstdint>
#include <vector>

#include "model/KindEffects.h"

class cEffectState {
 public:
  int16_t m_nEffect = 0;                      // effect number; 0 = none
  const cEdKindEffect* m_lpRecord = nullptr;  // normal list's record, or the reversed copy's
  int32_t m_nMode = 0;                        // 0 forwards, 1 backwards, 2 forwards then backwards
  int32_t m_bLoop = 0;                        // restart instead of finishing
  int32_t m_bReversed = 0;                    // the backward template is in use
  int32_t m_nCount = 0;                       // 0 at every start and restart

  // The value area, copied from the template. Character layout: m_nStart, m_nEnd, m_dValue,
  // m_dStep, m_nPhase (wave phase or blink counter), m_bShown (visibility of blink and
  // translucency). Screen layout: m_dValue, m_dValue2, m_dStep, m_nA, m_nB.
  int32_t m_nStart = 0;
  int32_t m_nEnd = 0;
  double m_dValue = 0;
  double m_dValue2 = 0;
  double m_dStep = 0;
  int32_t m_nPhase = 0;
  int32_t m_bShown = 0;
  int32_t m_nA = 0;
  int32_t m_nB = 0;

  // Starts effect n (mode 1 takes the backward template).
  void StartChara(int n, int mode, int loop);
  void StartScreen(int n, int mode, int loop);
  // One frame of a character effect: 1 when it has finished. The value is compared exactly.
  int AdvanceChara();
  // One frame of a screen effect between the caller's bounds with the caller's step, the value
  // compared truncated to an int: 1 when it has finished.
  int AdvanceScreen(int start, int end, double step);
  // Back to effect 0 with every running counter 0.
  void Reset();

  // The other direction for 往復実行 (forwards then backwards), the same for a loop.
  void RestartChara();
  void RestartScreen();

 protected:
  void CopyValues(const cEffectState& from);
  template <class Table>
  void StartFrom(Table& normal, Table& reversed, int n, int mode, int loop);
  template <class Table>
  void RestartFrom(Table& normal, Table& reversed);
  // Past the end: the restart for a loop or the way back, 0; else 1.
  int PastTheEnd(void (cEffectState::*restart)());
};

// The template role of cEffectState in the character-effect tables.
class cCharaEffectParams : public cEffectState {
 public:
  // Fills this template from character-effect record n: the normal list's, or with `backwards`
  // the reversed copy's, whose start and end it swaps first.
  void Setup(int n, int backwards);
};

// The template role of cEffectState in the screen-effect tables.
class cScrEffectParams : public cEffectState {
 public:
  void Setup(int n, int backwards);
};

// The copies of the two effect lists that the backward templates point into.
extern std::vector<cEdCharaEffect>& g_CharaEffectListRev;
extern std::vector<cEdScrEffect>& g_ScrEffectListRev;
// The templates: entry n forwards and backwards for record n of each list.
extern std::vector<cCharaEffectParams>& g_CharaEffectParams;
extern std::vector<cCharaEffectParams>& g_CharaEffectParamsRev;
extern std::vector<cScrEffectParams>& g_ScrEffectParams;
extern std::vector<cScrEffectParams>& g_ScrEffectParamsRev;

// The parameters that divide or bound loops (run time, number of bands or waves, roughness) of
// every record of both database lists, clamped into the ranges the editor allows; then the
// reversed copies made from the lists.
void PrepareEffectLists();
// One template per record, forwards and backwards (after PrepareEffectLists).
void BuildCharaEffectInstances(std::vector<cCharaEffectParams>& normal, std::vector<cCharaEffectParams>& reversed);
void BuildScrEffectInstances(std::vector<cScrEffectParams>& normal, std::vector<cScrEffectParams>& reversed);
// PrepareEffectLists and both builders into the program's tables.
void BuildEffectTemplates();
