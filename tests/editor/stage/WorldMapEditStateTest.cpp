// The world map's editing state without a window: the three-step history of the chip grid and
// the placed events with a free-memory figure of the test's own, the mode switch, the reset.
#include <gtest/gtest.h>

#include "editor/framework/FreeMemory.h"
#include "editor/stage/WorldMapEditState.h"
#include "model/WorldMap.h"

namespace {

// 64 GiB, far more than the snapshots here take, so RecordStep succeeds unless a test sets a
// smaller figure.
constexpr uint64_t kPlenty = 64ull << 30;

class WorldMapEditStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Map.SetDefault();
    m_State.ClearHistory();
  }
  // A recorded step, then chip (0, 0) set to `kind` as the edit.
  void Edit(int kind) {
    // The step holds the grid and events as they are before the edit, so recording must come
    // first: Undo then brings back the old chip.
    m_State.RecordStep(m_Map.m_nnGrid, m_Map.m_vEvents);
    m_Map.ChipAt(0, 0) = kind;
  }
  void Undo() { m_State.Undo(m_Map.m_nnGrid, m_Map.m_vEvents); }
  void Redo() { m_State.Redo(m_Map.m_nnGrid, m_Map.m_vEvents); }
  int Chip() { return m_Map.ChipAt(0, 0); }

  cEdWorldMap m_Map;
  cWorldMapEditState m_State;
  // In force from before SetUp to the end of the test; a test that needs less memory puts a second
  // figure over it in an inner scope.
  cScopedFreeMemory m_Memory{kPlenty};
};

TEST_F(WorldMapEditStateTest, KeepsTheLastThreeStepsAndRedoesWhatWasUndone) {
  // The four edits record the default chip, 1, 2 and 3. Only three steps fit, so the oldest is
  // dropped and the undos can get no further back than 1.
  for (int kind = 1; kind <= 4; ++kind) Edit(kind);
  EXPECT_EQ(3u, m_State.UndoSteps());
  const int expected[] = {3, 2, 1, 1};
  for (int want : expected) {
    Undo();
    EXPECT_EQ(want, Chip()) << "the fourth undo does nothing";
  }
  Redo();
  EXPECT_EQ(2, Chip());
  Redo();
  EXPECT_EQ(3, Chip());
  Undo();
  EXPECT_EQ(2, Chip()) << "undo after redo goes back again";
  // Recorded while the chip is 2, with a redo to 3 still waiting. That redo is dropped, and the
  // undo below returns to 2.
  Edit(9);
  EXPECT_FALSE(m_State.CanRedo()) << "a new step ends the redo history";
  Redo();
  EXPECT_EQ(9, Chip());
  Undo();
  EXPECT_EQ(2, Chip());
}

TEST_F(WorldMapEditStateTest, TheHistoryCoversThePlacedEvents) {
  cEdWorldEvent event;
  event.SetDefault();
  m_State.RecordStep(m_Map.m_nnGrid, m_Map.m_vEvents);
  m_Map.PlaceEvent(event, 3, 4);
  ASSERT_EQ(1u, m_Map.m_vEvents.size());
  Undo();
  EXPECT_TRUE(m_Map.m_vEvents.empty());
  Redo();
  // An assertion that stops the test, because the next line indexes the first event.
  ASSERT_EQ(1u, m_Map.m_vEvents.size());
  EXPECT_EQ(3, m_Map.m_vEvents[0].m_nX);
}

TEST_F(WorldMapEditStateTest, ASnapshotBeyondFreeMemoryEmptiesBothHistories) {
  cEdWorldEvent event;
  event.SetDefault();
  event.m_vPages.resize(2);
  m_Map.PlaceEvent(event, 1, 1);
  // 480 cells of 4 bytes and one event of two pages.
  const uint64_t size = cWorldMapEditState::GetSnapshotSize(m_Map.m_nnGrid, m_Map.m_vEvents);
  // 1920 + 76 + 32 = 2028 bytes.
  EXPECT_EQ(4u * 480 + 76 + 16 * 2, size);
  // Two edits and one undo leave a step on each side, so both histories have something to lose.
  Edit(1);
  Edit(2);
  Undo();
  ASSERT_TRUE(m_State.CanUndo());
  ASSERT_TRUE(m_State.CanRedo());
  {
    // Free memory must be strictly greater than the snapshot: 2028 bytes free are refused, 2029
    // are accepted below.
    cScopedFreeMemory tight(size);
    EXPECT_EQ(0, m_State.RecordStep(m_Map.m_nnGrid, m_Map.m_vEvents));
    EXPECT_FALSE(m_State.CanUndo());
    EXPECT_FALSE(m_State.CanRedo());
    // Changed without a step, so an undo that still restored something would overwrite the 7.
    m_Map.ChipAt(0, 0) = 7;
    Undo();
    EXPECT_EQ(7, Chip()) << "nothing to undo";
  }
  {
    cScopedFreeMemory enough(size + 1);
    EXPECT_EQ(1, m_State.RecordStep(m_Map.m_nnGrid, m_Map.m_vEvents));
  }
}

TEST_F(WorldMapEditStateTest, ModesKeepTheirToolsAndResetStartsInChipMode) {
  m_State.m_nTool = 0;
  m_State.m_bPickActive = 1;
  // SetMode returns 1 only for a real change; the current mode and an unknown one return 0 and
  // leave the mode alone.
  EXPECT_EQ(1, m_State.SetMode(kWorldMapEvents));
  EXPECT_EQ(0, m_State.m_bPickActive) << "event mode's own settings";
  EXPECT_EQ(0, m_State.SetMode(kWorldMapEvents));
  EXPECT_EQ(0, m_State.SetMode(2)) << "no such mode";
  EXPECT_EQ(kWorldMapEvents, m_State.m_nMode);
  m_State.ToggleMode();
  EXPECT_EQ(kWorldMapChips, m_State.m_nMode);
  EXPECT_EQ(1, m_State.m_bPickActive) << "chip mode's settings restored";
  // Choosing a tool ends an active pick, even when it is tool 0 again.
  m_State.SetTool(0);
  EXPECT_EQ(0, m_State.m_bPickActive);

  m_State.SetMode(kWorldMapEvents);
  m_State.m_bClipboardValid = 1;
  Edit(3);
  m_State.Reset(m_Map);
  EXPECT_EQ(kWorldMapChips, m_State.m_nMode);
  EXPECT_EQ(0, m_State.m_bClipboardValid);
  EXPECT_FALSE(m_State.CanUndo());
}

TEST_F(WorldMapEditStateTest, ResetTakesTheChosenTemplateOnlyWhileEventsArePlaced) {
  m_Map.m_vTemplates.resize(2);
  m_Map.m_vTemplates[1].m_strName = "second";
  m_State.m_CurrentTemplate.m_strName = "kept";
  // Index 1 is valid for the two templates, -1 and 5 lie outside them. Only a valid index together
  // with a placed event copies the template.
  struct Case {
    int index;
    bool placed;
    const char* name;
  } cases[] = {{1, false, "kept"}, {-1, true, "kept"}, {5, true, "kept"}, {1, true, "second"}};
  for (const Case& c : cases) {
    m_Map.m_vEvents.clear();
    if (c.placed) {
      cEdWorldEvent event;
      event.SetDefault();
      m_Map.PlaceEvent(event, 0, 0);
    }
    m_State.m_CurrentTemplate.m_strName = "kept";
    m_State.m_nPaletteIndex = c.index;
    m_State.Reset(m_Map);
    EXPECT_EQ(c.name, m_State.m_CurrentTemplate.m_strName) << c.index << " " << c.placed;
    // Reset leaves the index as it was, even one out of range.
    EXPECT_EQ(c.index, m_State.m_nPaletteIndex);
  }
}

}  // namespace
