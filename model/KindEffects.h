// Character effects ("キャラエフェクト") and screen effects ("画面エフェクト"): a kind of the
// record's vocabulary (EffectKinds.h) tuned by five parameters. Entry 0 of either database list
// stands for no effect and has kind 0.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "foundation/Record.h"
#include "model/EffectKinds.h"

// The shape both effect records share.
class cEdKindEffect : public cRecord {
 public:
  std::string m_strName;
  int32_t m_nKind = 1;                      // 0 = no effect
  int32_t m_naParam[kEffectParams] = {};    // meaning given by the kind's descriptors

  void SetDefault();
  void RegisterFields(int version) override;

 protected:
  // Files before version 511 held another value in the roughness parameter of the wave and
  // circle kinds: it takes the kind's default.
  struct OldParam {
    int kind;
    int index;  // 0 = parameter 1
  };
  void UpgradeParams(const EffectKindTable& kinds, std::initializer_list<OldParam> oldParams);
};

class cEdCharaEffect : public cEdKindEffect {
 public:
  cEdCharaEffect();
  void Read(FILE* f) override;
};

class cEdScrEffect : public cEdKindEffect {
 public:
  cEdScrEffect();
  void Read(FILE* f) override;
};
