// The story menu run frame by frame as the frame driver runs it, on the runtime's bench: the rows
// the System data's menu shows, the save list with its slot kept for the next visit, a save that
// cannot be written, the auto-save switch, the way back to the map and to the title, and the
// total-score box with its text.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FrontEndBench.h"
#include "game/app/FrameDriver.h"
#include "game/app/GameObjects.h"
#include "game/app/StoryMenuScene.h"
#include "game/graphics/Display.h"
#include "game/graphics/DrawRecording.h"
#include "game/model/SaveNotice.h"
#include "game/model/SaveSlots.h"

namespace {

class StoryMenuSceneTest : public FrontEndBenchTest {
 protected:
  void SetUp() override {
    FrontEndBenchTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(test::WriteBmp24("bmp\\Symbol.bmp", 64, 64, std::vector<uint32_t>(64 * 64, 0x808080)));
    CreateDirectoryA("user_data", nullptr);
    CreateDirectoryA("user_data\\story", nullptr);
    for (int slot = 0; slot < kSaveSlots; ++slot) DeleteFileA(SlotFile(slot).c_str());
    for (cEdMenuItem& item : g_SystemData.m_vWorldMapMenu) item.m_bShow = 1;
    g_PlayState.Reset();
    g_PlayState.m_nSaveSlot = -1;
    g_PlayState.m_bAutoSave = 0;
  }

  static std::string SlotFile(int slot) {
    char path[MAX_PATH];
    BuildStoryPath(path, slot);
    return path;
  }
  static bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
  cStoryMenuScene* Menu() const { return static_cast<cStoryMenuScene*>(g_FrameDriver.m_pStoryMenu); }
  int State() const { return Menu()->m_nState; }
  // Opens the menu afresh and runs it until its main menu takes keys.
  void Open() {
    g_FrameDriver.DeleteScenes();
    g_FrameDriver.m_nCurrentScene = kSceneStoryMenu;
    for (int i = 0; i < 10 && !(Menu() && State() == kStoryMenuMain); ++i) Frame();
    ASSERT_TRUE(Menu() && State() == kStoryMenuMain);
  }
  // The main menu's row `row` chosen.
  void Choose(int row) {
    for (int i = 0; i < row; ++i) Press(VK_DOWN);
    Press(kDecideKey);
  }
};

TEST_F(StoryMenuSceneTest, TheRowsAreTheShownEntries) {
  std::vector<cEdMenuItem>& menu = g_SystemData.m_vWorldMapMenu;
  for (cEdMenuItem& item : menu) item.m_bShow = 0;
  Open();
  EXPECT_EQ(1, Menu()->m_nEntryCount) << "no entry shown: the save alone";
  EXPECT_EQ(kStoryEntrySave, Menu()->m_anEntry[0]);

  for (cEdMenuItem& item : menu) item.m_bShow = 1;
  menu[kStoryEntrySave].m_bShow = 0;
  menu[kStoryEntryTitle].m_bShow = 0;
  Open();
  ASSERT_EQ(2, Menu()->m_nEntryCount);
  Choose(0);
  EXPECT_EQ(kStoryMenuAutoSave, State());

  Open();
  Choose(1);
  EXPECT_TRUE(RunUntilScene(kSceneWorldMap)) << "the second row goes back to the map";

  Open();
  Press(kCancelKey);
  EXPECT_EQ(kSceneWorldMap, g_FrameDriver.m_nRequestedScene) << "cancel goes back like the entry";
  EXPECT_TRUE(RunUntilScene(kSceneWorldMap));
  EXPECT_EQ(kSceneStoryMenu, g_FrameDriver.m_nPreviousScene);
}

TEST_F(StoryMenuSceneTest, SavingKeepsTheSlotForTheNextVisitOnTheTopRow) {
  const struct {
    int saveSlot, row, top;
  } cases[] = {{-1, 0, 0}, {15, 15, 15}, {98, 98, 89}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saveSlot);
    g_PlayState.m_nSaveSlot = c.saveSlot;
    Open();
    Choose(kStoryEntrySave);
    Frame();
    ASSERT_EQ(kStoryMenuSave, State());
    EXPECT_EQ(c.row, Row());
    EXPECT_EQ(c.top, Menu()->m_nSlotTop);
    EXPECT_EQ(10, Menu()->m_nSlotRows);
  }

  // Slot index 15 saved: Story16.dat, and the list opens on it next time.
  g_PlayState.m_nSaveSlot = -1;
  Open();
  Choose(kStoryEntrySave);
  for (int i = 0; i < 15; ++i) Press(VK_DOWN);
  ASSERT_EQ(15, Row());
  Press(kDecideKey);
  EXPECT_EQ(1, Row()) << "the confirmation's second choice preselected";
  Press(VK_UP);
  Press(kDecideKey);
  EXPECT_EQ(static_cast<WPARAM>(kSoundSave), Sounds().back());
  EXPECT_EQ(15, g_PlayState.m_nSaveSlot);
  EXPECT_TRUE(Exists(SlotFile(15)));
  EXPECT_EQ(SlotFile(15).substr(SlotFile(15).size() - 11), "Story16.dat");
  EXPECT_EQ(1, g_SaveSlotList.at(15).m_bValid) << "the list shows the new save at once";
  EXPECT_EQ(15, Row()) << "back on the slot list";
  Press(kCancelKey);
  EXPECT_EQ(kStoryMenuMain, State());
  EXPECT_EQ(kStoryEntrySave, Row()) << "the menu row kept";
  Choose(kStoryEntrySave);
  EXPECT_EQ(15, Row());
  EXPECT_EQ(15, Menu()->m_nSlotTop);
}

// A save that cannot be written sounds the error and says so below the slot list, until decide
// or cancel there; the slot keeps its state. A failed write of the auto-save switch says so below
// the menu.
TEST_F(StoryMenuSceneTest, ASaveThatCannotBeWrittenIsToldAndTheSlotKeepsItsState) {
  // A folder where the slot's file would go: the file cannot be written.
  ASSERT_TRUE(CreateDirectoryA(SlotFile(3).c_str(), nullptr));
  g_PlayState.m_nSaveSlot = 1;
  Open();
  Choose(kStoryEntrySave);
  Press(VK_DOWN);
  Press(VK_DOWN);
  ASSERT_EQ(3, Row());
  Press(kDecideKey);
  Press(VK_UP);
  Press(kDecideKey);
  EXPECT_EQ(static_cast<WPARAM>(kSoundError), Sounds().back());
  EXPECT_EQ(0, g_SaveSlotList.at(3).m_bValid);
  EXPECT_EQ(1, g_PlayState.m_nSaveSlot) << "the slot saved last stays";
  EXPECT_EQ("セーブできませんでした！", SaveNoticeAfter({}));
  EXPECT_EQ("セーブできませんでした！", SaveNoticeAfter({VK_DOWN})) << "the cursor moves under it";
  Frame();
  EXPECT_EQ("", SaveNoticeAfter({kCancelKey})) << "taken down by cancel";
  EXPECT_EQ(kStoryMenuMain, State());

  // The auto-save switch on with the slot saved last unwritable: the menu says so, the switch
  // stays off.
  g_PlayState.m_nSaveSlot = 3;
  Open();
  Choose(kStoryEntryAutoSave);
  Frame();
  Press(VK_UP);
  Press(kDecideKey);
  EXPECT_EQ(kStoryMenuMain, State());
  EXPECT_EQ(0, g_PlayState.m_bAutoSave);
  EXPECT_EQ("セーブできませんでした！", SaveNoticeAfter({}));
  Frame({kDecideKey});
  EXPECT_FALSE(SaveNoticeUp());
  RemoveDirectoryA(SlotFile(3).c_str());
}

TEST_F(StoryMenuSceneTest, TheAutoSaveSwitch) {
  // No slot saved yet: the message alone, and either button returns.
  Open();
  Choose(kStoryEntryAutoSave);
  Frame();
  Press(kDecideKey);
  EXPECT_EQ(kStoryMenuMain, State());
  EXPECT_EQ(0, g_PlayState.m_bAutoSave);

  // On writes the slot at once; off writes nothing.
  g_PlayState.m_nSaveSlot = 4;
  Open();
  Choose(kStoryEntryAutoSave);
  Frame();
  EXPECT_EQ(1, Row()) << "off while it is off";
  Press(VK_UP);
  Press(kDecideKey);
  EXPECT_EQ(1, g_PlayState.m_bAutoSave);
  EXPECT_TRUE(Exists(SlotFile(4)));
  DeleteFileA(SlotFile(4).c_str());
  Press(kDecideKey);  // the menu row kept: the auto-save again
  Frame();
  EXPECT_EQ(0, Row());
  Press(VK_DOWN);
  Press(kDecideKey);
  EXPECT_EQ(0, g_PlayState.m_bAutoSave);
  EXPECT_FALSE(Exists(SlotFile(4)));
}

TEST_F(StoryMenuSceneTest, TheTitleAfterItsConfirmation) {
  Open();
  Choose(kStoryEntryTitle);
  EXPECT_EQ(1, Row()) << "the decline preselected";
  Press(kDecideKey);
  EXPECT_EQ(kStoryMenuMain, State());
  EXPECT_EQ(kStoryEntryTitle, Row()) << "the menu row kept";
  Press(kDecideKey);
  Press(VK_UP);
  Press(kDecideKey);
  EXPECT_EQ(kSceneTitle, g_FrameDriver.m_nRequestedScene);
  EXPECT_TRUE(RunUntilScene(kSceneTitle));
}

// The text centred on the screen, its box half a character wider on either side: the text lies
// inside the box's frame.
TEST_F(StoryMenuSceneTest, TheTotalScoreBoxIsCentredWithItsTextInside) {
  g_SystemData.m_bStoryTotalScore = 1;
  g_PlayState.m_nTotalScore = 12345;
  Open();
  cStoryMenuScene& menu = *Menu();
  {
    cDrawRecording recording;
    menu.DrawTotalScore();
    ASSERT_EQ(2u, recording.m_vCalls.size());
    const cDrawCall& box = recording.m_vCalls.front();
    EXPECT_EQ(cDrawCall::Kind::Window, box.kind);
    EXPECT_EQ(216, box.x);
    EXPECT_EQ(260, box.y);
    EXPECT_EQ(208, box.w);
    const cDrawCall& text = recording.m_vCalls.back();
    ASSERT_EQ(cDrawCall::Kind::Text, text.kind);
    EXPECT_EQ(g_SystemData.m_vTerms[kTermTotalScore] + "12345", text.text);
    EXPECT_EQ(224, text.x);
    EXPECT_EQ(260, text.y);
    EXPECT_EQ(192, g_Fonts[kFont16].MeasureText(text.text.c_str()).cx) << "twelve characters of 16 pixels";
  }
  g_PlayState.m_nTotalScore = 0;
  cDrawRecording recording;
  menu.DrawTotalScore();
  EXPECT_TRUE(recording.m_vCalls.empty());
}

// The slot window from slot 9 on, five rows over a list of twelve slots of which slot 11 holds a
// save: numbers at x + 16, the save's date and time at x + 64, nothing for an empty slot's time,
// and no row past the list's end.
TEST_F(StoryMenuSceneTest, TheSlotWindowShowsNumbersAndTheTimesOfSaves) {
  std::vector<cSaveSlotInfo> list(12);
  list[10].m_bValid = 1;
  list[10].m_stTime = {2026, 12, 2, 15, 9, 5, 30, 0};
  cDrawRecording recording;
  DrawSaveSlotList(&BackBufferSD, 152, 160, list, 8, 5);
  const std::vector<cDrawCall> windows = recording.Calls(cDrawCall::Kind::Window);
  ASSERT_EQ(1u, windows.size());
  EXPECT_EQ(152, windows[0].x);
  EXPECT_EQ(160, windows[0].y);
  EXPECT_EQ(320, windows[0].w);
  EXPECT_EQ(80, windows[0].h);
  const struct {
    int y;
    std::vector<std::string> texts;  // at x 168, then x 216
  } rows[] = {{160, {"9"}}, {176, {"10"}}, {192, {"11", "2026/12/15 09:05\n"}}, {208, {"12"}}, {224, {}}};
  for (const auto& row : rows) {
    const std::vector<cDrawCall> texts = recording.TextsAt(row.y);
    ASSERT_EQ(row.texts.size(), texts.size()) << "row at y " << row.y;
    for (size_t i = 0; i < texts.size(); ++i) {
      EXPECT_EQ(row.texts[i], texts[i].text) << "row at y " << row.y;
      EXPECT_EQ(i == 0 ? 168 : 216, texts[i].x) << "row at y " << row.y;
    }
  }
}

}  // namespace
