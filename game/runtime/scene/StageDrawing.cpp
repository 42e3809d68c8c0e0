// One frame of the stage into the back buffer: the backgrounds with parallax and auto-scroll,
// the blocks and their marks, the pictures, the hero, items, characters and shots in their Z
// layers, the front blocks and backgrounds, the view mask, the effects and display objects, the
// screen effect, the status bar, the time limit, the test play's key hint, the palette
// animation and the screen colour.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/CheckedAt.h"
#include "foundation/FrameTiming.h"
#include "foundation/PassTimers.h"
#include "foundation/Text.h"
#include "game/graphics/Batch.h"
#include "game/graphics/Blit.h"
#include "game/graphics/Display.h"
#include "game/graphics/Fill.h"
#include "game/graphics/ScreenEffects.h"
#include "game/model/GameObjectRefs.h"
#include "game/model/SaveData.h"
#include "game/runtime/world/BlockMap.h"
#include "game/runtime/objects/GraphicLookup.h"
#include "game/runtime/objects/Hero.h"
#include "game/runtime/objects/ItemObject.h"
#include "game/runtime/objects/KeyedBlits.h"
#include "game/runtime/play/MainRequests.h"
#include "game/runtime/objects/NpcChara.h"
#include "game/runtime/play/PlayEnvironment.h"
#include "game/runtime/play/PlayRandom.h"
#include "game/runtime/objects/ShotObject.h"
#include "game/runtime/objects/SubStepCharas.h"
#include "game/runtime/scene/StageScene.h"
#include "model/Block.h"
#include "model/GraphicSource.h"
#include "model/Stage.h"
#include "model/SystemData.h"

namespace {

constexpr unsigned kEmptyColour = 16;
constexpr int kScreenW = 640;
constexpr int kScreenH = 480;
constexpr int kMaxTiles = 1000;
constexpr int kGaugeWidth = 50;

DDSURFACEDATA* Back() { return &BackBufferSD; }

// One block at screen position (x, y): its cell with the colour key, then its mark on top.
void DrawBlock(DDSURFACEDATA* target, const cEdBlock& block, int x, int y) {
  cGraphicSource src;
  LookupGraphicSource(src, 0, block.m_cGraphicSource, block.m_sGraphic, block.m_sFrame, nullptr, 0);
  if (src.m_pThisFacing) DDBlt(target, x, y, 32, 32, src.m_pThisFacing, src.m_nSrcX, src.m_nSrcY, 1);
  if (block.m_cMarkDisplay == 1) {
    const int m = block.m_sMark;
    DDBlt(target, x, y, 32, 32, &g_SysSurfaces[kSysMark], (m / 15) * 32, (m % 15) * 32, 1);
  }
}

// An offset brought into 0 .. size - 1 by one step of the size.
void Wrap(double& offset, int size) {
  if (size <= 0) return;
  if (offset < 0)
    offset += size;
  else if (offset >= size)
    offset -= size;
}

// The first tile's position: the offset within the tile, made non-negative.
int TileStart(int offset, int size) {
  int m = offset % size;
  if (m < 0) m += size;
  return -m;
}

// The value of a status item: world score, score, HP with its maximum, SP with its maximum, lives.
int StatusValue(int item, int* maximum) {
  const cHero* hero = FirstPlayer();
  *maximum = 0;
  switch (item) {
    // The run's score before this stage (kept at the stage's start for a miss) and this stage's:
    // the clear adds the stage's score into the run, and the sum shows it once on the clear
    // screen as well.
    case kStatusWorldScore: return g_PlayState.m_nRunScoreBackup + g_PlayState.m_nScore;
    case kStatusScore: return g_PlayState.m_nScore;
    case kStatusHp:
      if (!hero) return 0;
      *maximum = hero->m_Record.m_nHP;
      return hero->m_nHp;
    case kStatusSp:
      if (!hero) return 0;
      *maximum = hero->m_Record.m_nSP;
      return hero->m_nSp;
    default: return g_PlayState.m_nLives;
  }
}


// The characters lie apart in memory and most are off the screen: the walk asks for what it
// tests of the character a few places ahead, as the sub-step's last walk of the list met them.
constexpr size_t kDrawLookAhead = 6;

// The objects the drawing shows, in its order: in each Z layer (all in one without the stage's
// Z switch) the hero, the items on the screen (of the ones that do not rest), the non-hero
// characters and the shots on the screen. `visit` is called as Hero, Item, Chara and Shot; each condition is read when the walk
// reaches the object, so that an advance may change what follows (a miss sets the stage up
// again), as the drawing met it when it advanced the objects itself.
// Of the non-hero characters only the dying ones, those on the screen and the active ones are
// shown or advanced (the others change nothing in any walk): the walks visit the drawing's list
// of them (cSubStepCharas::MakeDrawn), in list order, filed there by Z layer with the stage's Z
// switch; the drawing itself (kShown) only the dying ones and those on the screen, the others
// drawing nothing. When a miss sets the stage up again during a walk, the new stage has no list
// yet and the rest of the walk meets its whole list.
// A drawn character: to be read by the drawing, to be changed by its advance.
const cNpcChara* DrawnChara(const cStageObjects& objects, cCharaHandle handle) { return objects.FindNpc(handle); }
cNpcChara* DrawnChara(cStageObjects& objects, cCharaHandle handle) { return objects.ResolveNpc(handle); }

// The shots of the walk by Z layer: one walk of the shots' order files each place in its shot's
// layer, and each layer meets its own in order. A shot fired during the walk (at the end of the
// order) joins its layer when the walk comes to its layer's shots, or while it meets them, as a
// walk of the whole order meets it; when the places are made anew (the stage set up again by a
// miss) the shots are filed again.
class cShotLayers {
 public:
  static constexpr int kLayers = 8;
  explicit cShotLayers(const cStageObjects& objects) : m_Objects(objects) {}

  // Calls visit(shot) for each shot of layer `z` on the screen, in the order's order.
  template <class Visit>
  void Walk(int z, Visit&& visit) {
    const std::vector<cStageObjects::cShotEntry>& order = m_Objects.ShotOrder();
    std::vector<uint32_t>& places = m_vnPlaces[z];
    int64_t last = -1;  // the place met last
    for (size_t k = 0;; ++k) {
      if (m_nVersion != m_Objects.ShotPlacesVersion() || !m_bFiled) {
        File();
        // Made anew: the walk goes on after the place it met last.
        k = static_cast<size_t>(std::upper_bound(places.begin(), places.end(), last) - places.begin());
      } else {
        FileFired();
      }
      if (k >= places.size()) break;
      const uint32_t at = places[k];
      if (k + kShotLookAhead < places.size()) AskForDrawing(order[places[k + kShotLookAhead]].shot);
      last = at;
      if (!order[at].shot) continue;
      auto& shot = *order[at].shot;
      if (shot.IsOnScreen() && shot.Detail().m_cZ == z) visit(shot);
    }
  }

 private:
  void File() {
    for (std::vector<uint32_t>& places : m_vnPlaces) places.clear();
    m_nFiled = 0;
    m_nVersion = m_Objects.ShotPlacesVersion();
    m_bFiled = true;
    FileFired();
  }
  // The places not yet filed, each in its shot's layer (a shot of no layer in none).
  void FileFired() {
    const std::vector<cStageObjects::cShotEntry>& order = m_Objects.ShotOrder();
    for (; m_nFiled < order.size(); ++m_nFiled) {
      if (m_nFiled + kShotLookAhead < order.size()) __builtin_prefetch(order[m_nFiled + kShotLookAhead].shot);
      const cShotObject* shot = order[m_nFiled].shot;
      if (!shot) continue;
      const int z = shot->Detail().m_cZ;
      if (z >= 0 && z < kLayers) m_vnPlaces[z].push_back(static_cast<uint32_t>(m_nFiled));
    }
  }

  const cStageObjects& m_Objects;
  std::vector<uint32_t> m_vnPlaces[kLayers];
  size_t m_nFiled = 0;
  uint64_t m_nVersion = 0;
  bool m_bFiled = false;
};

static_assert(cShotLayers::kLayers <= cSubStepCharas::kMaxLayers, "the drawn characters are filed in every layer");

// The layers of the drawing's walks: one without the stage's Z switch.
int DrawnLayers() { return g_Stage.m_bZ ? cShotLayers::kLayers : 1; }

// Which of the drawing's characters a walk meets: all of them, or the ones that show anything.
enum class cDrawnCharas { kAll, kShown };

// What a visit of a drawn character reads first, asked for ahead: the flags that choose its
// work, its place and its screen rectangle.
void AskForDrawnState(const cNpcChara& c) {
  for (const void* field : {static_cast<const void*>(&c.m_bDying), static_cast<const void*>(&c.m_bOnScreen),
                            static_cast<const void*>(&c.m_bActive), static_cast<const void*>(&c.m_dX),
                            static_cast<const void*>(&c.m_rcScreen)})
    __builtin_prefetch(field);
}

template <class Scene, class Visitor>
void WalkDrawnObjects(Scene& scene, Visitor&& visit, cDrawnCharas which = cDrawnCharas::kAll) {
  auto& objects = scene.m_Objects;
  const int layers = DrawnLayers();
  cShotLayers shotLayers(objects);
  for (int z = 0; z < layers; ++z) {
    const auto inLayer = [&](int objectZ) { return layers == 1 || objectZ == z; };
    if (cHero* hero = FirstPlayer(); hero && inLayer(hero->m_Record.m_cZ)) visit.Hero(*hero);
    // A resting item is off the screen: the items on it are among the ones that do not rest.
    std::vector<cItemHandle> items;
    objects.m_Resting.ItemsNotResting(items);
    for (const cItemHandle& handle : items) {
      auto* item = objects.FindItem(handle);
      if (item && inLayer(item->m_Item.m_cZ) && item->m_bOnScreen) visit.Item(*item);
    }
    if (const cSubStepCharas& step = scene.m_SubStepCharas; step.DrawnMade()) {
      const std::vector<cCharaHandle>& drawn = which == cDrawnCharas::kShown ? step.ShownIn(z) : step.DrawnIn(z);
      for (size_t i = 0; i < drawn.size(); ++i) {
        if (i + kDrawLookAhead < drawn.size())
          if (const cNpcChara* ahead = objects.FindNpc(drawn[i + kDrawLookAhead])) visit.AskAhead(*ahead);
        if (auto* chara = DrawnChara(objects, drawn[i])) visit.Chara(*chara);
      }
    } else {
      size_t walked = 0;
      for (auto& chara : objects.m_Charas) {
        const cCharaHandle next = scene.m_SubStepCharas.WalkedBefore(walked++, kDrawLookAhead);
        if (const cNpcChara* ahead = objects.FindNpc(next)) {
          __builtin_prefetch(&ahead->m_Record.m_cZ);
          __builtin_prefetch(&ahead->m_bDying);
          __builtin_prefetch(&ahead->m_bOnScreen);
          __builtin_prefetch(&ahead->m_bActive);
        }
        if (inLayer(chara.m_Record.m_cZ)) visit.Chara(chara);
      }
    }
    if (layers > 1) {
      shotLayers.Walk(z, [&](auto& shot) { visit.Shot(shot); });
      continue;
    }
    const std::vector<cStageObjects::cShotEntry>& shots = objects.ShotOrder();
    for (size_t i = 0; i < shots.size(); ++i) {
      if (i + kShotLookAhead < shots.size()) AskForDrawing(shots[i + kShotLookAhead].shot);
      if (!shots[i].shot) continue;
      auto& shot = *shots[i].shot;
      if (shot.IsOnScreen()) visit.Shot(shot);
    }
  }
}

}  // namespace

bool cStageScene::ObjectsHidden(int playing) const {
  return !playing && m_nState == kStagePause && g_SystemData.m_bHideObjectsOnPause;
}

void cStageScene::Draw(int playing, int still, int warnSound, int showHint) const {
  PASS_TIMER("draw: the whole stage");
  DDSURFACEDATA* back = Back();
  if (g_SysSurfaces[kSysShotWork].bLost || g_SysSurfaces[kSysShotWork + 1].bLost) BuildShotCellSheets();
  if (m_ScreenEffect.m_nEffect != 0) DDUseVirtualBackBuffer(1);
  DrawBackgrounds(back, 0);
  if (ObjectsHidden(playing)) {
    DrawBackgrounds(back, 1);
    DrawScreenColour(still);
    return;
  }
  // The blocks' conditions are asked as the advance will ask them; the play's generator stays.
  const cPlayRandomKeep keep;
  DrawPictures(back, 0, still);
  DrawBlocks(back, 0);

  PASS_TIMER_START(objects, "draw: objects in their Z layers");
  DDBatchBegin(0);
  struct {
    const cStageScene& scene;
    DDSURFACEDATA* back;
    int still;
    void Hero(const cHero& hero) const { scene.DrawHero(hero, still); }
    void Item(const cItemObject& item) const { item.Draw(back, still); }
    void Chara(const cNpcChara& chara) const { scene.DrawNpcChara(chara, still); }
    void AskAhead(const cNpcChara& chara) const {
      AskForDrawnState(chara);
      __builtin_prefetch(&chara.m_Record.m_bTransparent);
    }
    void Shot(const cShotObject& shot) const { shot.Draw(back, still); }
  } draw{*this, back, still};
  WalkDrawnObjects(*this, draw, cDrawnCharas::kShown);
  DDBatchFlush();
  PASS_TIMER_STOP(objects);

  DrawBlocks(back, 1);
  DrawBackgrounds(back, 1);
  if (const cHero* hero = FirstPlayer()) hero->DrawViewMask(back);
  DrawPictures(back, 1, still);
  PASS_TIMER_START(effects, "draw: effects and display objects");
  std::vector<cKeyedBlit> blits;
  blits.reserve(m_Objects.m_Effects.size());
  for (const cEffectInstance& effect : m_Objects.m_Effects)
    if (cKeyedBlit blit; !effect.m_bEnded && effect.Blit(still, &blit)) blits.push_back(blit);
  // One batch, drawn in their order: a draw call for each run of one sheet, not one for each.
  DDBatchBegin(0);
  DrawKeyedBlits(back, blits);
  DDBatchFlush();
  for (const cDisplayObject& shown : m_Objects.m_Display)
    if (!shown.m_bEnded) shown.Draw(back, still);
  PASS_TIMER_STOP(effects);
  DrawTransition(still);
  DrawStatusBar(back);
  DrawTimeLimit(back, warnSound);
  if (showHint) {
    PASS_TIMER("draw: key hint");
    cPlayEnvironment& env = PlayEnvironment();
    const int term = env.IsTestPlay() ? kTermHintQuit : env.IsLaunchedByEditor() ? kTermHintToTitle : -1;
    if (term >= 0) {
      const std::string& text = CheckedAt(g_SystemData.m_vTerms, term);
      g_Fonts[kFont16].Draw(back, kScreenW / 2 - CountChars(text.c_str()) * 16 / 2, 456, text.c_str());
    }
  }
  PlayEnvironment().AnimatePalette();
  DrawScreenColour(still);
}

void cStageScene::PrepareDrawing(int playing, int still) {
  PASS_TIMER("draw: placing the objects");
  AdvanceBackgroundScroll();
  if (ObjectsHidden(playing)) return;
  // The screen that has moved places the acting characters anew: the still ones that rest are
  // woken for it, and placed and advanced as the others.
  m_Objects.m_Resting.ScreenAt(m_ScrollX.m_dPos, m_ScrollY.m_dPos);
  AdvanceBackBlocks(still);
  struct {
    cStageScene& scene;
    void Hero(cHero& hero) const { scene.PlaceHero(hero); }
    void Item(cItemObject& item) const { item.UpdateScreenRect(); }
    void Chara(cNpcChara& chara) const { scene.PlaceNpcChara(chara); }
    void AskAhead(const cNpcChara& chara) const { AskForDrawnState(chara); }
    void Shot(cShotObject&) const {}
  } place{*this};
  m_SubStepCharas.MakeDrawn(m_Objects, DrawnLayers());
  WalkDrawnObjects(*this, place);
  for (cDisplayObject& shown : m_Objects.m_Display)
    if (!shown.m_bEnded) shown.RefreshText();
}

void cStageScene::AdvanceDrawnState(int playing, int still) {
  PASS_TIMER("draw: the drawn frame's advance");
  if (ObjectsHidden(playing)) {
    AdvanceScreenColour(still);
    return;
  }
  // The animations of the acting characters off the screen step: the resting still ones count it.
  if (!still) m_Objects.m_Resting.DrawnAdvance();
  AdvancePictures(0, still);
  struct {
    cStageScene& scene;
    int still;
    void Hero(cHero&) const { scene.AdvanceHeroAndMiss(still); }
    void Item(cItemObject& item) const {
      item.UpdateScreenRect();
      item.Advance(still);
    }
    // A character of the drawing's list was placed by PrepareDrawing, and nothing since moved
    // it: the drawing changes nothing, the advance of the others only their own frames; a miss
    // that sets the stage up again unmakes the list, and the rest of the walk places the new
    // stage's characters.
    void Chara(cNpcChara& chara) const {
      if (scene.AdvanceNpcChara(chara, still, scene.m_SubStepCharas.DrawnMade()))
        scene.m_Objects.RequestRemoval(chara);
    }
    void AskAhead(const cNpcChara& chara) const {
      AskForDrawnState(chara);
      __builtin_prefetch(&chara.m_CommandAnimes);
      __builtin_prefetch(&chara.m_EffectState);
    }
    void Shot(cShotObject& shot) const {
      shot.UpdateScreenRect();
      shot.Advance(still);
    }
  } advance{*this, still};
  WalkDrawnObjects(*this, advance);
  m_SubStepCharas.UnmakeDrawn();
  // A held frame latches nothing: the drawing asked the front blocks without a trace.
  if (!still) AdvanceBlocks(1);
  AdvancePictures(1, still);
  for (cEffectInstance& effect : m_Objects.m_Effects)
    if (!effect.m_bEnded && effect.Advance(still)) effect.m_bEnded = true;
  for (cDisplayObject& shown : m_Objects.m_Display)
    if (!shown.m_bEnded && shown.Advance(still)) shown.m_bEnded = true;
  AdvanceTransition(still);
  AdvanceScreenColour(still);
}

void cStageScene::DrawFrame(int playing, int still, int warnSound, int showHint) {
  PrepareDrawing(playing, still);
  if (m_FrameDrawing == FrameDrawing::kDrawn) Draw(playing, still, warnSound, showHint);
  AdvanceDrawnState(playing, still);
  RemoveEnded();
}

void cStageScene::RemoveEnded() {
  m_Objects.RemoveRequested();
  m_Objects.RemoveEndedShown();
}

void cStageScene::AdvanceBackgroundScroll() {
  for (size_t i = 0; i < g_Stage.m_vBack.size() && i < static_cast<size_t>(kSysStageBacks); ++i) {
    cEdStageBack& back = g_Stage.m_vBack[i];
    const DDSURFACEDATA& surface = g_SysSurfaces[kSysStageBack + static_cast<int>(i)];
    if (back.m_bAutoScrollX) {
      back.m_dOffsetX -= back.m_dSpeedX;
      Wrap(back.m_dOffsetX, surface.nWidth);
    }
    if (back.m_bAutoScrollY) {
      back.m_dOffsetY -= back.m_dSpeedY;
      Wrap(back.m_dOffsetY, surface.nHeight);
    }
  }
}

void cStageScene::DrawBackgrounds(DDSURFACEDATA* target, int layer) const {
  PASS_TIMER("draw: backgrounds");
  bool anyShown = false;
  for (const cEdStageBack& back : g_Stage.m_vBack) anyShown = anyShown || back.m_bShowAtStart;
  if (layer == 0 && !anyShown) {
    DDPalFill(target, 0, 0, kScreenW, kScreenH, kEmptyColour);
    return;
  }
  bool drawn = false;
  const double marginX = m_ScrollX.m_nMarginCells * 32.0, marginY = m_ScrollY.m_nMarginCells * 32.0;
  for (size_t i = 0; i < g_Stage.m_vBack.size() && i < static_cast<size_t>(kSysStageBacks); ++i) {
    const cEdStageBack& back = g_Stage.m_vBack[i];
    if (!back.m_bShowAtStart || (back.m_bFront ? 1 : 0) != layer) continue;
    if (back.m_bColourFill) {
      DDPalFill(target, 0, 0, kScreenW, kScreenH, static_cast<unsigned>(back.m_nColour));
      drawn = true;
      continue;
    }
    DDSURFACEDATA* surface = &g_SysSurfaces[kSysStageBack + static_cast<int>(i)];
    const int w = surface->nWidth, h = surface->nHeight;
    // A slot whose bitmap did not load, or one of no size, has nothing to tile.
    if ((!surface->lpDD && !surface->lpDT) || w <= 0 || h <= 0) continue;
    const int ox = back.m_bAutoScrollX
                       ? static_cast<int>(back.m_dOffsetX + m_ScrollX.m_dPos - marginX)
                       : static_cast<int>((std::trunc(m_ScrollX.m_dPos + 0.5) - marginX) * back.m_dSpeedX);
    const int oy = back.m_bAutoScrollY
                       ? static_cast<int>(back.m_dOffsetY + m_ScrollY.m_dPos - marginY)
                       : static_cast<int>((std::trunc(m_ScrollY.m_dPos) - marginY) * back.m_dSpeedY);
    const int flags = layer == 0 && !drawn ? 0 : 1;
    int rows = 0;
    for (int y = TileStart(oy, h); y < kScreenH && rows < kMaxTiles; y += h, ++rows) {
      int columns = 0;
      for (int x = TileStart(ox, w); x <= kScreenW - 1 && columns < kMaxTiles; x += w, ++columns)
        DDBlt(target, x, y, w, h, surface, 0, 0, flags);
    }
    drawn = true;
  }
  if (layer == 0 && !drawn) DDPalFill(target, 0, 0, kScreenW, kScreenH, kEmptyColour);
}

// The cells of `layer` the screen shows that have a drawn block, with their screen positions;
// `visit` (cell, x, y) asks their conditions.
template <class Scene, class Visit>
void WalkShownBlocks(Scene& scene, int layer, Visit&& visit) {
  const int px = static_cast<int>(scene.m_ScrollX.m_dPos);
  const int py = static_cast<int>(scene.m_ScrollY.m_dPos);
  const int col0 = px / 32, row0 = py / 32;
  auto& map = scene.m_Objects.m_BlockMap;
  for (int r = 0; r < 16; ++r) {
    const int row = row0 + r;
    if (row < 0 || row >= scene.m_ScrollY.m_nCells) continue;
    for (int c = 0; c < 21; ++c) {
      const int col = col0 + c;
      if (col < 0 || col >= scene.m_ScrollX.m_nCells) continue;
      const int index = col + (row << scene.m_ScrollX.m_nPitchShift);
      if (index < 0 || index >= map.Size()) continue;
      auto& cell = map.Cell(index);
      if (cell.m_nBlock == 0) continue;
      const cEdBlock& block = cell.Block();
      if (block.m_sGraphic == 0 || (block.m_bFront ? 1 : 0) != layer || block.m_bTransparent) continue;
      visit(cell, c * 32 - px % 32, r * 32 - py % 32);
    }
  }
}

void cStageScene::DrawBlocks(DDSURFACEDATA* target, int layer) const {
  PASS_TIMER("draw: blocks");
  size_t asked = 0;
  WalkShownBlocks(*this, layer, [&](const cMapCell& cell, int x, int y) {
    const bool back = layer == 0 && asked < m_vbBackBlockShown.size();
    const int shown = back ? m_vbBackBlockShown[asked++] : PeekBlockCondition(cell);
    if (shown) DrawBlock(target, cell.Block(), x, y);
  });
}

void cStageScene::AdvanceBlocks(int layer) {
  WalkShownBlocks(*this, layer, [](cMapCell& cell, int, int) { CheckBlockCondition(cell); });
}

void cStageScene::AdvanceBackBlocks(int still) {
  m_vbBackBlockShown.clear();
  if (still) {
    // The play stands still, and the replay of the attempt has no such frame: the conditions are
    // asked as the drawing asks them, latching nothing and leaving the play's generator as it was.
    const cPlayRandomKeep keep;
    WalkShownBlocks(*this, 0, [this](const cMapCell& cell, int, int) {
      m_vbBackBlockShown.push_back(PeekBlockCondition(cell) ? 1 : 0);
    });
    return;
  }
  WalkShownBlocks(*this, 0, [this](cMapCell& cell, int, int) {
    m_vbBackBlockShown.push_back(CheckBlockCondition(cell) ? 1 : 0);
  });
}

void cStageScene::DrawPictures(DDSURFACEDATA* target, int layer, int still) const {
  std::vector<cKeyedBlit> blits;
  for (const cPictureObject& picture : m_Objects.m_Pictures)
    if (cKeyedBlit blit; (picture.m_bFront ? 1 : 0) == layer && !picture.m_bEnded && picture.Blit(still, &blit))
      blits.push_back(blit);
  DrawKeyedBlits(target, blits);
}

void cStageScene::AdvancePictures(int layer, int still) {
  for (cPictureObject& picture : m_Objects.m_Pictures)
    if ((picture.m_bFront ? 1 : 0) == layer && !picture.m_bEnded && picture.Advance(still)) picture.m_bEnded = true;
}

void cStageScene::DrawStatusBar(DDSURFACEDATA* target) const {
  PASS_TIMER("draw: status bar");
  const std::vector<cEdStatusItem>& items = g_SystemData.m_vStatusItems;
  int shown = 0, sum = 0;
  int widths[kStatusItems] = {};
  for (int k = 0; k < kStatusItems && static_cast<size_t>(k) < items.size(); ++k) {
    const cEdStatusItem& item = items[static_cast<size_t>(k)];
    if (!item.m_bShow) continue;
    int w = item.m_bSymbol ? 16 : CountChars(item.m_strLabel.c_str()) * 16;
    w += (k == kStatusHp || k == kStatusSp) ? kGaugeWidth : item.m_nDigits * 16;
    widths[k] = w;
    sum += w;
    ++shown;
  }
  if (shown == 0) return;
  const int gap = (638 - sum) / (shown + 1);
  if (!g_Stage.m_bShowStatus) return;
  DDBlt(target, 0, 0, kScreenW, 20, &g_SysSurfaces[kSysStatusWindow], 0, 0, 0);
  cFont& font = g_Fonts[kFont16];
  DDSURFACEDATA* accessory = &g_SysSurfaces[kSysAccessory];
  int x = gap;
  for (int k = 0; k < kStatusItems && static_cast<size_t>(k) < items.size(); ++k) {
    const cEdStatusItem& item = items[static_cast<size_t>(k)];
    if (!item.m_bShow) continue;
    int maximum = 0;
    const int value = StatusValue(k, &maximum);
    const char* label = item.m_strLabel.c_str();
    if (k == kStatusHp || k == kStatusSp) {
      int g;
      if (item.m_bSymbol) {
        DDBlt(target, x, 3, 16, 16, accessory, k == kStatusHp ? 32 : 48, 32, 1);
        g = x + 16;
      } else {
        font.Draw(target, x, 3, label);
        g = x + CountChars(label) * 16;
      }
      const int sx = k == kStatusHp ? 0 : 64;
      DDBlt(target, g, 3, kGaugeWidth, 16, accessory, sx, 128, 1);
      const int bar = maximum > 0 ? static_cast<int>(static_cast<int64_t>(value) * kGaugeWidth / maximum) : 0;
      if (bar > 0)
        DDBlt(target, g, 3, bar > kGaugeWidth ? kGaugeWidth : bar, 16, accessory, sx,
              g_SystemData.IsStatusLow(k, value, maximum) ? 160 : 144, 1);
      if (item.m_bShowValue) g_Fonts[kFontSmall].DrawF(target, g, 6, "%d", value);
    } else if (k == kStatusLives) {
      const bool unlimited = value == kUnlimitedLives;
      if (item.m_bSymbol) {
        DDBlt(target, x, 3, 16, 16, accessory, 64, 32, 1);
        if (unlimited)
          font.Draw(target, x + 16, 3, "-");
        else
          font.DrawF(target, x + 16, 3, "%d", value);
      } else if (unlimited) {
        font.DrawF(target, x, 3, "%s-", label);
      } else {
        font.DrawF(target, x, 3, "%s%d", label, value);
      }
    } else if (item.m_bSymbol) {
      DDBlt(target, x, 3, 16, 16, accessory, 16 * k, 32, 1);
      font.DrawF(target, x + 16, 3, "%d", value);
    } else {
      font.DrawF(target, x, 3, "%s%d", label, value);
    }
    x += widths[k] + gap;
  }
}

void cStageScene::DrawTimeLimit(DDSURFACEDATA* target, int warnSound) const {
  PASS_TIMER("draw: time limit");
  if (m_bNoTimeLimit) return;
  DDDrawNumber(target, 272, 24, 32, 32, &g_SysSurfaces[kSysWord], 0, 160, 1, m_nTimeLeft, 3, 1);
  if (warnSound && m_nTimeLeft >= 1 && m_nTimeLeft <= g_Stage.m_nWarningTime &&
      FrameCounter(2, g_Stage.m_nFrameRate > 0 ? g_Stage.m_nFrameRate : 60))
    PlaySystemSound(kSoundWarningCount);
}
