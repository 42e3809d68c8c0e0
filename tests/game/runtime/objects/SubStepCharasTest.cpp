// The drawing's characters of a sub-step: the notes of the walk, the activity and the deaths,
// in runs of list order or in any order, give each character still on the stage that is dying,
// on the screen or active once, in list order.
#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>
#include <vector>

#include "game/runtime/objects/NpcChara.h"
#include "game/runtime/objects/StageObjects.h"
#include "game/runtime/objects/SubStepCharas.h"

namespace {

TEST(SubStepCharasTest, TheDrawnCharactersAreTheNotedOnesThatQualifyOnceEachInListOrder) {
  cStageObjects objects;
  std::vector<cCharaHandle> handles;
  for (int i = 0; i < 12; ++i) {
    cNpcChara c;
    c.m_nFaction = 1;
    c.m_bOnScreen = i % 3 == 0;
    c.m_bActive = i % 3 == 1;
    c.m_bDying = i == 5;  // 2, 8 and 11 qualify by nothing
    handles.push_back(objects.AddChara(c).m_Self);
  }
  objects.RemoveChara(*objects.ResolveNpc(handles[9]));
  const struct {
    std::vector<int> notes;
    std::vector<int> drawn;
  } cases[] = {
      {{0, 1, 3, 4}, {0, 1, 3, 4}},                                  // one run
      {{0, 3, 6, 1, 3, 4, 7}, {0, 1, 3, 4, 6, 7}},                   // the walk's, the activity's
      {{6, 7, 1, 4, 10, 0, 5, 2, 8}, {0, 1, 4, 5, 6, 7, 10}},        // three runs
      {{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 7, 7}, {0, 1, 3, 4, 5, 6, 7, 10}},  // beyond the runs merged
      {{}, {}},
  };
  for (const auto& c : cases) {
    cSubStepCharas step;
    step.BeginShown();
    for (int i : c.notes) {
      cNpcChara note;
      note.m_Self = handles[static_cast<size_t>(i)];
      step.NoteShown(note);
    }
    step.MakeDrawn(objects);
    std::vector<cCharaHandle> expected;
    for (int i : c.drawn) expected.push_back(handles[static_cast<size_t>(i)]);
    EXPECT_EQ(expected, step.Drawn()) << c.notes.size() << " notes";
  }
}

// With the stage's Z switch the drawn characters are filed by their layer as well, one of no layer
// in none, and in each layer the dying ones and those on the screen apart; without it every one is
// in layer 0, whatever its layer.
TEST(SubStepCharasTest, TheDrawnCharactersAreFiledByLayerAndTheShownOnesApart) {
  cStageObjects objects;
  std::vector<cCharaHandle> handles;
  // Layer, and what qualifies it: 0 on the screen, 1 active, 2 dying off the screen, 3 idle.
  const int layers[] = {3, 0, 3, -1, 7, 8, 0, 3, 2};
  const int states[] = {0, 1, 2, 0, 1, 0, 3, 1, 0};
  for (size_t i = 0; i < std::size(layers); ++i) {
    cNpcChara c;
    c.m_nFaction = 1;
    c.m_Record.m_cZ = static_cast<char>(layers[i]);
    c.m_bOnScreen = states[i] == 0;
    c.m_bActive = states[i] == 1;
    c.m_bDying = states[i] == 2;
    handles.push_back(objects.AddChara(c).m_Self);
  }
  const auto named = [&](std::initializer_list<int> places) {
    std::vector<cCharaHandle> out;
    for (int i : places) out.push_back(handles[static_cast<size_t>(i)]);
    return out;
  };
  const struct {
    int layers;
    int layer;
    std::vector<cCharaHandle> drawn;
    std::vector<cCharaHandle> shown;
  } cases[] = {
      {8, 0, named({1}), named({})},       {8, 3, named({0, 2, 7}), named({0, 2})},
      {8, 7, named({4}), named({})},       {8, 2, named({8}), named({8})},
      {8, 1, named({}), named({})},        {1, 0, named({0, 1, 2, 3, 4, 5, 7, 8}), named({0, 2, 3, 5, 8})},
  };
  for (const auto& c : cases) {
    cSubStepCharas step;
    step.BeginShown();
    for (int i : {4, 0, 8, 1, 2, 3, 5, 6, 7, 0}) {  // two runs, and one noted twice
      cNpcChara note;
      note.m_Self = handles[static_cast<size_t>(i)];
      step.NoteShown(note);
    }
    step.MakeDrawn(objects, c.layers);
    EXPECT_EQ(named({0, 1, 2, 3, 4, 5, 7, 8}), step.Drawn()) << c.layers << " layers";
    EXPECT_EQ(c.drawn, step.DrawnIn(c.layer)) << c.layers << " layers, layer " << c.layer;
    EXPECT_EQ(c.shown, step.ShownIn(c.layer)) << c.layers << " layers, layer " << c.layer;
  }
}

}  // namespace
