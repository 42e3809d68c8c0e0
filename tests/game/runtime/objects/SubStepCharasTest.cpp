// The drawing's characters of a sub-step: the notes of the walk, the activity and the deaths,
// in runs of list order or in any order, give each character still on the stage that is dying,
// on the screen or active once, in list order.
#include <gtest/gtest.h>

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

}  // namespace
