// The ten databases of the sample: animations of the hero and the enemies, the boss's dedicated
// bitmap, a sword, the spark and explosion effects, two character effects, two screen effects, a
// picture, the sounds and two pieces of music.
#include <initializer_list>
#include <utility>

#include "model/EffectKinds.h"
#include "model/GraphicSource.h"
#include "sample/SampleContent.h"
#include "sample/SampleRecords.h"

namespace sample {

namespace {

// An animation of (pattern, tenths of a second) frames.
cEdAnime Anime(const char* name, std::initializer_list<std::pair<int, int>> frames, int sample = kGfxHero,
               char kind = kGraphicChara) {
  cEdAnime a;
  a.m_strName = name;
  a.m_vFrames.clear();
  for (const auto& fr : frames) {
    cEdAnimeFrame f;
    f.m_nPattern = fr.first;
    f.m_nTime = fr.second;
    a.m_vFrames.push_back(f);
  }
  a.m_sSampleNo = static_cast<int16_t>(sample);
  a.m_cSampleKind = kind;
  return a;
}

// A basic animation set: standing, walking, flying, flying move.
cEdAnimeSet AnimeSet(const char* name, const cEdAnime& stand, const cEdAnime& walk, const cEdAnime& fly,
                     const cEdAnime& flyMove) {
  cEdAnimeSet s;
  s.m_strName = name;
  s.m_vAnimes = {stand, walk, fly, flyMove};
  for (int i = 0; i < kAnimeSetSlots; ++i) s.m_vAnimes[static_cast<size_t>(i)].m_strName = AnimeSetSlotNames[i];
  return s;
}

template <class T>
T FileEntry(const char* name, const char* file) {
  T e;
  e.m_strName = name;
  e.m_strFile = file;
  return e;
}

template <class T>
T KindEffect(const EffectKindTable& kinds, const char* name, int kind) {
  T e;
  e.m_strName = name;
  e.m_nKind = kind;
  for (int i = 0; i < kEffectParams; ++i) e.m_naParam[i] = kinds.Param(kind, i).def;
  return e;
}

cEdEffect Effect(const char* name, const char* file, int cells, int time) {
  cEdEffect e;
  e.m_strName = name;
  e.m_strFile = file;
  e.m_nCellWidth = 32;
  e.m_nCellHeight = 32;
  e.m_vFrames.clear();
  for (int i = 0; i < cells; ++i) {
    cEdEffectFrame f;
    f.m_nCell = i;
    f.m_nTime = time;
    e.m_vFrames.push_back(f);
  }
  return e;
}

}  // namespace

void FillDatabase(cEdDatabase& db) {
  db.SetDefault();

  // The entries the defaults give keep their sample within the range of the pages' boxes, which
  // start at graphic 1: a page that stores them untouched writes what they hold.
  for (cEdAnime& anime : db.m_vAnimeSet[0].m_vAnimes) anime.m_sSampleNo = kGfxHero;
  db.m_vAnime.resize(kAnimeActionA + 1);
  db.m_vAnime[kAnimeActionA].m_sSampleNo = kGfxHero;
  db.m_vAnime.push_back(Anime("ショットの構え", {{kHeroShot, 2}}));
  db.m_vAnime.push_back(Anime("ソードの構え", {{kHeroSword, 3}}));

  db.m_vAnimeSet.resize(1);
  db.m_vAnimeSet.push_back(AnimeSet("主人公", Anime("", {{kHeroStand, 5}, {kHeroStand + 1, 5}}),
                                    Anime("", {{kHeroWalk, 1}, {kHeroWalk + 1, 1}, {kHeroWalk + 2, 1}, {kHeroWalk + 3, 1}}),
                                    Anime("", {{kHeroJump, 1}}), Anime("", {{kHeroJump, 1}})));
  db.m_vAnimeSet.push_back(AnimeSet("歩く敵", Anime("", {{0, 4}, {1, 4}}, kGfxWalker),
                                    Anime("", {{2, 2}, {3, 2}}, kGfxWalker), Anime("", {{0, 4}}, kGfxWalker),
                                    Anime("", {{2, 2}, {3, 2}}, kGfxWalker)));
  db.m_vAnimeSet.push_back(AnimeSet("飛ぶ敵", Anime("", {{0, 1}, {1, 1}}, kGfxFlier),
                                    Anime("", {{0, 1}, {1, 1}}, kGfxFlier), Anime("", {{0, 1}, {1, 1}}, kGfxFlier),
                                    Anime("", {{0, 1}, {1, 1}}, kGfxFlier)));
  cEdAnimeSet still = AnimeSet("動かない", Anime("", {{0, 5}, {1, 5}}, kGfxTurret),
                               Anime("", {{0, 5}, {1, 5}}, kGfxTurret), Anime("", {{0, 5}, {1, 5}}, kGfxTurret),
                               Anime("", {{0, 5}, {1, 5}}, kGfxTurret));
  // Its characters (the turret, the moving block, the sign) have one picture whatever they are:
  // being a block or invincible moves it to no other cells.
  still.m_nInvincibleShift = 0;
  still.m_nBlockShift = 0;
  db.m_vAnimeSet.push_back(still);
  db.m_vAnimeSet.push_back(AnimeSet("ボス", Anime("", {{0, 4}, {1, 4}}, kExcBoss, kGraphicCharaExc),
                                    Anime("", {{2, 2}, {3, 2}}, kExcBoss, kGraphicCharaExc),
                                    Anime("", {{4, 2}}, kExcBoss, kGraphicCharaExc),
                                    Anime("", {{4, 2}, {5, 2}}, kExcBoss, kGraphicCharaExc)));

  db.m_vCharaExcBmp.resize(1);
  cEdCharaExcBmp boss;
  boss.m_strName = "ボス";
  boss.m_strFile = kBossBitmap;
  boss.m_bGiant = 1;
  boss.m_nGiantSize = kBossCell / 32;
  db.m_vCharaExcBmp.push_back(boss);

  db.m_vSwordType.resize(1);
  cEdSwordType sword;
  sword.m_strName = "ロングソード";
  sword.m_strLeftBmp = kSwordLeftBitmap;
  sword.m_strRightBmp = kSwordRightBitmap;
  sword.m_vPositions.clear();
  // Three swings from above the head to the front: source cells of 32 x 32 left to right.
  const int offsets[3][3] = {{-8, -24, kSwordUp}, {-24, -12, kSwordFront}, {-28, 4, kSwordFront}};
  for (int i = 0; i < 3; ++i) {
    cEdSwordPos p;
    p.m_nOffsetX = offsets[i][0];
    p.m_nOffsetY = offsets[i][1];
    p.m_nDirection = offsets[i][2];
    p.m_nSrcX = 32 * i;
    p.m_nSrcY = 0;
    p.m_nWidth = 32;
    p.m_nHeight = 32;
    p.m_nTime = 1;
    sword.m_vPositions.push_back(p);
  }
  db.m_vSwordType.push_back(sword);

  db.m_vEffect.resize(1);
  db.m_vEffect.push_back(Effect("火花", kSparkBitmap, 4, 1));
  db.m_vEffect.push_back(Effect("爆発", kExplosionBitmap, 6, 1));

  db.m_vCharaEffect.resize(1);
  db.m_vCharaEffect.push_back(KindEffect<cEdCharaEffect>(CharaEffectKind, "点滅", 6));
  db.m_vCharaEffect.push_back(KindEffect<cEdCharaEffect>(CharaEffectKind, "破裂", 1));
  db.m_vScrEffect.resize(1);
  db.m_vScrEffect.push_back(KindEffect<cEdScrEffect>(ScrEffectKind, "振動（横）", 2));
  db.m_vScrEffect.push_back(KindEffect<cEdScrEffect>(ScrEffectKind, "円", 10));
  db.FixEffectKinds();

  db.m_vPicture.resize(1);
  db.m_vPicture.push_back(FileEntry<cEdPicture>("看板", kSignPicture));

  db.m_vSound.resize(1);
  const char* const soundNames[kSoundEntries] = {"", "ジャンプ", "ショット", "ソード", "コイン", "1UP", "回復", "爆発", "バネ"};
  for (int i = 1; i < kSoundEntries; ++i) db.m_vSound.push_back(FileEntry<cEdSound>(soundNames[i], kSoundFiles[i]));

  db.m_vBgm.resize(1);
  db.m_vBgm.push_back(FileEntry<cEdBgm>("ステージ", kStageMusic));
  db.m_vBgm.push_back(FileEntry<cEdBgm>("タイトル", kTitleMusic));
}

}  // namespace sample
