// Times the play on generated stages with the sample project's blocks, characters and items:
//  - a heavy stage of 512 x 64 cells at the default hit level (10 logic sub-steps a frame):
//    20 000 blocks (some with actions, some with appearance conditions), 5 000 characters of the
//    sample's kinds with their flows (every tenth a block character) and the hero running right
//    from a key script. The time of a play frame (its logic and its drawing, with the per-stage
//    surfaces of characters, swords and effects loaded but not the system surfaces of blocks and
//    backgrounds) on one core, mean and 95th percentile, once with the characters' own action
//    ranges and once with every character acting; beside them the mean of the frames the hero
//    lives through (the hero dies on the way, and the frames after it are ones where no
//    character acts), which is the figure the goal holds for. A third run keeps 1 000 effect instances
//    running in the scene (restarted as each ends) and a character effect on every tenth
//    character; their advance, as the drawing runs it, is also timed apart from the frame.
//  - the drawing of a still frame of the sample's first stage, its surfaces loaded as the stage
//    scene loads them, in Direct3D and DirectDraw.
//  - the largest stage, 512 x 512, filled with blocks, characters and items: the time of the
//    stage set-up and the block map's memory.
//  - 300 turrets, each firing a burst of 127 shots (the editor's largest "発射数") every 0.1 s,
//    the shots living 0.1 s: tens of thousands of shots alive, up to the stage's bound of shots,
//    thousands made and removed every frame. The time of a play frame and the shots it saw.
//  - 1 500 characters, each firing with a sound every frame, the requests served by the game's
//    main window (its window procedure and message loop, DirectSound with the project's sounds)
//    on a thread of its own: the time of a play frame with its hand-offs.
//  - 1 500 characters, each asking for the stage's music (Ogg) every frame, served by the game's
//    main window with the music on: the time of a play frame; before it, the main thread's time
//    of one start of the Ogg music and of the MIDI music (which has no device under Wine).
//  - two turrets asking in turn, one a frame, for two Ogg tunes (the sample's and one of the size
//    of three minutes of music), served by the game's main window with the music on: the main
//    thread's time of one switch, the time of a play frame, the switches and the main thread's
//    time in each.
//  - a 落雷 summon at the summon dialog's maxima on a 512 x 512 stage, missing the map with all
//    but a few of its attempts (a character of 32 clones: one firing tries up to the stage's
//    bound, 262 144 characters): the time of the frames that fire.
//  - the same 落雷 played on while the characters it summons pile up, to 40 000 of them: at
//    1 000, 5 000, 10 000, 20 000 and 40 000 the time of a frame, the thread's processor time
//    a frame and the working set (with the pass timers, each pass's time); then that stage with a
//    walker placed on every cell but the first screen's, its summons filling it to the bound of
//    262 144 characters, and the same figures at the bound.
//  - the hero walking into a coin that takes an item whose flow change adds flows taking that
//    item again (one flow added, or all replaced by 100): the time of the frames from the take,
//    as the flows grow to the bounds on them and stay there.
//  - every kind of flow command and of item command run every frame by 30 characters, a summon
//    chain of two characters on a 512 x 512 stage, and a storm of 300 shots a frame fired at the
//    hero by 30 turrets, of one faction and of two (bench/FlowCommandBench.cpp).
//  - deaths, searches for the nearest character and homing shots beside piles of resting
//    characters, and a pile of items with items summoned beside it (bench/PileBench.cpp).
//  - piles whose appearance reads a stage variable, a pile in one group, and overlapping giants
//    of two factions with no damage off the screen, and walkers of 全範囲 standing on blocks
//    (bench/PileBench.cpp: holders, giants, standing).
//  - the sweep of what a maker can combine beside piles of 0 and 100 000: for each combination
//    what the frame's passes visited against what was awake, acting, on the screen or an answer,
//    and the frame's time (bench/CombinationSweep.cpp; `sweep`, not run by default: about seven
//    minutes; TARVIX_SWEEP_ROWS, when set, runs only the combinations whose names hold one of its
//    texts, separated by `|`).
// As in the game, no timed row hashes the play between its frames (a hash reads every object and
// would leave the next frame a cache the game does not leave it): a row that prints the play's
// hash takes it after its last frame.
// At the end each figure that has a goal is printed beside it with the ratio of the two.
// Built with the pass timers (TARVIX_PASS_TIMERS), it also prints the time of each timed pass
// for the frames of each case.
// Usage: play_bench.exe [project default folder] [frames] [parts]
//   parts: some of own,acting,effects,setup,shots,sounds,music,tunes,thunder,crowd,bound,flows,commands,
//   chain,storm,still,deaths,nearest,byid,filtered,first,homing,items,countdowns,holders,giants,standing,sweep
//   separated by commas (all but sweep by default; crowd includes bound, nearest includes byid, filtered
//   and first). `commands` and `chain` play 3 000 frames a row unless `frames` is given, `storm` 600
//   (its crossfire 120).
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "PlayBench.h"
#include "TestSupport.h"
#include "bench/BenchWindow.h"
#include "bench/CombinationSweep.h"
#include "bench/FlowCommandBench.h"
#include "bench/PileBench.h"
#include "bench/ServedMainWindow.h"
#include "foundation/MainWindow.h"
#include "foundation/PassTimers.h"
#include "foundation/WaveSound.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMusic.h"
#include "game/app/GameObjects.h"
#include "game/app/GameStartup.h"
#include "game/app/MainWindow.h"
#include "game/graphics/Display.h"
#include "game/graphics/SurfaceLock.h"
#include "game/model/GameOption.h"
#include "game/runtime/world/BlockMap.h"
#include "game/runtime/objects/EffectInstance.h"
#include "game/runtime/objects/Hero.h"
#include "game/runtime/objects/ItemObject.h"
#include "game/runtime/play/MainRequests.h"
#include "game/runtime/objects/NpcChara.h"
#include "game/runtime/play/PlayEnvironment.h"
#include "game/runtime/play/PlayStateHash.h"
#include "game/runtime/scene/PlayStateWalk.h"
#include "game/runtime/scene/StageScene.h"
#include "game/runtime/objects/StageObjects.h"
#include "model/CommandVocabulary.h"
#include "model/Flow.h"
#include "model/PaletteFiles.h"
#include "model/Shot.h"
#include "model/Stage.h"
#include "sample/SampleContent.h"

namespace {

using bench::cServedMainWindow;
constexpr int kWarmUp = 30;

// The stage's layout is made from a fixed sequence (not the play's generator: nothing of the
// play depends on it).
class cLayoutRandom {
 public:
  uint32_t Next() {
    m_nState ^= m_nState << 13;
    m_nState ^= m_nState >> 17;
    m_nState ^= m_nState << 5;
    return m_nState;
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }

 private:
  uint32_t m_nState = 2463534242u;
};

template <class T>
T At(const std::vector<T>& palette, int entry, int x, int y) {
  T record = palette.at(static_cast<size_t>(entry));
  record.m_sX = static_cast<int16_t>(x);
  record.m_sY = static_cast<int16_t>(y);
  return record;
}

void ClearStage(int width, int height) {
  g_Stage.m_nWidth = width;
  g_Stage.m_nHeight = height;
  g_Stage.m_nHitLevel = 10;
  g_Stage.m_bTimeLimit = 0;
  g_Stage.m_nScrollModeX = g_Stage.m_nScrollModeY = 0;
  g_Stage.m_vBlock.clear();
  g_Stage.m_vChara.clear();
  g_Stage.m_vItem.clear();
}

// The heavy stage: ground on the lowest 24 rows, platforms above, characters on free cells.
void MakeHeavyStage() {
  const int width = 512, height = 64, groundTop = 40;
  ClearStage(width, height);
  std::vector<uint8_t> used(static_cast<size_t>(width * height), 0);
  const auto cell = [width](int x, int y) { return static_cast<size_t>(x + y * width); };
  const auto& blocks = g_CommonPalette.m_vBlock;
  const auto& charas = g_CommonPalette.m_vChara;
  cEdCond nearHero;
  nearHero.m_cKind = kCondDistance;
  nearHero.m_nValue = 8;
  nearHero.m_cDistShape = 6;  // a circle
  nearHero.m_cCompare = 0;    // within
  for (int y = groundTop; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The gaps of the ground are left open down to row 44.
      if (y < groundTop + 4 && x % 64 >= 60) continue;
      const int entry = y == groundTop ? (x % 16 == 5 ? sample::kBlockConveyorRight : sample::kBlockGround)
                                       : sample::kBlockDirt;
      g_Stage.m_vBlock.push_back(At(blocks, entry, x, y));
      used[cell(x, y)] = 1;
    }
  cLayoutRandom random;
  const int placed = static_cast<int>(g_Stage.m_vBlock.size());
  for (int n = placed; n < 20000;) {
    const int x = 8 + random.Below(width - 8), y = 4 + random.Below(groundTop - 6);
    if (used[cell(x, y)]) continue;
    used[cell(x, y)] = 1;
    const int kind = n % 10;
    cEdBlock block = At(blocks, kind == 0 ? sample::kBlockSpring : kind == 1 ? sample::kBlockItemBlock
                                                                             : sample::kBlockBrick, x, y);
    if (kind == 2) {
      block.m_vCond = {nearHero};  // shows when the hero comes near
      block.m_cJudge = 0;
    }
    g_Stage.m_vBlock.push_back(block);
    ++n;
  }
  const int kinds[] = {sample::kCharaWalker, sample::kCharaFlier, sample::kCharaTurret, sample::kCharaMover};
  for (int n = 0; n < 5000;) {
    const int x = 12 + random.Below(width - 12), y = 2 + random.Below(groundTop - 2);
    if (used[cell(x, y)]) continue;
    used[cell(x, y)] = 1;
    cEdChara chara = At(charas, kinds[n % 4], x, y);
    chara.m_cBlock = n % 10 == 9 ? 1 : 0;
    chara.m_nHeldItem = -1;
    g_Stage.m_vChara.push_back(chara);
    ++n;
  }
  g_Stage.m_vChara.push_back(At(charas, sample::kCharaHero, 2, groundTop - 1));
}

// The largest stage: a block on every other cell, a character or an item on a tenth of the rest.
void MakeLargestStage() {
  const int size = 512;
  ClearStage(size, size);
  const auto& blocks = g_CommonPalette.m_vBlock;
  const int kinds[] = {sample::kCharaWalker, sample::kCharaFlier, sample::kCharaTurret, sample::kCharaMover};
  int n = 0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      if ((x + y) % 2 == 0) {
        g_Stage.m_vBlock.push_back(At(blocks, x % 7 == 0 ? sample::kBlockSpring : sample::kBlockBrick, x, y));
      } else if (++n % 10 == 0) {
        if (n % 20 == 0) {
          cEdChara chara = At(g_CommonPalette.m_vChara, kinds[(n / 20) % 4], x, y);
          chara.m_nHeldItem = -1;
          g_Stage.m_vChara.push_back(chara);
        } else {
          g_Stage.m_vItem.push_back(At(g_CommonPalette.m_vItem, sample::kPaletteCoin, x, y));
        }
      }
    }
  g_Stage.m_vChara.push_back(At(g_CommonPalette.m_vChara, sample::kCharaHero, 1, 1));
}

using bench::Mean;
using bench::Percentile;

// The figures that have a goal, printed together at the end.
struct cGoal {
  std::string figure;
  double ms;
  double goal;
};
std::vector<cGoal> g_Goals;

void AddGoal(const std::string& figure, double ms, double goal) { g_Goals.push_back({figure, ms, goal}); }

// Each figure beside its goal; the ratio is figure / goal, so 1 or less meets it.
void PrintGoals() {
  printf("\n%-52s %9s %9s %7s\n", "figure against its goal (ms)", "goal", "figure", "ratio");
  for (const cGoal& g : g_Goals)
    printf("%-52s %9.2f %9.2f %7.2f%s\n", g.figure.c_str(), g.goal, g.ms, g.ms / g.goal, g.ms <= g.goal ? "" : "  over");
  fflush(stdout);
}

#ifdef TARVIX_PASS_TIMERS
// The time of each timed pass in each frame of a case.
class cPassTable {
 public:
  // Drops what was timed before the case's measured frames.
  void Start() {
    pass_timers::Take();
    m_Rows.clear();
    m_nFrames = 0;
  }
  // The passes timed since the last call, as one frame.
  void Frame() {
    for (const pass_timers::cPassTime& t : pass_timers::Take()) {
      cRow& row = RowOf(t.name);
      row.ms.push_back(t.ms);
      row.calls += t.calls;
    }
    ++m_nFrames;
  }
  void Print(const char* label) const {
    printf("  %s, timed passes over %zu frames (ms a frame):\n", label, m_nFrames);
    printf("  %-48s %9s %9s %9s %9s\n", "pass", "mean", "p95", "worst", "calls");
    for (const cRow& row : m_Rows)
      printf("  %-48s %9.3f %9.3f %9.3f %9.1f\n", row.name.c_str(), Mean(row.ms), Percentile(row.ms, 0.95),
             Percentile(row.ms, 1.0), m_nFrames ? static_cast<double>(row.calls) / static_cast<double>(m_nFrames) : 0.0);
    fflush(stdout);
  }

 private:
  struct cRow {
    std::string name;
    std::vector<double> ms;
    long long calls = 0;
  };
  cRow& RowOf(const std::string& name) {
    for (cRow& row : m_Rows)
      if (row.name == name) return row;
    // A pass first met now took no time in the frames before.
    m_Rows.push_back({name, std::vector<double>(m_nFrames, 0.0), 0});
    return m_Rows.back();
  }
  std::vector<cRow> m_Rows;
  size_t m_nFrames = 0;
};
#endif

constexpr size_t kEffectInstances = 1000;
constexpr int kEffectCharaEvery = 10;

// The sample's effects and character effects in turn.
int EffectOf(size_t n) { return n % 2 ? sample::kEffectExplosion : sample::kEffectSpark; }
int CharaEffectOf(size_t n) { return n % 2 ? sample::kCharaEffectBurst : sample::kCharaEffectBlink; }

// Every character of the stage acts wherever it stands: its action range skips both axes. The
// change comes from outside the play, so each character is woken for it first (one that rests
// would be passed over as it was).
void EveryoneActs() {
  for (cNpcChara& c : StageObjects().m_Charas) {
    StageObjects().Wake(c);
    c.m_bSkipRangeX = c.m_bSkipRangeY = 1;
  }
}

// Tops the scene's effect instances up to kEffectInstances, spread over the stage's width above
// the ground (world pixels: the stage begins after a margin of ten 32-pixel cells).
void FillEffects(cStageScene& scene) {
  const double margin = 320, stageWidth = static_cast<double>(g_Stage.m_nWidth) * 32;
  while (scene.m_Objects.m_Effects.size() < kEffectInstances) {
    const size_t n = scene.m_Objects.m_Effects.size();
    const int effect = EffectOf(n);
    const cEdEffect& record = g_Database.m_vEffect.at(static_cast<size_t>(effect));
    const double x = margin + static_cast<double>((n * 7919) % 1000) / 1000.0 * stageWidth;
    const double y = margin + static_cast<double>(32 * (4 + n % 30));
    scene.m_Objects.m_Effects.emplace_back(effect, x, y, record.m_nCellWidth, record.m_nCellHeight, 0);
  }
}

// A character effect (looping) on every kEffectCharaEvery-th character; the count of them.
size_t StartCharaEffects() {
  size_t n = 0, started = 0;
  for (cNpcChara& c : StageObjects().m_Charas)
    if (n++ % kEffectCharaEvery == 0) c.m_EffectState.StartChara(CharaEffectOf(started++), 0, 1);
  return started;
}

// One frame of the effects' advance as the drawing runs it: each instance's animation a step
// (restarted where it ends, so that all keep running) and each character effect a frame.
void AdvanceEffects(cStageScene& scene) {
  for (cEffectInstance& e : scene.m_Objects.m_Effects)
    if (e.m_Anime.Step() == kAnimeEnd) e.StartAnime(e.m_nEffect);
  size_t n = 0, started = 0;
  for (cNpcChara& c : StageObjects().m_Charas) {
    if (n++ % kEffectCharaEvery != 0) continue;
    const int effect = CharaEffectOf(started++);
    if (c.m_EffectState.m_nEffect == 0 || c.m_EffectState.AdvanceChara()) c.m_EffectState.StartChara(effect, 0, 1);
  }
}

// The end of a timed play: the frames hand nothing to the scene any more, the bench hashes the
// play after each frame again, and the scene is no longer the stage's.
void EndTimedPlay(bench::cPlayBench& play) {
  play.SetFrame(nullptr);
  play.KeepHashes(true);
  g_pStageScene = nullptr;
}

// Plays `frames` frames of the heavy stage with the hero running right; prints the logic times.
// `withEffects`: 1 000 effect instances and character effects on every tenth character running.
void MeasurePlay(bench::cPlayBench& play, const char* label, double goal, bool everyoneActs, bool withEffects,
                 int frames) {
  MakeHeavyStage();
  // TARVIX_BENCH_STAGES: a folder the stage is written into, to be played in the game (every
  // character acting there by its action range "全範囲", which skips the range test on both axes
  // as EveryoneActs does).
  if (const char* folder = getenv("TARVIX_BENCH_STAGES"); folder && *folder && !withEffects) {
    cEdStage written = g_Stage;
    if (everyoneActs)
      for (size_t i = 0; i < written.m_vChara.size(); ++i) written.m_vChara[i].m_cActionRange = 3;
    written.Save((std::string(folder) + (everyoneActs ? "\\acting.stgq_677" : "\\own.stgq_677")).c_str());
  }
  cStageScene scene;
  g_pStageScene = &scene;
  // The surfaces the scene's start-up loads for a stage: what the effects and hit sparks draw from.
  if (!bench::PrepareBenchScene(scene)) printf("the per-stage surfaces could not be loaded\n");
  scene.SetStage(0, 1);
  scene.m_nState = kStagePlay;
  const size_t charas = StageObjects().m_Charas.size();
  size_t blockCharas = 0;
  for (const cNpcChara& c : StageObjects().m_Charas) blockCharas += c.m_Record.m_cBlock ? 1 : 0;
  if (everyoneActs) EveryoneActs();
  size_t effectCharas = 0;
  if (withEffects) {
    FillEffects(scene);
    effectCharas = StartCharaEffects();
  }
  play.Keys().Clear();
  play.Keys().Add(bench::cKeyStep::Keys({VK_RIGHT}), kWarmUp + frames);
  // The game takes no hash between its frames: a hash of every frame reads every object and
  // would leave the next frame's passes a cache the game does not leave them. The play's hash is
  // taken at the end alone.
  play.KeepHashes(false);
  std::vector<double> times, advances;
  // The frames the hero lives through from start to end: in the others the characters do not act
  // (the hero dying, the stage's miss), and they would lower the mean of the frames the row is for.
  std::vector<double> living;
  const auto heroLives = [] {
    const std::vector<cHero>& heroes = StageObjects().m_Heroes;
    return !heroes.empty() && !heroes[0].m_bDying;
  };
  size_t acting = 0, effectsSeen = 0;
#ifdef TARVIX_PASS_TIMERS
  cPassTable passes;
  bool timing = false;
#endif
  play.SetFrame([&] {
#ifdef TARVIX_PASS_TIMERS
    if (timing) passes.Frame();  // the previous frame, with the driver's present
#endif
    const bool livedBefore = heroLives();
    const double start = bench::Now();
    scene.Run();
    times.push_back(bench::Now() - start);
    if (livedBefore && heroLives()) living.push_back(times.back());
    for (const cNpcChara& c : StageObjects().m_Charas) acting += c.m_bActive ? 1 : 0;
    if (!withEffects) return;
    effectsSeen += scene.m_Objects.m_Effects.size();
    const double advanceStart = bench::Now();
    AdvanceEffects(scene);
    advances.push_back(bench::Now() - advanceStart);
    FillEffects(scene);  // in case the play cleared any
  });
  play.Step(kWarmUp);
  times.clear();
  living.clear();
  advances.clear();
  acting = 0;
  effectsSeen = 0;
#ifdef TARVIX_PASS_TIMERS
  passes.Start();
  timing = true;
#endif
  play.Step(frames);
#ifdef TARVIX_PASS_TIMERS
  passes.Frame();
  passes.Print(label);
#endif
  // The play's hash after the measured frames, before the appearance passes below run again.
  const uint64_t hashAfter = HashPlayState();
  // The appearance pass alone, as often as a frame runs it.
  const double appearanceStart = bench::Now();
  for (int i = 0; i < 100 * SubSteps(); ++i) scene.UpdateAppearance();
  const double appearance = (bench::Now() - appearanceStart) / 100;
  const double mean = Mean(times);
  AddGoal(std::string(label) + ", mean", mean, goal);
  AddGoal(std::string(label) + ", mean of the frames the hero lives", Mean(living), goal);
  printf("%-34s %6zu %6zu %8.1f %9.2f %9.2f %9.2f %11.2f   (hero x %.0f, %zu left, hash %016llx)\n", label, charas,
         blockCharas, times.empty() ? 0.0 : static_cast<double>(acting) / static_cast<double>(times.size()), mean,
         Percentile(times, 0.95), Percentile(times, 1.0), appearance, StageObjects().m_Heroes.empty() ? 0.0 : StageObjects().m_Heroes[0].m_dX,
         StageObjects().m_Charas.size(), static_cast<unsigned long long>(hashAfter));
  printf("%-34s %zu of the %zu frames with the hero alive from start to end: mean %.2f ms, p95 %.2f ms\n", "",
         living.size(), times.size(), Mean(living), Percentile(living, 0.95));
  if (withEffects) {
    double advanceSum = 0;
    for (double t : advances) advanceSum += t;
    printf("%-34s %zu effect instances a frame (mean), character effects on %zu characters; their advance "
           "outside the frame: mean %.3f ms, p95 %.3f ms, worst %.3f ms\n",
           "", times.empty() ? 0 : effectsSeen / times.size(), effectCharas,
           advances.empty() ? 0.0 : advanceSum / static_cast<double>(advances.size()), Percentile(advances, 0.95),
           Percentile(advances, 1.0));
  }
  fflush(stdout);
  scene.m_Objects.m_Effects.clear();
  EndTimedPlay(play);
}

// The processor time the calling thread has used, in ms (the system counts it in steps of its
// clock tick: about 10 ms under Wine). Beside the frames' own times it tells the work of a frame
// from the waits for a processor that other work on the machine makes.
double ThreadCpuMs() {
  FILETIME created, exited, kernel, user;
  if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return 0;
  const auto ms = [](const FILETIME& t) {
    return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e4;
  };
  return ms(kernel) + ms(user);
}

size_t WorkingSet() {
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof(counters);
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
  return counters.WorkingSetSize;
}

void MeasureSetUp() {
  MakeLargestStage();
  const size_t blocks = g_Stage.m_vBlock.size(), charas = g_Stage.m_vChara.size(), items = g_Stage.m_vItem.size();
  double slowest = 0;
  for (int run = 0; run < 3; ++run) {
    cStageScene scene;
    g_pStageScene = &scene;
    const size_t before = WorkingSet();
    const double start = bench::Now();
    scene.SetStage(0, 1);
    const double ms = bench::Now() - start;
    slowest = std::max(slowest, ms);
    const size_t after = WorkingSet();
    printf("512 x 512 set-up, run %d: %zu blocks, %zu characters, %zu items placed: %.1f ms; block map %.1f MB "
           "(%d cells of %zu bytes, %d block records of %zu bytes); working set +%.1f MB\n",
           run + 1, blocks, charas, items, ms, static_cast<double>(StageObjects().m_BlockMap.MemoryBytes()) / 1048576.0,
           StageObjects().m_BlockMap.Size(), sizeof(cMapCell), StageObjects().m_BlockMap.BlockRecords(), sizeof(cEdBlock),
           (static_cast<double>(after) - static_cast<double>(before)) / 1048576.0);
    fflush(stdout);
    g_pStageScene = nullptr;
  }
  AddGoal("512 x 512 SetStage, slowest of 3 runs", slowest, 200);
}

// The turrets' stage: 100 x 20 cells, the hero on the floor of the last row, 300 turrets in
// five rows above it, each firing a burst of 127 shots every 0.1 s that lives 0.1 s. Nothing
// vanishes off the screen: the shots leave by their life time (or the bound refuses them).
void MakeTurretStage(int turrets) {
  const int width = 100, height = 20;
  ClearStage(width, height);
  for (cEdStageVanish& vanish : g_Stage.m_Vanish) vanish.m_bLeft = vanish.m_bRight = vanish.m_bTop = vanish.m_bBottom = 0;
  for (int x = 0; x < width; ++x) g_Stage.m_vBlock.push_back(At(g_CommonPalette.m_vBlock, sample::kBlockGround, x, height - 1));
  cEdShot shot;
  shot.m_cCount = 127;
  shot.m_cFormation = 4;  // the burst, all round the turret
  shot.m_cDirection = 0;
  shot.m_sSpeed = 20;
  shot.m_cSize = 1;
  shot.m_bUseLifetime = 1;
  shot.m_sLifetime = 1;
  shot.m_bFactionAsUser = 1;
  const cEdFlow flow = bench::RepeatedFiringFlow(kShotCommandKind, shot);
  for (int n = 0; n < turrets; ++n) {
    cEdChara turret = At(g_CommonPalette.m_vChara, sample::kCharaTurret, 20 + n % 60, 2 + 2 * (n / 60));
    turret.m_nHeldItem = -1;
    turret.m_cFlying = kFlightPass;
    turret.m_vFlow = {flow};
    g_Stage.m_vChara.push_back(turret);
  }
  g_Stage.m_vChara.push_back(At(g_CommonPalette.m_vChara, sample::kCharaHero, 2, height - 2));
}

void MeasureShots(bench::cPlayBench& play, int frames) {
  const int turrets = 300;
  MakeTurretStage(turrets);
  cStageScene scene;
  g_pStageScene = &scene;
  scene.SetStage(0, 1);
  scene.m_nState = kStagePlay;
  EveryoneActs();
  play.Keys().Clear();
  // The hash of every frame reads every shot: the play's hash is taken at the end alone.
  play.KeepHashes(false);
  std::vector<double> times;
  size_t alive = 0, most = 0;
#ifdef TARVIX_PASS_TIMERS
  cPassTable passes;
  bool timing = false;
#endif
  play.SetFrame([&] {
#ifdef TARVIX_PASS_TIMERS
    if (timing) passes.Frame();
#endif
    const double start = bench::Now();
    scene.Run();
    times.push_back(bench::Now() - start);
    alive += StageObjects().ShotsAlive();
    most = std::max(most, StageObjects().ShotsAlive());
  });
  play.Step(kWarmUp);
  times.clear();
  alive = 0;
  const int32_t madeBefore = scene.m_nNextShotId;
  const size_t aliveBefore = StageObjects().ShotsAlive();
#ifdef TARVIX_PASS_TIMERS
  passes.Start();
  timing = true;
#endif
  play.Step(frames);
#ifdef TARVIX_PASS_TIMERS
  passes.Frame();
  passes.Print("shots");
#endif
  const double made = static_cast<double>(scene.m_nNextShotId - madeBefore) / frames;
  const double removed = made - (static_cast<double>(StageObjects().ShotsAlive()) - static_cast<double>(aliveBefore)) / frames;
  double sum = 0;
  for (double t : times) sum += t;
  printf("%d turrets x 127 shots every 0.1 s, %d sub-steps, %d frames: a frame mean %.2f ms, p95 %.2f ms, worst "
         "%.2f ms; shots alive mean %.0f, most %zu (bound %zu); made %.0f and removed %.0f a frame; %zu turrets "
         "left; the play's hash at the end %016llx\n",
         turrets, SubSteps(), frames, times.empty() ? 0.0 : sum / static_cast<double>(times.size()),
         Percentile(times, 0.95), Percentile(times, 1.0),
         times.empty() ? 0.0 : static_cast<double>(alive) / static_cast<double>(times.size()), most, kShotBound, made,
         removed, StageObjects().m_Charas.size(), static_cast<unsigned long long>(HashPlayState()));
  fflush(stdout);
  AddGoal("300 turrets x 127 shots, up to the bound of 38 100 alive, mean",
          times.empty() ? 0.0 : sum / static_cast<double>(times.size()), 16.7);
  EndTimedPlay(play);
}

// Plays the stage g_Stage holds in `scene`, every character acting (unless `everyoneActs` is
// off: each by its own action range) and no key held, each frame's time kept in `times`; returns
// after the warm-up, `times` empty. As in the game, no hash is taken between the frames: the
// row takes the play's hash after its last frame, and EndTimedPlay ends the play.
void StartTimedPlay(bench::cPlayBench& play, cStageScene& scene, std::vector<double>& times, bool everyoneActs = true) {
  g_pStageScene = &scene;
  scene.SetStage(0, 1);
  scene.m_nState = kStagePlay;
  if (everyoneActs) EveryoneActs();
  play.Keys().Clear();
  play.KeepHashes(false);
  play.SetFrame([&scene, &times] {
    const double start = bench::Now();
    scene.Run();
    times.push_back(bench::Now() - start);
  });
  play.Step(kWarmUp);
  times.clear();
}

// `charas` turrets on a 60 x 30 stage, none of them held by blocks and none vanishing, each with
// `flow` as its only flow; the hero stands on the floor of the last row.
void MakeTurretStage(int charas, const cEdFlow& flow) {
  const int width = 60, height = 30;
  ClearStage(width, height);
  for (cEdStageVanish& vanish : g_Stage.m_Vanish) vanish.m_bLeft = vanish.m_bRight = vanish.m_bTop = vanish.m_bBottom = 0;
  for (int n = 0; n < charas; ++n) {
    cEdChara c = At(g_CommonPalette.m_vChara, sample::kCharaTurret, n % width, 1 + n / width);
    c.m_nHeldItem = -1;
    c.m_cFlying = kFlightPass;
    c.m_vFlow = {flow};
    g_Stage.m_vChara.push_back(c);
  }
  g_Stage.m_vBlock.push_back(At(g_CommonPalette.m_vBlock, sample::kBlockGround, 2, height - 1));
  g_Stage.m_vChara.push_back(At(g_CommonPalette.m_vChara, sample::kCharaHero, 2, height - 2));
}

// The firing stage: each turret's "常時" flow is one block summon of "使用時間" 0, so that the
// flow starts again and fires every frame, with the summon dialog's sound ("効果音" 1,
// "ジャンプ"). The summon erases the cell the character stands in, which holds no block: the
// firing makes next to nothing, and its sound is what it asks of the main window.
void MakeSoundStage(int charas) {
  cEdShot erase;
  erase.m_cCount = 1;
  erase.m_cFormation = 4;  // the burst: from the user's centre
  erase.m_cDirection = 0;
  erase.m_cBlockSummonType = 1;  // erase
  erase.m_sSummonIndex = sample::kBlockBrick;
  cEdFlow flow = bench::RepeatedFiringFlow(kMoveSummonBlock, erase);
  flow.m_vCommand[0].m_sTime = 0;
  flow.m_vCommand[0].m_sSound = 1;
  flow.m_vCommand[0].m_bSoundOnScreenOnly = 0;
  MakeTurretStage(charas, flow);
}

void MeasureFrameSounds(bench::cPlayBench& play, int frames) {
  const int charas = 1500;
  MakeSoundStage(charas);
  cServedMainWindow served(play);
  if (!served.Open()) {
    printf("the main window could not be made\n");
    return;
  }
  cStageScene scene;
  std::vector<double> times;
  StartTimedPlay(play, scene, times);
  const long long requestsBefore = served.Requests(), soundsBefore = served.Sounds();
  play.Step(frames);
  const unsigned long long hash = HashPlayState();
  const double mean = Mean(times);
  printf("%d characters each firing with a sound every frame, %d sub-steps, %d frames: a frame mean %.2f ms, p95 "
         "%.2f ms, worst %.2f ms; %.1f sound requests and %.1f sounds a frame served by the main window (DirectSound "
         "%s); the play's hash at the end %016llx\n",
         charas, SubSteps(), frames, mean, Percentile(times, 0.95), Percentile(times, 1.0),
         static_cast<double>(served.Requests() - requestsBefore) / frames,
         static_cast<double>(served.Sounds() - soundsBefore) / frames, served.SoundStarted() ? "on" : "off", hash);
  fflush(stdout);
  AddGoal("1 500 characters firing with a sound, mean", mean, 16.7);
  EndTimedPlay(play);
}

// The music stage: each turret's "常時" flow is one "BGMの再生" of BGM `bgm`, looped (a command
// without a run time: the flow runs it again every frame).
void MakeMusicStage(int charas, int bgm) {
  cEdCommand music;
  music.m_cTable = kTableMove;
  music.m_cKind = kMoveBgm;
  music.m_vnParam = {bgm, 1};
  cEdFlow flow;
  flow.m_cTrigger = kTriggerAlways;
  flow.m_vCommand = {music};
  MakeTurretStage(charas, flow);
}

// What one music start costs the main window: `count` requests for stage music `bgm` (each
// starts it again from its beginning), sent one after the other and each waited for to its end.
void MeasureMusicStarts(cServedMainWindow& served, int bgm, const char* label, int count) {
  const long long before = served.MusicRequests();
  const double msBefore = served.MusicMs();
  g_StageBgmLoop = 1;
  for (int i = 0; i < count; ++i) {
    SendMessageA(served.Window(), kRequestBgm, kBgmStageMusic, bgm);
    // An empty request: served only when the start before it has ended.
    SendMessageA(served.Window(), WM_NULL, 0, 0);
  }
  const long long n = served.MusicRequests() - before;
  printf("one start of %s (BGM %d): %.2f ms on the main thread (%lld starts)\n", label, bgm,
         n ? (served.MusicMs() - msBefore) / static_cast<double>(n) : 0.0, n);
  fflush(stdout);
}

void MeasureFrameMusic(bench::cPlayBench& play, int frames) {
  const int charas = 1500;
  MakeMusicStage(charas, 1);
  cServedMainWindow served(play);
  if (!served.Open()) {
    printf("the main window could not be made\n");
    return;
  }
  MeasureMusicStarts(served, 1, "Ogg music", 20);
  MeasureMusicStarts(served, 2, "MIDI music", 20);
  cStageScene scene;
  std::vector<double> times;
  StartTimedPlay(play, scene, times);
  const long long requestsBefore = served.MusicRequests();
  const double msBefore = served.MusicMs();
  play.Step(frames);
  const unsigned long long hash = HashPlayState();
  const double mean = Mean(times);
  const long long served1 = served.MusicRequests() - requestsBefore;
  printf("%d characters each asking for music every frame, %d frames: a frame mean %.2f ms, p95 %.2f ms, worst "
         "%.2f ms; %.2f music requests a frame served by the main window, %.2f ms each (music %s); the play's hash at "
         "the end %016llx\n",
         charas, frames, mean, Percentile(times, 0.95), Percentile(times, 1.0),
         static_cast<double>(served1) / frames, served1 ? (served.MusicMs() - msBefore) / static_cast<double>(served1) : 0.0,
         served.MusicStarted() ? "on" : "off", hash);
  fflush(stdout);
  AddGoal("1 500 characters asking for music, mean", mean, 16.7);
  EndTimedPlay(play);
}

// The tune-switch stage: two turrets, each asking for its own Ogg music in turn, one of them a
// frame. A third turret's "常時" flow flips stage variable 1 every frame ("コードの実行"), and the
// two turrets' "常時" flows, under a condition on that variable (0 for the first, 1 for the
// second), are one "BGMの再生" each, of BGM `first` and `second`, looped. One logic sub-step a
// frame, so that the variable flips once a frame.
void MakeTuneSwitchStage(int first, int second) {
  cEdCommand flip;
  flip.m_cTable = kTableMove;
  flip.m_cKind = kMoveCode;
  flip.m_strText = "S1 = 1 - S1";
  cEdFlow flipping;
  flipping.m_cTrigger = kTriggerAlways;
  flipping.m_vCommand = {flip};
  MakeTurretStage(1, flipping);
  g_Stage.m_nHitLevel = 1;
  const int bgms[2] = {first, second};
  for (int n = 0; n < 2; ++n) {
    cEdCommand music;
    music.m_cTable = kTableMove;
    music.m_cKind = kMoveBgm;
    music.m_vnParam = {bgms[n], 1};
    cEdCond turn;
    turn.m_cKind = kCondStageVar;
    turn.m_sNumber = 1;
    turn.m_cCompare = 0;  // "である"
    turn.m_nValue = n;
    cEdFlow asking;
    asking.m_cTrigger = kTriggerAlways;
    asking.m_vCond = {turn};
    asking.m_vCommand = {music};
    cEdChara c = At(g_CommonPalette.m_vChara, sample::kCharaTurret, 1 + n, 1);
    c.m_nHeldItem = -1;
    c.m_cFlying = kFlightPass;
    c.m_vFlow = {asking};
    g_Stage.m_vChara.push_back(c);
  }
}

// Two turrets switching between two Ogg tunes every frame (the sample's bgm\Stage.ogg, BGM 1, 64 KB,
// and media\BenchTune.ogg of the build, three minutes of noise in 2.5 MB, given a BGM of its own
// here), served by the game's main window with the music on: the main thread's time of one
// switch, then the time of a play frame, the switches its main window made, and the main
// thread's time in each music request. A frame's hand-over waits for the music request before it.
void MeasureTuneSwitch(bench::cPlayBench& play, int frames) {
  const int second = static_cast<int>(g_Database.m_vBgm.size());
  cEdBgm tune;
  tune.m_strName = "三分";
  tune.m_strFile = "bgm\\BenchTune.ogg";
  g_Database.m_vBgm.push_back(tune);
  MakeTuneSwitchStage(1, second);
  {
    cServedMainWindow served(play);
    if (!CopyFileA((test::ProgramFolder() + "\\media\\BenchTune.ogg").c_str(), "bgm\\BenchTune.ogg", FALSE)) {
      printf("the bench's tune could not be copied\n");
    } else if (!served.Open()) {
      printf("the main window could not be made\n");
    } else {
      // One switch alone: requests for the two tunes in turn, 16 ms apart, each waited for to its
      // end (the first two read the files).
      g_StageBgmLoop = 1;
      const long long startsBefore = served.MusicRequests();
      const double startMsBefore = served.MusicMs();
      for (int i = 0; i < 40; ++i) {
        SendMessageA(served.Window(), kRequestBgm, kBgmStageMusic, i % 2 ? second : 1);
        SendMessageA(served.Window(), WM_NULL, 0, 0);
        Sleep(16);
      }
      const long long starts = served.MusicRequests() - startsBefore;
      printf("one switch of Ogg tune: %.2f ms on the main thread (%lld switches)\n",
             starts ? (served.MusicMs() - startMsBefore) / static_cast<double>(starts) : 0.0, starts);
      cStageScene scene;
      std::vector<double> times;
      StartTimedPlay(play, scene, times);
      int switches = 0;
      int last = g_StageBgmNo;
      play.SetFrame([&scene, &times, &switches, &last] {
        const double start = bench::Now();
        scene.Run();
        times.push_back(bench::Now() - start);
        if (g_StageBgmNo != last) ++switches;
        last = g_StageBgmNo;
      });
      const long long requestsBefore = served.MusicRequests();
      const double msBefore = served.MusicMs();
      play.Step(frames);
      const unsigned long long hash = HashPlayState();
      const double mean = Mean(times);
      const long long requests = served.MusicRequests() - requestsBefore;
      printf("two turrets switching between two Ogg tunes every frame, %d frames: a frame mean %.2f ms, p95 %.2f "
             "ms, worst %.2f ms; %d switches, %.2f music requests a frame, %.2f ms each on the main thread (music "
             "%s); the play's hash at the end %016llx\n",
             frames, mean, Percentile(times, 0.95), Percentile(times, 1.0), switches,
             static_cast<double>(requests) / frames,
             requests ? (served.MusicMs() - msBefore) / static_cast<double>(requests) : 0.0,
             served.MusicStarted() ? "on" : "off", hash);
      fflush(stdout);
      AddGoal("two turrets switching tunes, mean", mean, 16.7);
      AddGoal("two turrets switching tunes, 95th percentile", Percentile(times, 0.95), 16.7);
      EndTimedPlay(play);
    }
  }
  g_Database.m_vBgm.pop_back();
}

// The largest stage with one turret firing a 落雷 summon at the summon dialog's maxima every
// 0.1 s: 127 lines of 999 rows, 999 x 16 dots between lines and between rows, the offsets at
// -640 dots, lined up on the turret itself, summoning a character of 32 clones. All but a few of
// its attempts lie off the map, and the misses count against the stage's bound (262 144), which
// ends each firing's run of attempts there.
void MakeThunderStage() {
  const int size = 512;
  ClearStage(size, size);
  cEdChara clones = g_CommonPalette.m_vChara.at(sample::kCharaWalker);
  clones.m_cCloneCount = 32;
  clones.m_nHeldItem = -1;
  clones.m_vFlow.clear();
  g_Stage.m_vPaletteChara = {cEdChara(), clones};
  cEdShot thunder;
  thunder.m_cFormation = 3;  // 落雷
  thunder.m_cDirection = 7;  // down from the screen's top
  thunder.m_cCount = 127;
  thunder.m_sFormationParam[0] = thunder.m_sFormationParam[1] = thunder.m_sFormationParam[2] = 999;
  thunder.m_sOffsetX = thunder.m_sOffsetY = -640;
  thunder.m_cAimObject = 2;  // the user
  thunder.m_cSummonPalette = 1;
  thunder.m_sSummonIndex = 1;
  cEdFlow flow = bench::RepeatedFiringFlow(kMoveSummonChara, thunder);
  flow.m_vCommand[0].m_sSound = 1;
  cEdChara turret = At(g_CommonPalette.m_vChara, sample::kCharaTurret, 8, 4);
  turret.m_nHeldItem = -1;
  turret.m_cFlying = kFlightPass;
  turret.m_vFlow = {flow};
  g_Stage.m_vChara.push_back(turret);
  g_Stage.m_vBlock.push_back(At(g_CommonPalette.m_vBlock, sample::kBlockGround, 2, 5));
  g_Stage.m_vChara.push_back(At(g_CommonPalette.m_vChara, sample::kCharaHero, 2, 4));
}

void MeasureThunder(bench::cPlayBench& play, int frames) {
  MakeThunderStage();
  cStageScene scene;
  std::vector<double> times;
  StartTimedPlay(play, scene, times);
  const size_t before = StageObjects().CharasAlive();
  play.Step(frames);
  const unsigned long long hash = HashPlayState();
  // The turret fires every sixth frame: the frames of the slowest of the six places in that
  // cycle are the firing frames.
  std::vector<double> firing;
  for (int place = 0; place < 6; ++place) {
    std::vector<double> frame;
    for (size_t i = static_cast<size_t>(place); i < times.size(); i += 6) frame.push_back(times[i]);
    if (Mean(frame) > Mean(firing)) firing = frame;
  }
  printf("512 x 512, one 落雷 summon at the dialog's maxima every 0.1 s, %d frames: a frame mean %.2f ms, worst %.2f "
         "ms; the %zu firing frames mean %.2f ms; %.1f characters made a firing; the play's hash at the end %016llx\n",
         frames, Mean(times), Percentile(times, 1.0), firing.size(), Mean(firing),
         firing.empty() ? 0.0 : static_cast<double>(StageObjects().CharasAlive() - before) / static_cast<double>(firing.size()),
         hash);
  fflush(stdout);
  AddGoal("512 x 512 落雷 summon at the maxima, firing frames, mean", Mean(firing), 16.7);
  EndTimedPlay(play);
}

// The characters acting and the ones drawn (dying, on the screen or acting) now.
void CountActingAndDrawn(size_t& acting, size_t& drawn) {
  for (const cNpcChara& c : StageObjects().m_Charas) {
    acting += c.m_bActive ? 1 : 0;
    drawn += c.m_bOnScreen || c.m_bActive || c.m_bDying ? 1 : 0;
  }
}

// The next `window` frames of the pile of `charas` characters (their times into `times`, the play's
// frame count `frame` moved on), then the row of the pile's table: the characters acting and
// drawn in the window's last frame (counted after it: a count reads every character), the
// frames' times, the thread's processor time a frame and the working set; with the pass timers,
// each pass's time a frame (titled `label`).
void TimeCrowdWindow(bench::cPlayBench& play, std::vector<double>& times, int window, size_t charas, int& frame,
                     double begin, const std::string& label) {
  times.clear();
#ifdef TARVIX_PASS_TIMERS
  cPassTable passes;
  passes.Start();
#endif
  const double cpuStart = ThreadCpuMs();
  for (int i = 0; i < window; ++i) {
    play.Step(1);
#ifdef TARVIX_PASS_TIMERS
    passes.Frame();
#endif
  }
  const double cpu = (ThreadCpuMs() - cpuStart) / window;
  frame += window;
  size_t acting = 0, drawn = 0;
  CountActingAndDrawn(acting, drawn);
  const double mean = Mean(times);
  printf("%8zu %7d %8zu %8zu %8.2f %8.2f %9.2f %9.2f %9.3f %11.1f %8.0f\n", charas, frame, acting, drawn, mean,
         Percentile(times, 0.95), Percentile(times, 1.0), cpu, mean * 1000.0 / static_cast<double>(charas),
         static_cast<double>(WorkingSet()) / 1048576.0, (bench::Now() - begin) / 1000.0);
#ifdef TARVIX_PASS_TIMERS
  passes.Print(label.c_str());
#else
  (void)label;
#endif
  fflush(stdout);
}

// The 落雷 stage played on while its characters pile up (they stay where they land): at each
// count of characters in `marks`, the frames of the next `window` frames (whole 0.1 s cycles)
// with the characters on the stage, acting and drawn, the working set and, built with the pass
// timers, the time of each timed pass. The play goes on to the last mark or to `limit` frames.
void MeasureThunderCrowd(bench::cPlayBench& play, const std::vector<size_t>& marks, int window, int limit) {
  MakeThunderStage();
  cStageScene scene;
  std::vector<double> times;
  StartTimedPlay(play, scene, times);
  printf("\n512 x 512, the 落雷 summon's characters piling up; each row: the %d frames after the count was reached "
         "(ms)\n",
         window);
  printf("%8s %7s %8s %8s %8s %8s %9s %9s %9s %11s %8s\n", "charas", "frame", "acting", "drawn", "mean", "p95",
         "worst", "cpu", "us/chara", "working MB", "seconds");
  fflush(stdout);
  const double begin = bench::Now();
  int frame = 0;
  for (size_t mark : marks) {
    while (StageObjects().CharasAlive() < mark && frame < limit) {
      play.Step(1);
      ++frame;
    }
    if (StageObjects().CharasAlive() < mark) {
      printf("%8zu not reached in %d frames (%zu characters)\n", mark, limit, StageObjects().CharasAlive());
      break;
    }
    const size_t charas = StageObjects().CharasAlive();
    TimeCrowdWindow(play, times, window, charas, frame, begin, std::to_string(charas) + " characters");
    AddGoal("落雷 pile, " + std::to_string(mark) + " characters, mean", Mean(times), 4.2);
  }
  EndTimedPlay(play);
}

// The largest stage at the characters' bound, 262 144: the 落雷 stage with a walker (no flows, no
// item) placed on every cell but the first screen's and a margin around it, which holds the hero
// and the turret, and the rest of the bound stacked on the cells of the far column, as the 落雷
// stacks its characters. The turret fires on, its summons refused, and the frames are timed:
// every character but the turret rests off the screen.
void MeasureRestingBound(bench::cPlayBench& play, int window) {
  MakeThunderStage();
  cEdChara walker = g_CommonPalette.m_vChara.at(sample::kCharaWalker);
  walker.m_nHeldItem = -1;
  walker.m_vFlow.clear();
  walker.m_cCloneCount = 0;
  const int size = g_Stage.m_nWidth;
  const size_t bound = static_cast<size_t>(size) * static_cast<size_t>(size);
  size_t placed = 0;
  for (size_t i = 0; i < g_Stage.m_vChara.size(); ++i)
    placed += g_Stage.m_vChara[i].m_cOperation == kOperatedByComputer ? 1 : 0;
  g_Stage.m_vChara.reserve(g_Stage.m_vChara.size() + bound);
  const auto place = [&](int x, int y) {
    walker.m_sX = static_cast<int16_t>(x);
    walker.m_sY = static_cast<int16_t>(y);
    g_Stage.m_vChara.push_back(walker);
    ++placed;
  };
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if (x >= 32 || y >= 24) place(x, y);
  for (int y = 0; placed < bound; y = (y + 1) % size) place(size - 1, y);
  cStageScene scene;
  std::vector<double> times;
  const double begin = bench::Now();
  StartTimedPlay(play, scene, times, false);
  int frame = kWarmUp;
  printf("the bound, placed:\n");
  TimeCrowdWindow(play, times, window, StageObjects().CharasAlive(), frame, begin, "at the bound");
  AddGoal("resting pile at the bound, 262 144 characters, mean", Mean(times), 16.7);
  EndTimedPlay(play);
}

// The coin of the sample's common palette also taking item 5, whose flow change gives the hero
// 常時 flows that take item 5 again, `copies` of them by the change `operation` (0 追加, 1 変更
// of all flows): each run of such a flow changes the hero's flows once more. A 40 x 15 stage
// with the hero on the floor and the coin ahead of it.
void MakeFlowBoundStage(int operation, int copies) {
  const int width = 40, height = 15;
  ClearStage(width, height);
  for (int x = 0; x < width; ++x) g_Stage.m_vBlock.push_back(At(g_CommonPalette.m_vBlock, sample::kBlockGround, x, height - 1));
  cEdCommand takeItem5;
  takeItem5.m_cTable = kTableMove;
  takeItem5.m_cKind = kMoveGetItem;
  takeItem5.m_vnParam = {0, 5};  // the common palette's item 5
  cEdFlow taking;
  taking.m_cTrigger = kTriggerAlways;
  taking.m_vCommand = {takeItem5};
  cEdCommand change;
  change.m_cTable = kTableFlow;
  change.m_cKind = kFlowCmdChangeFlow;
  change.m_vnParam = {operation, 0};
  change.m_vFlow.assign(static_cast<size_t>(copies), taking);
  cEdItem item5 = g_CommonPalette.m_vItem.at(sample::kPaletteCoin);
  item5.m_vCommand = {change};
  std::vector<cEdItem>& items = g_CommonPalette.m_vItem;
  cEdCommand takeByItem = takeItem5;
  takeByItem.m_cTable = kTableFlow;
  takeByItem.m_cKind = kFlowCmdGetItem;
  items.at(sample::kPaletteCoin).m_vCommand.push_back(takeByItem);
  items.resize(std::max<size_t>(items.size(), 6));
  items[5] = item5;
  g_Stage.m_vItem.push_back(At(items, sample::kPaletteCoin, 5, height - 2));
  g_Stage.m_vChara.push_back(At(g_CommonPalette.m_vChara, sample::kCharaHero, 2, height - 2));
}

// The hero walks into that coin: the time of each frame from the first (the take, the flows'
// growth up to the bounds and the frames at them), and the flows the hero holds at the end.
void MeasureFlowBound(bench::cPlayBench& play, const char* label, int operation, int copies, int frames) {
  const std::vector<cEdItem> savedItems = g_CommonPalette.m_vItem;
  MakeFlowBoundStage(operation, copies);
  cStageScene scene;
  g_pStageScene = &scene;
  scene.SetStage(0, 1);
  scene.m_nState = kStagePlay;
  play.Keys().Clear();
  play.Keys().Add(bench::cKeyStep::Keys({VK_RIGHT}), kWarmUp + frames);
  play.KeepHashes(false);  // as in the game: the play's hash after the last frame alone
  std::vector<double> times;
  play.SetFrame([&scene, &times] {
    const double start = bench::Now();
    scene.Run();
    times.push_back(bench::Now() - start);
  });
  play.Step(kWarmUp + frames);
  const unsigned long long hash = HashPlayState();
  const std::vector<double> first(times.begin(), times.begin() + std::min<size_t>(times.size(), kWarmUp));
  const std::vector<double> rest(times.begin() + static_cast<std::ptrdiff_t>(first.size()), times.end());
  const cHero* hero = StageObjects().m_Heroes.empty() ? nullptr : &StageObjects().m_Heroes[0];
  printf("%s: the first %d frames mean %.2f ms, worst %.2f ms; the %d after mean %.2f ms, p95 %.2f ms, worst %.2f "
         "ms; %zu flows held, %d frames played, hero x %.0f; the play's hash at the end %016llx\n",
         label, kWarmUp, Mean(first), Percentile(first, 1.0), frames, Mean(rest), Percentile(rest, 0.95),
         Percentile(rest, 1.0), hero ? hero->m_RunningFlows.size() : 0, scene.m_nFrame, hero ? hero->m_dX : 0.0, hash);
  fflush(stdout);
  AddGoal(std::string(label) + ", worst", std::max(Percentile(first, 1.0), Percentile(rest, 1.0)), 16.7);
  EndTimedPlay(play);
  g_CommonPalette.m_vItem = savedItems;
}

// The drawing of the sample's first stage, its surfaces loaded as the stage scene loads them:
// one still frame (backgrounds, blocks, characters, items, status bar) a round.
void MeasureDrawing(const std::string& project, bench::BenchDisplay display, const char* label, int frames) {
  bench::cFolderProject source(project, "data\\stgq\\stage1.stgq_677");
  bench::cPlayBench play(source, display);
  if (!play.Open() || !test::CopyFolder(project + "\\..\\bmp", "bmp")) {
    printf("%-34s the sample project could not be opened\n", label);
    return;
  }
  cPlayValues values;
  values.m_nPreviousScene = 0;
  SetPlayEnvironment(&values);
  // No replay is recorded: the play's seed is 0, not the time's, and its hash the same in every run.
  g_SystemData.m_bReplaySaveKeys = 0;
  cStageScene scene;
  g_pStageScene = &scene;
  scene.Init();
  play.KeepHashes(false);  // as in the game: the play's hash after the last frame alone
  // The drawing alone, and the time from one frame's start to the next: the drawing with the
  // present (Direct3D) or a lock of the back buffer (DirectDraw: what the copy into the window
  // waits for), the input poll and the bench's own work, so that a wait the drawing no longer
  // makes shows up where it is made instead.
  std::vector<double> times, intervals;
  double lastStart = 0;
#ifdef TARVIX_PASS_TIMERS
  cPassTable passes;
  bool timing = false;
#endif
  play.SetFrame([&] {
#ifdef TARVIX_PASS_TIMERS
    if (timing) passes.Frame();
#endif
    const double start = bench::Now();
    if (lastStart > 0) intervals.push_back(start - lastStart);
    lastStart = start;
    scene.Draw(1, 1, 0, 1);
    times.push_back(bench::Now() - start);
    if (display == bench::BenchDisplay::DirectDraw) {
      cSurfaceLock lock;
      DDLockSurface(lock, &BackBufferSD);
    }
  });
  play.Step(kWarmUp);
  times.clear();
  intervals.clear();
#ifdef TARVIX_PASS_TIMERS
  passes.Start();
  timing = true;
#endif
  play.Step(frames);
  const unsigned long long hash = HashPlayState();
  const double mean = Mean(times), p95 = Percentile(times, 0.95);
  printf("%-34s %9.2f %9.2f %9.2f %15.2f   (hash %016llx)\n", label, mean, p95, Percentile(times, 1.0),
         Mean(intervals), hash);
#ifdef TARVIX_PASS_TIMERS
  passes.Frame();
  passes.Print(label);
#endif
  AddGoal(std::string("still frame, ") + label + ", mean", mean, 4);
  AddGoal(std::string("still frame, ") + label + ", 95th percentile", p95, 8);
  g_pStageScene = nullptr;
  SetPlayEnvironment(nullptr);
}

// Every command kind run every frame (bench/FlowCommandBench.cpp), in Direct3D as the game
// starts by default, and the summon chain on the largest stage.
void MeasureCommands(const std::string& project, int frames, bool kinds, bool chain, bool storm) {
  bench::cFolderProject source(project, "data\\stgq\\stage1.stgq_677");
  bench::cPlayBench play(source, bench::BenchDisplay::Direct3D);
  if (!play.Open()) {
    printf("the sample project could not be opened (%s)\n", play.Failure().c_str());
    return;
  }
  cPlayValues values;
  SetPlayEnvironment(&values);
  if (kinds) bench::MeasureCommandKinds(play, frames, AddGoal);
  if (chain) bench::MeasureSummonChain(play, std::min(frames, 120), AddGoal);
  if (storm) bench::MeasureShotStorm(play, std::min(frames, 600), AddGoal);
  SetPlayEnvironment(nullptr);
}

std::string ProgramFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder = path;
  return folder.substr(0, folder.find_last_of("\\/"));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string project = argc > 1 && argv[1][0] ? argv[1] : ProgramFolder() + "\\..\\project\\default";
  const int frames = argc > 2 ? std::max(1, atoi(argv[2])) : 300;
  const std::string parts =
      argc > 3 ? "," + std::string(argv[3]) + ","
               : ",own,acting,effects,setup,shots,sounds,music,tunes,thunder,crowd,flows,commands,chain,storm,still,"
                 "deaths,nearest,homing,items,countdowns,holders,giants,standing,";
  const auto part = [&](const char* name) { return parts.find("," + std::string(name) + ",") != std::string::npos; };
  // One core, as the game thread has.
  SetThreadAffinityMask(GetCurrentThread(), 1);
  if (part("own") || part("acting") || part("effects") || part("setup") || part("shots") || part("sounds") ||
      part("music") || part("tunes") || part("thunder") || part("crowd") || part("bound") || part("flows") ||
      part("deaths") || part("nearest") || part("byid") || part("filtered") || part("first") || part("homing") ||
      part("items") || part("countdowns") || part("holders") || part("giants") || part("standing") ||
      part("sweep")) {
    bench::cFolderProject source(project, "data\\stgq\\stage1.stgq_677");
    bench::cPlayBench play(source, bench::BenchDisplay::DirectDraw);
    if (!play.Open()) {
      printf("the sample project could not be opened (%s) from %s\n", play.Failure().c_str(), project.c_str());
      return 1;
    }
    cPlayValues values;
    SetPlayEnvironment(&values);
    g_SystemData.m_bReplaySaveKeys = 0;
    printf("512 x 64, 10 sub-steps, %d frames after %d of warm-up; times in ms\n", frames, kWarmUp);
    printf("%-34s %6s %6s %8s %9s %9s %9s %11s\n", "case", "charas", "blocks", "acting", "mean", "p95", "worst",
           "appearance");
    if (part("own")) MeasurePlay(play, "own action ranges", 4.2, false, false, frames);
    if (part("acting")) MeasurePlay(play, "every character acting", 16.7, true, false, frames);
    if (part("effects")) MeasurePlay(play, "1 000 effects, chara effects 1/10", 8.4, false, true, frames);
    if (part("setup")) MeasureSetUp();
    if (part("shots")) MeasureShots(play, std::min(frames, 120));
    if (part("sounds")) MeasureFrameSounds(play, frames);
    if (part("music")) MeasureFrameMusic(play, frames);
    if (part("tunes")) MeasureTuneSwitch(play, frames);
    if (part("thunder")) MeasureThunder(play, frames);
    if (part("crowd")) MeasureThunderCrowd(play, {1000, 5000, 10000, 20000, 40000}, 60, 20000);
    if (part("crowd") || part("bound")) MeasureRestingBound(play, 60);
    if (part("flows")) {
      MeasureFlowBound(play, "coin adding a flow that takes it again", 0, 1, frames);
      MeasureFlowBound(play, "coin replacing all flows by 100 that take it", 1, 100, frames);
    }
    if (part("deaths")) bench::MeasureDeathsBesidePiles(play, frames, AddGoal);
    if (part("nearest")) bench::MeasureSearchesBesidePiles(play, frames, AddGoal);
    if (part("nearest") || part("byid")) bench::MeasureIdSearchesBesidePiles(play, frames, AddGoal);
    if (part("nearest") || part("filtered")) bench::MeasureFilteredSearchesBesidePiles(play, frames, AddGoal);
    if (part("nearest") || part("first")) bench::MeasureFirstMatchesBesidePiles(play, frames, AddGoal);
    if (part("homing")) bench::MeasureHomingBesidePile(play, frames, AddGoal);
    if (part("items")) bench::MeasureItemPiles(play, frames, AddGoal);
    if (part("countdowns")) bench::MeasureCountdownPiles(play, frames, AddGoal);
    if (part("holders")) bench::MeasureHolderPiles(play, frames, AddGoal);
    if (part("giants")) bench::MeasureOverlappingGiants(play, frames, AddGoal);
    if (part("standing")) bench::MeasureStandingCharas(play, frames, AddGoal);
    if (part("sweep")) {
      const char* rows = getenv("TARVIX_SWEEP_ROWS");
      bench::MeasureCombinations(play, frames, rows ? rows : "", AddGoal);
    }
    SetPlayEnvironment(nullptr);
  }
  if (part("commands") || part("chain") || part("storm"))
    MeasureCommands(project, argc > 2 ? frames : 3000, part("commands"), part("chain"), part("storm"));
  if (part("still")) {
    printf("\nthe drawing of a still frame of the first stage (ms): %9s %9s %9s %15s\n", "mean", "p95", "worst",
           "frame to frame");
    MeasureDrawing(project, bench::BenchDisplay::Direct3D, "Direct3D", frames);
    MeasureDrawing(project, bench::BenchDisplay::DirectDraw, "DirectDraw", frames);
  }
  PrintGoals();
  return 0;
}
