// The animation-set and animation pages: a new set, the re-show of sample values cut to the
// range of the set shown before, and the animation-pattern dialog opened from either page.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "DatabaseWindowFixture.h"
#include "SheetTestInput.h"
#include "editor/app/EditorStartup.h"
#include "editor/framework/EditorState.h"
#include "editor/pages/AnimePage.h"
#include "editor/pages/AnimeSetPage.h"
#include "editor/pages/GraphicPicker.h"
#include "foundation/Anime.h"
#include "model/Database.h"
#include "model/GraphicSource.h"

namespace pagestest {
namespace {

// Acts in the pattern dialog from another thread while the page runs it modally.
struct PatternDialogScript {
  // The script's thread writes these flags and the test's thread reads them, hence the atomics.
  // The value -1 means that the dialog was not seen, which sets it apart from a real answer of 0
  // or 1.
  std::atomic<bool> done{false};
  std::atomic<int> runCommandEnabled{-1};
  std::atomic<int> pageDisabled{-1};
  std::thread thread;
  // Must be made before the click that opens the dialog, because that click does not return while
  // the dialog runs. The function is copied into the thread and called there, not on the thread
  // that owns the windows.
  PatternDialogScript(HWND page, std::function<void(HWND)> act) {
    thread = std::thread([this, page, act] {
      // 300 tries with 10 ms between them, about 3 seconds. If the dialog does not open, the
      // thread ends with done still false, so the join below cannot wait forever.
      for (int i = 0; i < 300 && !done; ++i) {
        HWND dialog = FindWindowA(nullptr, "アニメパターン");
        if (dialog && IsWindowVisible(dialog)) {
          // Both states are read before act, because act closes the dialog and the windows are
          // enabled again afterwards.
          runCommandEnabled = IsWindowEnabled(GetDlgItem(dialog, IDC_AP_RUN_COMMAND)) ? 1 : 0;
          pageDisabled = (GetWindowLongPtrA(page, GWL_STYLE) & WS_DISABLED) ? 1 : 0;
          act(dialog);
          done = true;
        }
        Sleep(10);
      }
    });
  }
  // A std::thread destroyed while still joinable ends the program, so the script waits for its
  // thread here. The tests give each script its own block for this reason: the thread is over
  // before the next script looks for a dialog with the same title.
  ~PatternDialogScript() { thread.join(); }
};

// Sent, not posted: the call returns only after the dialog has handled the insertion, so the
// closing command cannot overtake it.
void Insert(HWND dialog) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_AP_INSERT, BN_CLICKED), 0);
}
// Posted, so the script's thread does not wait for the dialog to close.
void Finish(HWND dialog, int id) { PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

TEST_F(DatabaseWindowTest, ANewSetShowsItsOffsetsAndFourOneFrameAnimations) {
  Open();
  HWND page = g_pDatabaseWindow->m_lpPage[kPageAnimeSet]->m_hWnd;
  cAnimeSetPage& sets = PageAs<cAnimeSetPage>(kPageAnimeSet);
  Click(page, IDC_DB_NEW);
  ASSERT_EQ(4u, sets.m_vWork.size());
  EXPECT_EQ(3, sets.m_List.m_Ctrl.GetDataIndex()) << "the new set is selected";
  EXPECT_EQ("8", ItemText(page, IDC_AS_BLOCK_SHIFT));
  EXPECT_EQ("4", ItemText(page, IDC_AS_INVINCIBLE_SHIFT));
  EXPECT_EQ("0", ItemText(page, IDC_AS_FLY_SHIFT));
  EXPECT_EQ("立ち ×1|立ち移動 ×1|飛行 ×1|飛行移動 ×1|", ListRows(page, IDC_DB_ANIME_LIST));

  // The idle work: 60 frames a second and a preview step while an animation page is current.
  ASSERT_NE(nullptr, g_IdleAnimation.wantsFrames);
  ASSERT_NE(nullptr, g_IdleAnimation.animate);
  EXPECT_EQ(1, g_IdleAnimation.wantsFrames());
  ASSERT_EQ(1u, g_PreviewAnime.Tables().size()) << "the command built the preview of 立ち";
  // Tick() only reads the counter, as the repeated reads below show; a difference of 1 is
  // therefore the one step made by animate.
  const int ticks = g_PreviewAnime.Tick();
  g_IdleAnimation.animate(1);
  EXPECT_EQ(ticks + 1, g_PreviewAnime.Tick());
  ShowPage(kPageAnime);
  EXPECT_EQ(1, g_IdleAnimation.wantsFrames());
  ShowPage(kPageSound);
  EXPECT_EQ(0, g_IdleAnimation.wantsFrames()) << "other pages wait for messages";
  // Called although wantsFrames has just answered 0: animate checks the current page itself and
  // does not rely on its caller.
  g_IdleAnimation.animate(1);
  EXPECT_EQ(ticks + 1, g_PreviewAnime.Tick()) << "and step no preview";
  Press(PSBTN_CANCEL);
  EXPECT_EQ(nullptr, g_IdleAnimation.animate) << "the closed window leaves the idle work";
}

TEST_F(DatabaseWindowTest, ASampleCutToTheRangeOfThePreviousSetIsShownAgainAfterTheNextIdlePass) {
  // Set before Open, because the page edits its own list m_vWork, filled from the database. Set 1
  // shows a character and set 2 a dedicated bitmap with a start of 200, beyond the character
  // range.
  g_Database.m_vAnimeSet[1].m_vAnimes[0].m_cSampleKind = kGraphicChara;
  g_Database.m_vAnimeSet[1].m_vAnimes[0].m_sSampleStart = 5;
  g_Database.m_vAnimeSet[2].m_vAnimes[0].m_cSampleKind = kGraphicCharaExc;
  g_Database.m_vAnimeSet[2].m_vAnimes[0].m_sSampleNo = 1;
  g_Database.m_vAnimeSet[2].m_vAnimes[0].m_sSampleStart = 200;
  Open();
  HWND page = g_pDatabaseWindow->m_lpPage[kPageAnimeSet]->m_hWnd;
  cAnimeSetPage& sets = PageAs<cAnimeSetPage>(kPageAnimeSet);
  SelectRows(page, IDC_DB_ANIME_SET_LIST, {1});
  EXPECT_EQ("5", ItemText(page, IDC_SAMPLE_START));
  SelectRows(page, IDC_DB_ANIME_SET_LIST, {2});
  // The value is put into the field while the range of set 1, which ends at 19, still applies, so
  // 200 appears as 19. The pass below shows it again under the range of the new kind.
  EXPECT_EQ("19", ItemText(page, IDC_SAMPLE_START)) << "cut to the character range at first";
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_SAMPLE_PICK))) << "no picker for dedicated bitmaps";
  // The idle pass: every window of the manager gets its frame call (the pages are among them).
  for (cDialog* dialog : m_Manager.m_DialogList) dialog->OnTick();
  EXPECT_EQ("200", ItemText(page, IDC_SAMPLE_START));
  // Only the field's text was cut. If the page had read the field back in between, 19 would have
  // replaced 200 here.
  EXPECT_EQ(200, sets.m_vWork[2].m_vAnimes[0].m_sSampleStart) << "the stored value was never cut";
  Press(PSBTN_CANCEL);
}

// "一覧" beside サンプル on both animation pages opens the graphic picker on the sheet of the kind
// shown, and the cell clicked becomes the sample number of the entry; a dedicated bitmap has no
// sheet, so its button is disabled.
TEST_F(DatabaseWindowTest, TheSamplePickerOpensTheSheetOfTheKindShownAndSetsTheNumber) {
  Open();
  const struct {
    int page;
    // Returns a reference and is called after the pick, so it reads the page's current entry at
    // that moment. The lambdas spell out their return type because they would otherwise return a
    // copy, and the reference would point to a dead temporary.
    std::function<const cEdAnime&()> sample;
  } pages[] = {
      {kPageAnimeSet,
       [this]() -> const cEdAnime& { return PageAs<cAnimeSetPage>(kPageAnimeSet).m_Current.m_vAnimes[0]; }},
      {kPageAnime, [this]() -> const cEdAnime& { return PageAs<cAnimePage>(kPageAnime).m_Current; }},
  };
  const struct {
    int kind;
    int sheet;  // -1: none, the button disabled
  } kinds[] = {{kGraphicBlock, kPickBlocks}, {kGraphicChara, kPickCharas}, {kGraphicItem, kPickItems},
               {kGraphicShot, kPickShots}, {kGraphicCharaExc, -1}};
  for (const auto& p : pages) {
    const HWND page = ShowPage(p.page);
    for (const auto& k : kinds) {
      SCOPED_TRACE(testing::Message() << "page " << p.page << ", kind " << k.kind);
      // CB_SETCURSEL does not notify the parent, so the selection change is sent by hand next. The
      // kind serves directly as the row index, so the rows of the combo box must be in the order
      // of the kinds.
      SendDlgItemMessageA(page, IDC_SAMPLE_KIND, CB_SETCURSEL, static_cast<WPARAM>(k.kind), 0);
      SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_SAMPLE_KIND, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(GetDlgItem(page, IDC_SAMPLE_KIND)));
      Pump(20);
      const HWND button = GetDlgItem(page, IDC_SAMPLE_PICK);
      EXPECT_EQ(k.sheet >= 0, IsWindowEnabled(button) != 0);
      if (k.sheet < 0) continue;
      int sheet = -1;
      const bool picked = test::ModalStep::Run(
          [] {
            // The order of the tests matters: the pointer is null until a picker exists, and its
            // window is asked about only after it has been initialised.
            return g_pGraphicPicker && g_pGraphicPicker->m_bInitialised && IsWindowVisible(g_pGraphicPicker->m_hWnd);
          },
          [&sheet] {
            const HWND picker = g_pGraphicPicker->m_hWnd;
            // Read while the picker is open, before the click that closes it.
            sheet = g_pGraphicPicker->m_nSheet;
            // Cell 17 is 2 rows of 8 plus column 1. The added 16 moves the point from the cell's
            // corner into the cell, and ClientToScreen follows because the click is made in screen
            // coordinates.
            POINT cell = {1 * kPickerCell + 16, 2 * kPickerCell + 16};  // column 1, row 2: cell 17
            ClientToScreen(picker, &cell);
            test::LeftClick(cell);
            test::PumpDialogUntil(picker, [picker] { return !IsWindowVisible(picker); });
            if (IsWindowVisible(picker)) SendMessageA(picker, WM_CLOSE, 0, 0);  // never left open by a failure
          },
          [&] { Click(page, IDC_SAMPLE_PICK); }, 10000);
      EXPECT_TRUE(picked);
      EXPECT_EQ(k.sheet, sheet);
      EXPECT_EQ("17", ItemText(page, IDC_SAMPLE_NO));
      EXPECT_EQ(17, p.sample().m_sSampleNo) << "stored with the entry";
    }
  }
  Press(PSBTN_CANCEL);
}

TEST_F(DatabaseWindowTest, ThePatternDialogKeepsTheFramesOnCancelAndRunsCommandsFromTheAnimationPageOnly) {
  Open();
  HWND page = g_pDatabaseWindow->m_lpPage[kPageAnimeSet]->m_hWnd;
  cAnimeSetPage& sets = PageAs<cAnimeSetPage>(kPageAnimeSet);
  SelectRows(page, IDC_DB_ANIME_SET_LIST, {0});
  // 飛行, cancelled after an insertion: the frames stay.
  SendDlgItemMessageA(page, IDC_DB_ANIME_LIST, LB_SETCURSEL, 2, 0);
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_DB_ANIME_LIST, LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(GetDlgItem(page, IDC_DB_ANIME_LIST)));
  {
    PatternDialogScript script(page, [](HWND dialog) {
      Insert(dialog);
      Finish(dialog, IDC_AP_CANCEL);
    });
    Click(page, IDC_AS_EDIT);
    EXPECT_TRUE(script.done);
    EXPECT_EQ(0, script.runCommandEnabled) << "frames of a set run no commands";
  }
  // The frame was inserted in the dialog, yet the set still has one: the dialog's changes reach
  // the page only through OK.
  EXPECT_EQ(1u, sets.m_vWork[0].m_vAnimes[2].m_vFrames.size());
  // OK takes the inserted frame.
  {
    PatternDialogScript script(page, [](HWND dialog) {
      Insert(dialog);
      Finish(dialog, IDC_AP_OK);
    });
    Click(page, IDC_AS_EDIT);
    EXPECT_TRUE(script.done);
  }
  // One frame before, two now, and the row's count follows it to ×2.
  EXPECT_EQ(2u, sets.m_vWork[0].m_vAnimes[2].m_vFrames.size());
  EXPECT_EQ("立ち ×1|立ち移動 ×1|飛行 ×2|飛行移動 ×1|", ListRows(page, IDC_DB_ANIME_LIST));

  // From the animation page the frames may run commands; the pages wait for the dialog.
  HWND animePage = ShowPage(kPageAnime);
  cAnimePage& animes = PageAs<cAnimePage>(kPageAnime);
  SelectRows(animePage, IDC_DB_ANIME_LIST, {0});
  // Row 0 of this page's list is entry 1 of m_vWork, as entry 0 is not listed. On the set page row
  // 0 is entry 0, so the two indexes must not be mixed up.
  const size_t before = animes.m_vWork[1].m_vFrames.size();
  {
    PatternDialogScript script(animePage, [](HWND dialog) {
      Insert(dialog);
      Finish(dialog, IDC_AP_CANCEL);
    });
    Click(animePage, IDC_ANIME_EDIT_PATTERN);
    EXPECT_TRUE(script.done);
    EXPECT_EQ(1, script.runCommandEnabled);
    EXPECT_EQ(1, script.pageDisabled) << "the registered windows are disabled while it runs";
  }
  EXPECT_EQ(before, animes.m_vWork[1].m_vFrames.size());
  // Checked after the dialog has closed by Cancel, so the windows are enabled again on that path
  // too, not only after OK.
  EXPECT_FALSE(GetWindowLongPtrA(animePage, GWL_STYLE) & WS_DISABLED) << "and enabled again";
  {
    PatternDialogScript script(animePage, [](HWND dialog) {
      Insert(dialog);
      Finish(dialog, IDC_AP_OK);
    });
    Click(animePage, IDC_ANIME_EDIT_PATTERN);
  }
  // Just one more than at the start: the insertion cancelled before has left nothing behind.
  EXPECT_EQ(before + 1, animes.m_vWork[1].m_vFrames.size());
  EXPECT_EQ(0, g_PreviewAnime.Frame()) << "the preview restarts at the first frame";
  Press(PSBTN_CANCEL);
}

}  // namespace
}  // namespace pagestest
