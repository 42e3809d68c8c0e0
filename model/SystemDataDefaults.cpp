// The system data's defaults, the steps that bring older files up to the current version, and
// the label tables of its settings.
#include "model/SystemData.h"

#include "model/ListInsert.h"

// An empty string ends the table, as it does the label tables below, so a new name has to go
// before it.
const char* const FontNameTable[] = {
    "System", "Terminal", "FixedSys", "Roman", "Script", "Modern", "Small Fonts", "MS Serif", "WST_Czec",
    "WST_Engl", "WST_Fren", "WST_Germ", "WST_Ital", "WST_Span", "WST_Swed", "Courier", "MS Sans Serif",
    "Marlett", "Arial", "Arial CE", "Arial CYR", "Arial Greek", "Arial TUR", "Arial Baltic", "Courier New",
    "Courier New CE", "Courier New CYR", "Courier New Greek", "Courier New TUR", "Courier New Baltic",
    "Lucida Console", "Lucida Sans Unicode", "Times New Roman", "Times New Roman CE", "Times New Roman CYR",
    "Times New Roman Greek", "Times New Roman TUR", "Times New Roman Baltic", "Wingdings", "Symbol", "Verdana",
    "Arial Black", "Comic Sans MS", "Impact", "Georgia", "Franklin Gothic Medium", "Palatino Linotype", "Tahoma",
    "Trebuchet MS", "Webdings", "Estrangelo Edessa", "Gautami", "Latha", "Mangal", "MV Boli", "Raavi", "Shruti",
    "Tunga", "Sylfaen", "ＭＳ ゴシック", "ＭＳ Ｐゴシック", "MS UI Gothic", "ＭＳ 明朝", "ＭＳ Ｐ明朝",
    "Microsoft Sans Serif", "Gulim", "GulimChe", "Dotum", "DotumChe", "Batang", "BatangChe", "Gungsuh",
    "GungsuhChe", "SimSun", "NSimSun", "SimSun-PUA", "SimHei", "MingLiU", "PMingLiU", "Arial Narrow",
    "Book Antiqua", "Bookman Old Style", "Century", "Century Gothic", "Garamond", "MS Outlook", "HGｺﾞｼｯｸE",
    "HGPｺﾞｼｯｸE", "HGSｺﾞｼｯｸE", "HG丸ｺﾞｼｯｸM-PRO", "HG創英角ｺﾞｼｯｸUB", "HGP創英角ｺﾞｼｯｸUB", "HGS創英角ｺﾞｼｯｸUB",
    "HG創英角ﾎﾟｯﾌﾟ体", "HGP創英角ﾎﾟｯﾌﾟ体", "HGS創英角ﾎﾟｯﾌﾟ体", "HG正楷書体-PRO", "InMusicSym", "Kartika", "Vrinda",
    "メイリオ", "MT Extra", "HGｺﾞｼｯｸM", "HGPｺﾞｼｯｸM", "HGSｺﾞｼｯｸM", "HG行書体", "HGP行書体", "HGS行書体",
    "HG教科書体", "HGP教科書体", "HGS教科書体", "HG明朝B", "HGP明朝B", "HGS明朝B", "HG明朝E", "HGP明朝E",
    "HGS明朝E", "HG創英ﾌﾟﾚｾﾞﾝｽEB", "HGP創英ﾌﾟﾚｾﾞﾝｽEB", "HGS創英ﾌﾟﾚｾﾞﾝｽEB", "OCRB", "Sydnie", ""};

const char* const BitmapFormatLabels[] = {"256色(8bit) カラーパレットあり", "1677万色(24bit) カラーパレットなし", ""};
const char* const DirectDrawDepthLabels[] = {"32bit(1677万色)", "16bit(32768色)", "8bit(256色)", ""};
// Unlike the DirectDraw table, this one has no 8-bit entry: index 2 is already the closing empty
// string here.
const char* const Direct3DDepthLabels[] = {"32bit(1677万色)", "16bit(32768色)", ""};

namespace {

// The position of a term is its identity: Upgrade inserts terms that older files lack at fixed
// indices so that they end up in this order. There must be kTermCount texts, since a null pointer
// must not be turned into a std::string.
const char* const kDefaultTerms[kTermCount] = {
    "ワールド", "ステージ", "スコア", "ハイスコア", "トータルスコア", "スコア", "残り時間", "クリア時間", "残りHP", "残りSP",
    "ステージに挑む", "やっぱりやめる", "セーブする", "やっぱりやめる", "オートセーブＯＮ", "オートセーブＯＦＦ",
    "保存先が不明です！一度は「セーブ」して下さい！", "タイトルへ戻る", "やっぱりやめる", "しゅうりょう", "つづける",
    "リトライ", "リトライ", "マップへ戻る", "Vキーでジャンルの切り替え", "スペースキーでタイトルへ戻る",
    "スペースキーで終了", "F3キーでランキングへ登録"};

void InsertKey(std::vector<cEdIniKey>& keys, int i, const char* key, int32_t value) {
  // Sizing comes first so that slot i exists however few keys the file held; a list longer than
  // kIniKeys is cut. The new key is then written over slot i, after the shift.
  keys.resize(kIniKeys);
  ShiftUp(keys, i);
  CheckedAt(keys, i).SetNumber(key, value);
}

void InsertTerm(std::vector<std::string>& terms, int i, const char* text) { InsertAt<std::string>(terms, kTermCount, i, text); }

template <class T>
void GrowTo(std::vector<T>& v, int count) {
  // A list that is long enough is left alone, even if it is longer. Entries added by resize are
  // value-initialised, so numbers become 0 and strings empty.
  if (v.size() < static_cast<size_t>(count)) v.resize(static_cast<size_t>(count));
}

// N is deduced from the braced texts, so the menu gets exactly one fresh item per text.
template <class T, size_t N>
void SetMenu(std::vector<cEdMenuItem>& menu, const T (&texts)[N]) {
  menu.assign(N, cEdMenuItem());
  for (size_t i = 0; i < N; ++i) CheckedAt(menu, static_cast<int>(i)).m_strText = texts[i];
}

}  // namespace

void cEdSystemData::SetDefault() {
  // The steps below overwrite what Clear leaves, so it has to run first.
  Clear();
  m_nScorePer1Up = 100;
  m_bHideObjectsOnPause = 1;
  m_nFont = kDefaultFont;
  m_bReplaySaveKeys = 1;
  m_bTitlePicture = 1;
  m_bStoryShareLives = m_bStoryMapOnDeath = m_bStoryLivesOnMap = 1;
  m_nChallengeWorlds = 40;
  m_bChallengeAllWorlds = 1;
  m_bStoryHighScore = m_bStoryTotalScore = m_bChallengeHighScore = m_bChallengeTotalScore = 1;
  m_bStoryResetVars = m_bChallengeResetVars = m_bFreeResetVars = 1;
  m_bStoryRetry = m_bChallengeRetry = 1;
  m_nInvincibleEffectSpeed = 16;
  m_nD3DDepthForBpp0 = 0;
  m_nDDDepthForBpp0 = 2;

  m_bbStock.assign(kStockTargets, 0);
  for (int target : {kStockGraphic, kStockAnimeSet, kStockMaxHp, kStockMaxSp, kStockBodyPower, kStockBodyImpact,
                     kStockImpactResistance, kStockInertiaStop, kStockBehaviour})
    CheckedAt(m_bbStock, target) = 1;
  m_bbStockReset.assign(kStockTargets, 0);
  CheckedAt(m_bbStockReset, kStockHp) = 1;
  CheckedAt(m_bbStockReset, kStockSp) = 1;

  m_vStatusItems.assign(kStatusItems, cEdStatusItem());
  // The row number is the status item's index, and there must be kStatusItems rows: a missing one
  // would hold a null label.
  const struct {
    const char* label;
    int32_t digits;
  } status[kStatusItems] = {{"スコア", 4}, {"スコア", 3}, {"HP", 0}, {"SP", 0}, {"人", 2}};
  for (int i = 0; i < kStatusItems; ++i) {
    cEdStatusItem& item = CheckedAt(m_vStatusItems, i);
    item.m_bShow = 1;
    item.m_bSymbol = 1;
    item.m_strLabel = status[i].label;
    item.m_nDigits = status[i].digits;
  }

  m_nnLives = {5, 5, 5, 99};
  m_nnUnlimitedLives = {1, 1, 1, 1};
  m_vRanking.assign(kGameKinds, cEdFlagSet());
  // Only these three kinds get a sized genre list here; other entries stay as cEdFlagSet
  // constructs them.
  for (int kind : {kGameStory, kGameChallenge, kGameFree}) {
    cEdFlagSet& set = CheckedAt(m_vRanking, kind);
    set.m_bEnabled = 1;
    set.m_bbGenres.assign(kRankingGenres, 1);
  }

  SetMenu(m_vTitleMenu, {"はじめから", "つづきから", "チャレンジ", "フリー", "リプレイ", "オプション", "しゅうりょう"});
  SetMenu(m_vWorldMapMenu, {"セーブ", "オートセーブ", "もどる", "タイトルへ"});
  SetMenu(m_vOptionMenu, {"カラー", "BGM", "SE", "ランキング登録", "ランキング登録名", "もどる"});
  m_vRankingKinds = {"手動登録（登録名入力）", "手動登録（登録名固定）", "自動登録（登録名入力）", "自動登録（登録名固定）"};
  m_vTerms.assign(kDefaultTerms, kDefaultTerms + kTermCount);
  m_vSoundFiles.assign(kSystemSounds, std::string());
  m_nnBgm.assign(kMenuBgms, 0);
  m_bbBgmLoop.assign(kMenuBgms, 1);

  m_vIniKeys.assign(kIniKeys, cEdIniKey());
  // Upgrade addresses these keys by row number, for example 3 for VSync and 9 for English, so the
  // rows cannot be reordered alone.
  const struct {
    const char* key;
    int32_t value;
  } keys[kIniKeys] = {{"Direct3D", 2},     {"WindowMode", 0},   {"Bpp", 0},           {"VSync", 2},   {"D3D_FontCache", 0},
                      {"DD_FontCache", 1}, {"DD_VideoStretch", 0}, {"ShowFps", 1}, {"FreeStage", 0}, {"English", 0}};
  for (int i = 0; i < kIniKeys; ++i) CheckedAt(m_vIniKeys, i).SetNumber(keys[i].key, keys[i].value);
  // Row 8 went through SetNumber in the loop like the others and is now replaced by a text entry.
  // The 8 has to follow the row if the table changes.
  CheckedAt(m_vIniKeys, 8).SetText("FreeStage", "");
}

// Each step applies to a file older than its version, in ascending order; a step that touches a
// list the file did not hold works on what the list held before the read.
void cEdSystemData::Upgrade(int version) {
  // A file of version 190 skips the steps up to 188 and takes those from 191 on. The indices in a
  // step fit the list as the earlier steps leave it, so a new step belongs at the end.
  if (version < 113) m_bTestFlowsAlways = 0;
  if (version < 157) m_bTitlePicture = 0;
  if (version < 167) m_bStoryHighScore = m_bStoryTotalScore = m_bChallengeHighScore = m_bChallengeTotalScore = 1;
  // This index is not the final one: the insertion at 14 below moves the flag to 17, and the one
  // at 9 moves it on to 18.
  if (version < 168) InsertAt<uint8_t>(m_bbStock, kStockTargets, 16, 1);
  if (version < 169) {
    InsertAt(m_vWorldMapMenu, kWorldMapMenuItems, 1, cEdMenuItem(1, "オートセーブ"));
    // All three go in at 12, last one first, so they end up as ON at 12, OFF at 13 and the message
    // at 14. The HP and SP terms inserted below then move them to 14, 15 and 16, their places in
    // kDefaultTerms.
    InsertTerm(m_vTerms, 12, "保存先が不明です！一度は「セーブ」して下さい！");
    InsertTerm(m_vTerms, 12, "オートセーブＯＦＦ");
    InsertTerm(m_vTerms, 12, "オートセーブＯＮ");
  }
  if (version < 170) m_bEvenSpacing = 0;
  if (version < 181) {
    for (cEdFlagSet& set : m_vRanking) {
      // The list needs its full length before the two genres are indexed; flags already read keep
      // their positions.
      set.m_bbGenres.resize(kRankingGenres);
      CheckedAt(set.m_bbGenres, kGenreHp) = 0;
      CheckedAt(set.m_bbGenres, kGenreSp) = 0;
    }
    InsertTerm(m_vTerms, 8, "残りHP");
    InsertTerm(m_vTerms, 9, "残りSP");
  }
  if (version < 184) m_bReplaySaveKeys = 1;
  if (version < 185) m_bClear1Up = 1;
  if (version < 187) {
    m_nBitmapFormat = 0;
    m_byTransparentRGB[0] = 0;
    m_byTransparentRGB[1] = 177;
    m_byTransparentRGB[2] = 0;
  }
  if (version < 188) m_bStoryResetVars = m_bChallengeResetVars = m_bFreeResetVars = 1;
  if (version < 191) {
    // SetDefault turns these switches on for new data, while an older file gets them off, except
    // for the last game kind's unlimited lives.
    m_nnUnlimitedLives = {0, 0, 0, 1};
    m_bStoryMapOnDeath = m_bStoryLivesOnMap = 0;
  }
  if (version < 192) m_bTestResetVars = 1;
  if (version < 193) {
    InsertTerm(m_vTerms, 22, "リトライ");
    InsertTerm(m_vTerms, 23, "マップへ戻る");
  }
  if (version < 201) InsertAt<uint8_t>(m_bbStock, kStockTargets, 14, 0);
  if (version < 202) m_bbBgmLoop.assign(kMenuBgms, 1);
  if (version < 205) m_nFont = kDefaultFont;
  if (version < 210) InsertAt<uint8_t>(m_bbStock, kStockTargets, 9, 0);
  if (version < 214) m_bCompatAutoScroll = 1;
  if (version < 224) m_bStoryRetry = m_bChallengeRetry = 0;
  if (version < 261) m_bCompatGiantFly = 1;
  if (version < 272) m_bStatusDeathEffect = 0;
  if (version < 286) {
    InsertKey(m_vIniKeys, 0, "Direct3D", 1);
    // Index 3 is VSync only after the insertion above; until then the key stood at 2.
    cEdIniKey& vsync = CheckedAt(m_vIniKeys, 3);
    if (vsync.m_nDefault > 2) vsync.m_nDefault = 2;
  }
  if (version < 287) m_bInvincibleEffect = 0;
  // This depends on the step for 187 having run: a file older than that has format 0 by now and so
  // gets the animation switched on.
  if (version < 289) m_bColorAnimation = m_nBitmapFormat == 0 ? 1 : 0;
  if (version < 501) m_bbStockReset.assign(kStockTargets, 0);
  if (version < 515) m_nInvincibleEffectSpeed = 16;
  if (version < 525) m_bCompatFlowCheck = 1;
  if (version < 555) m_bCompatThunder = 1;
  // The two font cache keys inserted at 4 and 5 below push this one from 4 to 6, its row in
  // SetDefault.
  if (version < 567) InsertKey(m_vIniKeys, 4, "DD_VideoStretch", 0);
  if (version < 568) {
    InsertKey(m_vIniKeys, 4, "D3D_FontCache", 0);
    InsertKey(m_vIniKeys, 5, "DD_FontCache", 1);
  }
  if (version < 587) {
    m_vStatusItems.resize(kStatusItems);
    for (int item : {kStatusHp, kStatusSp}) {
      CheckedAt(m_vStatusItems, item).m_nBarThreshold = 33;
      CheckedAt(m_vStatusItems, item).m_bBarPercent = 1;
    }
  }
  // Versions up to 616 get 1 and versions 617 to 636 get 0; from 637 on the value is left as it
  // is.
  if (version < 637) m_bCompatBlockSummon = version <= 616 ? 1 : 0;
  if (version < 669) m_bCompatKeyCond = 1;
  if (version < 670) {
    m_nD3DDepthForBpp0 = 0;
    m_nDDDepthForBpp0 = 2;
  }
  if (version < 672) {
    // This key stands at the end of the table, so the list is only sized and no entry has to move.
    m_vIniKeys.resize(kIniKeys);
    CheckedAt(m_vIniKeys, 9).SetNumber("English", 0);
  }
  if (version < 677) m_bCompatBlockRide = 1;
}

// Lists that a file left shorter than the program relies on are completed with new entries.
void cEdSystemData::CompleteCounts() {
  // Completed entries are blank and do not take the values of SetDefault: a missing term, for
  // example, becomes an empty string.
  GrowTo(m_bbStock, kStockTargets);
  GrowTo(m_bbStockReset, kStockTargets);
  GrowTo(m_vStatusItems, kStatusItems);
  GrowTo(m_nnLives, kGameKinds);
  GrowTo(m_nnUnlimitedLives, kGameKinds);
  GrowTo(m_vRanking, kGameKinds);
  // This has to follow the growth of m_vRanking, so that the sets just added get their genre flags
  // too.
  for (cEdFlagSet& set : m_vRanking) GrowTo(set.m_bbGenres, kRankingGenres);
  GrowTo(m_vTerms, kTermCount);
  GrowTo(m_vSoundFiles, kSystemSounds);
  GrowTo(m_nnBgm, kMenuBgms);
  GrowTo(m_bbBgmLoop, kMenuBgms);
  GrowTo(m_vTitleMenu, kTitleMenuItems);
  GrowTo(m_vWorldMapMenu, kWorldMapMenuItems);
  GrowTo(m_vOptionMenu, kOptionMenuItems);
  GrowTo(m_vRankingKinds, kRankingKinds);
  GrowTo(m_vIniKeys, kIniKeys);
}
