// Values the editor never writes, in the placed and palette records of a stage file and the
// records they hold, read by the game as it reads a stage (StartStageFromFile) and played (the
// enemy a command case gives a flow acts on the whole stage, so its command runs): a value that
// picks from a table or scales a size is brought into its range by the read, one that decides
// what a record is refuses the file with the stage loader's box, an amount is played as the
// file holds it, and nothing asks the game to close. The damaged file is the sample's first
// stage with the bytes of one field changed (test::BytesWithField).
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "CloseCounter.h"
#include "FieldBytes.h"
#include "PlayBench.h"
#include "SampleBench.h"
#include "TestSupport.h"
#include "game/app/GameObjects.h"
#include "game/model/StageLoading.h"
#include "game/runtime/scene/StageScene.h"
#include "model/FieldRange.h"
#include "model/PaletteFiles.h"
#include "model/Stage.h"

namespace {

constexpr int kFramesPerCase = 20;
constexpr int64_t kRefused = INT64_MIN;
const char* const kDamagedPath = "data\\stgq\\ranges.stgq_677";

// The records a case reaches, in a stage read by the game (its layers are lists in file order).
cEdChara& Hero(cEdStage& s) { return s.m_vChara.RecordAt(static_cast<size_t>(s.FindHero())); }
cEdChara& Enemy(cEdStage& s) {
  for (size_t i = 0; i < s.m_vChara.RecordCount(); ++i)
    if (s.m_vChara.RecordAt(i).m_cOperation == kOperatedByComputer) return s.m_vChara.RecordAt(i);
  return s.m_vChara.RecordAt(0);
}
cEdChara& PaletteChara(cEdStage& s) { return s.m_vPaletteChara.at(1); }
cEdItem& Item(cEdStage& s) { return s.m_vItem.RecordAt(0); }
cEdBlock& Block(cEdStage& s) { return s.m_vBlock.RecordAt(0); }
// The flow a case adds to the enemy, its command, key condition, details; the condition it adds.
cEdFlow& Flow(cEdStage& s) { return Enemy(s).m_vFlow.back(); }
cEdCommand& Command(cEdStage& s) { return Flow(s).m_vCommand.at(0); }
cEdKeyCond& KeyCond(cEdStage& s) { return Flow(s).m_vKeyCond.at(0); }
cEdMove& Move(cEdStage& s) { return *Command(s).m_pMove; }
cEdShot& Shot(cEdStage& s) { return *Command(s).m_pShot; }
cEdCond& Cond(cEdStage& s) { return Enemy(s).m_vCond.back(); }
int32_t& Param(cEdStage& s, int i) { return Command(s).m_vnParam.at(static_cast<size_t>(i)); }

// What a case adds before the stage is written: the enemy gets a flow with one command of a
// kind (with its detail) and a key condition, or an appearance condition of a kind.
std::function<void(cEdStage&)> WithCommand(int kind, int table = kTableMove) {
  return [kind, table](cEdStage& s) {
    cEdCommand command;
    command.m_cTable = static_cast<char>(table);
    command.m_cKind = static_cast<char>(kind);
    const int k = command.MovementKind();
    if ((k >= kMoveLine && k <= kMoveDisable) || k == kMoveWarp) CreateMove(command.m_pMove);
    if (k >= kMoveShot && k <= kMoveSummonItem) CreateShot(command.m_pShot);
    cEdFlow flow;
    flow.m_vCommand.push_back(command);
    flow.m_vKeyCond.emplace_back();
    Enemy(s).m_vFlow.push_back(flow);
    Enemy(s).m_cActionRange = 3;  // "全範囲": the command runs from the first frame
  };
}
std::function<void(cEdStage&)> WithCond(int kind) {
  return [kind](cEdStage& s) {
    cEdCond cond;
    cond.m_cKind = static_cast<char>(kind);
    Enemy(s).m_vCond.push_back(cond);
  };
}

struct cRangeCase {
  std::string name;
  std::function<void(cEdStage&)> prepare;  // may be empty
  std::function<int64_t(cEdStage&)> get;
  std::function<void(cEdStage&, int64_t)> set;
  size_t width;
  int64_t bad;       // the value the file holds (its low bytes of the field's width)
  int64_t expected;  // what the read makes of it, or kRefused
  // A field of one value in range is found through the one before it in the file.
  std::function<int64_t(cEdStage&)> getBefore;
  std::function<void(cEdStage&, int64_t)> setBefore;
  size_t widthBefore = 0;
};

template <class Pick>
cRangeCase Case(const char* name, std::function<void(cEdStage&)> prepare, Pick pick, int64_t bad, int64_t expected) {
  using T = std::remove_reference_t<decltype(pick(std::declval<cEdStage&>()))>;
  return {name,
          std::move(prepare),
          [pick](cEdStage& s) { return static_cast<int64_t>(pick(s)); },
          [pick](cEdStage& s, int64_t v) { pick(s) = static_cast<T>(v); },
          sizeof(T),
          bad,
          expected};
}
template <class Pick>
cRangeCase Case(const char* name, Pick pick, int64_t bad, int64_t expected) {
  return Case(name, nullptr, pick, bad, expected);
}
template <class PickBefore, class Pick>
cRangeCase CaseAfter(const char* name, PickBefore before, Pick pick, int64_t bad, int64_t expected) {
  cRangeCase c = Case(name, nullptr, pick, bad, expected);
  const cRangeCase located = Case(name, nullptr, before, 0, 0);
  c.getBefore = located.get;
  c.setBefore = located.set;
  c.widthBefore = located.width;
  return c;
}

#define FIELD(record, member) [](cEdStage& s) -> auto& { return record(s).member; }
#define PARAM(i) [](cEdStage& s) -> auto& { return Param(s, i); }

std::vector<cRangeCase> Cases() {
  const auto shot = WithCommand(kMoveShot), sword = WithCommand(kMoveSword), line = WithCommand(kMoveLine);
  const auto summonChara = WithCommand(kMoveSummonChara), summonBlock = WithCommand(kMoveSummonBlock);
  return {
      // The three a player met: a group, a faction, the hero's giant scale.
      Case("enemy group -1", FIELD(Enemy, m_sGroup), -1, 0),
      Case("enemy group 60", FIELD(Enemy, m_sGroup), 60, 59),
      Case("enemy group 0x7fff", FIELD(Enemy, m_sGroup), 0x7fff, 59),
      Case("enemy group 0x8000", FIELD(Enemy, m_sGroup), 0x8000, 0),
      Case("enemy faction 8", FIELD(Enemy, m_cFaction), 8, 7),
      Case("enemy faction 127", FIELD(Enemy, m_cFaction), 127, 7),
      Case("enemy faction 128", FIELD(Enemy, m_cFaction), 128, 0),
      Case("enemy faction 255", FIELD(Enemy, m_cFaction), 255, 0),
      Case("hero giant 127", FIELD(Hero, m_cGiant), 127, 10),
      Case("enemy giant 11", FIELD(Enemy, m_cGiant), 11, 10),
      Case("enemy giant 255", FIELD(Enemy, m_cGiant), 255, 1),
      // The rest of a character.
      Case("hero faction 9", FIELD(Hero, m_cFaction), 9, 7),
      Case("palette character faction 100", FIELD(PaletteChara, m_cFaction), 100, 7),
      Case("palette character group 1000", FIELD(PaletteChara, m_sGroup), 1000, 59),
      Case("enemy inheritance source 7", FIELD(Enemy, m_cInheritSource), 7, 0),
      Case("enemy judge type 5", FIELD(Enemy, m_cJudge), 5, 1),
      Case("enemy clone count 100", FIELD(Enemy, m_cCloneCount), 100, 100),
      Case("enemy graphic number -5", FIELD(Enemy, m_sGraphic), -5, 0),
      Case("enemy graphic source 9", FIELD(Enemy, m_cGraphicSource), 9, 4),
      Case("enemy graphic shift 5000", FIELD(Enemy, m_sGraphicShift), 5000, 5000),
      Case("enemy Z 40", FIELD(Enemy, m_cZ), 40, 7),
      Case("enemy start effect run 9", FIELD(Enemy, m_cStartEffectRun), 9, 2),
      Case("enemy death effect run -1", FIELD(Enemy, m_cDeathEffectRun), 255, 0),
      Case("enemy mark display 7", FIELD(Enemy, m_cMarkDisplay), 7, 2),
      Case("enemy mark number 500", FIELD(Enemy, m_sMark), 500, 119),
      Case("enemy operation 5", FIELD(Enemy, m_cOperation), 5, 1),
      CaseAfter("hero player number 3", FIELD(Hero, m_cOperation), FIELD(Hero, m_cPlayer), 3, 0),
      Case("enemy ID 120", FIELD(Enemy, m_cCharaId), 120, 120),
      Case("enemy flying mode 9", FIELD(Enemy, m_cFlying), 9, 3),
      Case("enemy invincibility 9", FIELD(Enemy, m_cInvincible), 9, 2),
      Case("enemy invincibility effect 30", FIELD(Enemy, m_cInvincibleEffect), 30, 9),
      Case("enemy block switch 4", FIELD(Enemy, m_cBlock), 4, 1),
      Case("hero sight 9", FIELD(Hero, m_cSight), 9, 4),
      Case("hero sight range 127", FIELD(Hero, m_cSightRange), 127, 40),
      Case("enemy inertia stop 9999", FIELD(Enemy, m_sInertiaStop), 9999, 9999),
      Case("hero inertia stop -30000", FIELD(Hero, m_sInertiaStop), -30000, -30000),
      Case("enemy body hit range 9", FIELD(Enemy, m_cBodyHitRange), 9, 3),
      Case("enemy body impact 100", FIELD(Enemy, m_cBodyImpact), 100, 100),
      Case("enemy impact resistance -5", FIELD(Enemy, m_cImpactResist), 251, -5),
      Case("enemy action range 9", FIELD(Enemy, m_cActionRange), 9, 3),
      Case("enemy action judge 9", FIELD(Enemy, m_cActionJudge), 9, 2),
      // An item.
      Case("item giant 50", FIELD(Item, m_cGiant), 50, 10),
      Case("item Z 100", FIELD(Item, m_cZ), 100, 7),
      Case("item acquisition 7", FIELD(Item, m_cAcquire), 7, 2),
      Case("item graphic source 8", FIELD(Item, m_cGraphicSource), 8, 4),
      Case("item frame -3", FIELD(Item, m_sFrame), -3, 0),
      Case("item mark number -1", FIELD(Item, m_sMark), -1, 0),
      Case("item judge type 3", FIELD(Item, m_cJudge), 3, 1),
      // A block.
      Case("block type 9", FIELD(Block, m_cType), 9, 2),
      Case("block exempt faction 8", FIELD(Block, m_cExemptFaction), 8, 8),
      Case("block exempt faction -2", FIELD(Block, m_cExemptFaction), 254, -2),
      Case("block action 6", FIELD(Block, m_cAction), 6, 5),
      Case("block item source 3", FIELD(Block, m_cItemSource), 3, 2),
      Case("block graphic source 5", FIELD(Block, m_cGraphicSource), 5, 4),
      Case("block mark display 3", FIELD(Block, m_cMarkDisplay), 3, 2),
      // A flow and its key condition.
      Case("flow group 27", line, FIELD(Flow, m_cGroup), 27, 26),
      Case("flow group -1", line, FIELD(Flow, m_cGroup), 255, 0),
      Case("flow ID 40", line, FIELD(Flow, m_cId), 40, 40),
      Case("flow trigger 20", line, FIELD(Flow, m_cTrigger), 20, 19),
      Case("flow judge type 2", line, FIELD(Flow, m_cJudge), 2, 1),
      Case("flow input leniency 100", line, FIELD(Flow, m_cLeniency), 100, 100),
      Case("key condition judge 3", line, FIELD(KeyCond, m_cJudge), 3, 2),
      Case("key state 3", line, [](cEdStage& s) -> auto& { return KeyCond(s).m_vbKeys.at(kKeyZ); }, 3, 2),
      // Commands: what they are, their parameters and their details.
      Case("command table 2", line, FIELD(Command, m_cTable), 2, kRefused),
      Case("movement kind 37", line, FIELD(Command, m_cKind), 37, kRefused),
      Case("flow table kind 22", WithCommand(kFlowCmdStageClear, kTableFlow), FIELD(Command, m_cKind), 22, kRefused),
      Case("target faction 9", WithCommand(kMoveSetTarget), PARAM(1), 9, 7),
      Case("target ID -1", WithCommand(kMoveSetTarget), PARAM(9), -1, -1),
      Case("target kind 4", WithCommand(kMoveSetTarget), PARAM(0), 4, 3),
      Case("flow operation ID 30", WithCommand(kMoveFlowOp), PARAM(2), 30, 30),
      Case("flow operation 6", WithCommand(kMoveFlowOp), PARAM(0), 6, 5),
      Case("facing 6", WithCommand(kMoveFacing), PARAM(0), 6, 5),
      Case("jump height 100", WithCommand(kMoveJump), PARAM(2), 100, 100),
      Case("low jump height 0", WithCommand(kMoveJump), PARAM(4), 0, 0),
      Case("status subject 3", WithCommand(kMoveStatus), PARAM(3), 3, 2),
      Case("status index 15", WithCommand(kMoveStatus), PARAM(4), 15, 14),
      Case("status operator 7", WithCommand(kMoveStatus), PARAM(5), 7, 6),
      Case("status common variable 300",
           [](cEdStage& s) {
             WithCommand(kMoveStatus)(s);
             Command(s).m_vnParam.assign(18, 0);
             Param(s, 0) = 1;  // a common variable on the left
           },
           PARAM(2), 300, kRefused),
      Case("state index 7", WithCommand(kMoveStatus2), PARAM(1), 7, 6),
      Case("state giant scale 127",
           [](cEdStage& s) {
             WithCommand(kMoveStatus2)(s);
             Command(s).m_vnParam.assign(3, 0);
             Param(s, 1) = 5;  // "巨大化", 1..10
             Param(s, 2) = 1;
           },
           PARAM(2), 127, 10),
      Case("graphic change source 5", WithCommand(kMoveGraphic), PARAM(0), 5, 4),
      Case("effect scale 0", WithCommand(kMoveEffect), PARAM(6), 0, 0),
      Case("effect scale 5000", WithCommand(kMoveEffect), PARAM(6), 5000, 1000),
      Case("picture scale -1", WithCommand(kMovePicture), PARAM(7), -1, 0),
      Case("picture duration 3", WithCommand(kMovePicture), PARAM(8), 3, 2),
      Case("background number 9", WithCommand(kMoveBackground), PARAM(0), 9, 8),
      Case("message placement 9", WithCommand(kMoveMessage), PARAM(0), 9, 8),
      Case("character effect run 3", WithCommand(kMoveCharaEffect), PARAM(1), 3, 2),
      Case("stage clear number 0",
           [](cEdStage& s) {
             WithCommand(kMoveStageClear)(s);
             Enemy(s).m_cActionRange = 0;  // not run: the clear would end the play looked at
             Command(s).m_vnParam.assign(5, 0);
             Param(s, 0) = 1;  // "番号で指定"
             Param(s, 1) = 1;
           },
           PARAM(1), 0, 0),
      Case("flow change ID 27", WithCommand(kFlowCmdChangeFlow, kTableFlow), PARAM(1), 27, 27),
      Case("line move direction 13", line, FIELD(Move, m_cDirection), 13, 12),
      Case("line move target type 4", line, FIELD(Move, m_cTargetType), 4, 3),
      Case("line move timing 3", line, FIELD(Move, m_cTimingType), 3, 2),
      Case("circle radius 100", WithCommand(kMoveCircle), FIELD(Move, m_sExtraA), 100, 100),
      Case("warp set-up 3", WithCommand(kMoveWarp), FIELD(Move, m_cSetupType), 3, 2),
      Case("shot faction 8", shot, FIELD(Shot, m_cFaction), 8, 7),
      Case("shot size 127", shot, FIELD(Shot, m_cSize), 127, 10),
      Case("shot count -1", shot, FIELD(Shot, m_cCount), 255, -1),
      Case("shot clone count 127", shot, FIELD(Shot, m_cCloneCount), 127, 127),
      Case("shot formation 6", shot, FIELD(Shot, m_cFormation), 6, 5),
      Case("shot trajectory 10", shot, FIELD(Shot, m_cTrajectory), 10, 9),
      Case("shot target faction 8",
           [](cEdStage& s) {
             WithCommand(kMoveShot)(s);
             Shot(s).m_cTrajectory = 2;  // "近いキャラを狙う"
           },
           [](cEdStage& s) -> auto& { return Shot(s).m_sTrajectoryParam[1]; }, 8, 7),
      Case("shot rows 0",
           [](cEdStage& s) {
             WithCommand(kMoveShot)(s);
             Shot(s).m_cFormation = 3;  // "落雷"
             Shot(s).m_sFormationParam[1] = 1;
           },
           [](cEdStage& s) -> auto& { return Shot(s).m_sFormationParam[1]; }, 0, 0),
      Case("shot graphic 500", shot, FIELD(Shot, m_sGraphic), 500, 120),
      Case("shot Z 8", shot, FIELD(Shot, m_cZ), 8, 7),
      Case("shot direction 13", shot, FIELD(Shot, m_cDirection), 13, 12),
      Case("sword faction 100", sword, FIELD(Shot, m_cFaction), 100, 7),
      Case("sword impact -100", sword, FIELD(Shot, m_cImpact), -100, -100),
      Case("sword item source 3", sword, FIELD(Shot, m_cItemSource), 3, 2),
      Case("summon palette 2", summonChara, FIELD(Shot, m_cSummonPalette), 2, 1),
      Case("summon faction mode 3", summonChara, FIELD(Shot, m_cFactionMode), 3, 2),
      Case("summon faction 9", summonChara, FIELD(Shot, m_cFaction), 9, 8),
      // 8 is the summon dialog's own: kept, and the play summons the character as faction 7.
      Case("summon faction 8, summoned",
           [](cEdStage& s) {
             WithCommand(kMoveSummonChara)(s);
             cEdShot& summon = Shot(s);
             summon.m_cFactionMode = 2;  // "番号で指定"
             summon.m_cFaction = 7;
             summon.m_cSummonPalette = 1;
             summon.m_sSummonIndex = 1;
             summon.m_cCount = 1;
           },
           FIELD(Shot, m_cFaction), 8, 8),
      Case("block summon type 3", summonBlock, FIELD(Shot, m_cBlockSummonType), 3, 2),
      // Appearance conditions: what they are, the variables they read, their codes.
      Case("condition kind 8", WithCond(kCondCommonVar), FIELD(Cond, m_cKind), 8, kRefused),
      Case("common variable 300", WithCond(kCondCommonVar), FIELD(Cond, m_sNumber), 300, kRefused),
      Case("stage variable 256", WithCond(kCondStageVar), FIELD(Cond, m_sNumber), 256, kRefused),
      Case("character variable 9", WithCond(kCondCharaVar), FIELD(Cond, m_sNumber), 9, kRefused),
      Case("condition comparison 6", WithCond(kCondStageVar), FIELD(Cond, m_cCompare), 6, 5),
      Case("situation 4", WithCond(kCondSituation), FIELD(Cond, m_cIndex), 4, 3),
      Case("distance shape 7", WithCond(kCondDistance), FIELD(Cond, m_cDistShape), 7, 6),
      Case("status condition subject 3", WithCond(kCondStatus), FIELD(Cond, m_cSubject), 3, 2),
      Case("state condition value 11",
           [](cEdStage& s) {
             WithCond(kCondState)(s);
             Cond(s).m_cIndex = 5;  // "巨大化", 1..10
             Cond(s).m_sNumber = 1;
           },
           FIELD(Cond, m_sNumber), 11, 11),
  };
}

std::vector<uint8_t> StageBytes(cEdStage stage) {
  if (!stage.Save("data\\stgq\\written.stgq_677")) return {};
  return test::ReadFileBytes("data\\stgq\\written.stgq_677");
}

// The stage with the case's field holding `bad`.
std::vector<uint8_t> DamagedBytes(cEdStage& stage, const cRangeCase& c) {
  const auto& get = c.getBefore ? c.getBefore : c.get;
  const auto& set = c.setBefore ? c.setBefore : c.set;
  return test::BytesWithField(
      [&](int step) {
        cEdStage moved = stage;
        set(moved, get(moved) + step);
        return StageBytes(moved);
      },
      c.width, c.bad, c.widthBefore);
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class RecordRangesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_Sample.Open()) << m_Sample.Play().Failure();
  }
  test::cSampleBench m_Sample;
};

TEST_F(RecordRangesTest, AValueOutOfRangeIsBroughtIntoItOrRefusedAndThePlayGoesOn) {
  bench::cPlayBench& play = m_Sample.Play();
  m_Sample.Values().m_nPlayMode = kPlayModeFree;
  cStageScene scene;
  g_pStageScene = &scene;
  ASSERT_TRUE(bench::PrepareBenchScene(scene));
  play.SetFrame([&] { scene.Run(); });
  const cSaveData startState = g_PlayState;

  cEdStage sample;
  ASSERT_TRUE(sample.Load(test::cSampleBench::SampleFolder() + "\\stgq\\stage1.stgq_677"));
  // No record takes a field from a parent: what the file holds is what the read meets.
  auto orphan = [](auto& list) {
    for (auto& record : list) record.m_cInheritSource = kPaletteNone;
  };
  orphan(sample.m_vPaletteChara);
  sample.m_vChara.ForEachRecord([](cEdChara& r) { r.m_cInheritSource = kPaletteNone; });
  sample.m_vItem.ForEachRecord([](cEdItem& r) { r.m_cInheritSource = kPaletteNone; });
  sample.m_vBlock.ForEachRecord([](cEdBlock& r) { r.m_cInheritSource = kPaletteNone; });

  cCloseCounter badIndexes;
  for (const cRangeCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    // The case's records as a written stage holds them.
    cEdStage prepared = sample;
    if (c.prepare) c.prepare(prepared);
    ASSERT_TRUE(test::WriteFileBytes(kDamagedPath, StageBytes(prepared)));
    cEdStage stage;
    ASSERT_TRUE(stage.Load(kDamagedPath));
    const std::vector<uint8_t> bytes = DamagedBytes(stage, c);
    ASSERT_FALSE(bytes.empty()) << "the field's bytes not found";
    ASSERT_TRUE(test::WriteFileBytes(kDamagedPath, bytes));

    g_PlayState = startState;
    const size_t boxes = play.Boxes().size();
    const int closes = badIndexes.Closes(), requests = play.Requests().Closes();
    const int loaded = StartStageFromFile(kDamagedPath, 0, &g_StageSettings);
    if (c.expected == kRefused) {
      EXPECT_EQ(0, loaded);
      EXPECT_EQ(boxes + 1, play.Boxes().size()) << "one box";
      if (play.Boxes().size() > boxes) {
        EXPECT_TRUE(EndsWith(play.Boxes().back(), "の読み込みに失敗しました！")) << play.Boxes().back();
      }
      continue;
    }
    ASSERT_EQ(1, loaded) << (play.Boxes().size() > boxes ? play.Boxes().back() : "");
    EXPECT_EQ(c.expected, c.get(g_Stage)) << "as the game read it";

    scene.SetStage(0, 1);
    scene.m_nState = kStagePlay;
    play.Keys().Clear();
    bench::cKeyStep keys;
    keys.keys = {VK_RIGHT, 'X'};
    play.Keys().Add(keys, kFramesPerCase);
    play.Step(kFramesPerCase);
    EXPECT_GE(scene.m_nFrame, kFramesPerCase / 2) << "the stage is played";
    EXPECT_EQ(boxes, play.Boxes().size()) << "a box in the play";
    EXPECT_EQ(closes, badIndexes.Closes()) << "a bad index";
    EXPECT_EQ(requests, play.Requests().Closes()) << "the play asked the game to close";
  }
}

// The ranges are the editor's: the sample's stages and its common palette, written by the
// project's own model code, hold no value outside them.
TEST_F(RecordRangesTest, TheSamplesFilesHoldNoValueOutOfRange) {
  const std::string folder = test::cSampleBench::SampleFolder();
  for (const char* name : {"Default", "stage1", "stage2", "stage3", "c01-1", "c02-1", "c03-1"}) {
    SCOPED_TRACE(name);
    const cRangeTally tally;
    cEdStage stage;
    ASSERT_TRUE(stage.Load(folder + "\\stgq\\" + name + ".stgq_677"));
    EXPECT_EQ(0, tally.Count()) << tally.First();
  }
  const cRangeTally tally;
  cEdCommonPalette palette;
  ASSERT_TRUE(palette.Load(folder + "\\CommonPalette.cpltq"));
  EXPECT_EQ(0, tally.Count()) << tally.First();
}

}  // namespace
