// The database pages of named files and of effects on a fixture project: the giant size and
// the rebuild of the dedicated bitmaps, effect frames, sword positions, the kind-driven effect
// parameters with the colour preview, and the test plays of sounds and music.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <string>
#include <vector>

#include "DatabaseWindowFixture.h"
#include "FakeVoxModule.h"
#include "TestSupport.h"
#include "editor/framework/DibBitmap.h"
#include "editor/framework/EditorState.h"
#include "editor/framework/InputBox.h"
#include "editor/framework/SoundPreview.h"
#include "editor/pages/DatabasePages.h"
#include "foundation/BgmManager.h"
#include "foundation/DialogSeam.h"
#include "foundation/VoxLoader.h"
#include "model/Database.h"
#include "resources/SharedDialogIds.h"

namespace pagestest {
namespace {

// The new-entry row of a list.
const std::string kNewRow = std::string(64, '-') + "|";

// CB_SETCURSEL moves the selection without notifying the parent, so the CBN_SELCHANGE a user's
// choice would raise is sent by hand. Without it the page would never react to the new position.
// The position is zero-based.
void Choose(HWND page, int id, int position) {
  const HWND combo = GetDlgItem(page, id);
  SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

// A control missing from the page gives a null handle, which also reads as disabled.
bool Enabled(HWND page, int id) { return IsWindowEnabled(GetDlgItem(page, id)) != FALSE; }

// The texts of the boxes answered while it lives.
struct BoxTexts {
  std::vector<std::string> texts;
  // The lambda keeps this object's address, so the object must stay where it was built. The list
  // is declared before the answerer and so outlives it. IDOK lets the code that raised the box
  // carry on at once.
  cScopedBoxAnswerer answerer{[this](const char* text, const char*, UINT) {
    texts.emplace_back(text);
    return IDOK;
  }};
};

// The list must hold at least kEffectParams values, as the index is not checked. The kind is
// stored unchecked too, which lets a test plant a damaged one.
cEdKindEffect& Effect(cEdKindEffect& e, int kind, std::vector<int> params) {
  e.m_nKind = kind;
  for (int p = 0; p < kEffectParams; ++p) e.m_naParam[p] = params[static_cast<size_t>(p)];
  return e;
}

// Reads what the five fields display, in order, which can differ from the stored numbers when a
// value is shown clipped.
std::vector<std::string> Params(HWND page) {
  std::vector<std::string> values;
  for (int id : {IDC_KE_PARAM1, IDC_KE_PARAM2, IDC_KE_PARAM3, IDC_KE_PARAM4, IDC_KE_PARAM5})
    values.push_back(ItemText(page, id));
  return values;
}

TEST_F(DatabaseWindowTest, EffectKindsDriveTheParametersAndTheColourPreview) {
  // List row r shows entry r + 1, so the three entries filled here are rows 0 to 2 and entry 0 has
  // no row.
  g_Database.m_vCharaEffect.resize(4);
  Effect(g_Database.m_vCharaEffect[1], 1, {5, 5000, 32, 0, 0});
  Effect(g_Database.m_vCharaEffect[2], 13, {10, 1, 1, 200, 0});
  Effect(g_Database.m_vCharaEffect[3], 20, {1, 2, 3, 4, 5});  // a kind past the table
  // RGBQUAD runs blue, green, red, so this is blue 30, green 60, red 90.
  g_GdiPalette[200] = RGBQUAD{30, 60, 90, 0};
  Open();
  HWND page = ShowPage(kPageCharaEffect);
  cCharaEffectPage& effects = PageAs<cCharaEffectPage>(kPageCharaEffect);
  // The stored 5000 lies above the top of the range and is displayed as 999.
  EXPECT_EQ("999", ItemText(page, IDC_KE_PARAM2)) << "shown within the kind's range";
  EXPECT_EQ("開始位置(dot)", ItemText(page, IDC_KE_CAPTION2));
  EXPECT_FALSE(Enabled(page, IDC_KE_PARAM4));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, IDC_KE_COLOUR)));

  // Another kind takes its defaults; choosing the shown kind again changes nothing.
  Choose(page, IDC_KE_KIND, 1);
  EXPECT_EQ("分割数", ItemText(page, IDC_KE_CAPTION4));
  EXPECT_TRUE(Enabled(page, IDC_KE_PARAM4));
  // The limits belong to the kind, so they must have been replaced together with the caption.
  const cEditValCtrl<int32_t>& fourth = effects.m_Ctrls.m_Params[3].m_Ctrl;
  EXPECT_EQ(2, fourth.m_Min);
  EXPECT_EQ(16, fourth.m_Max);
  EXPECT_EQ((std::vector<std::string>{"5", "0", "32", "4", "0"}), Params(page));
  // The combo position is the kind less one: position 1 gives kind 2. The kind and its defaults
  // reach the working copy at once, before any OK or Apply.
  EXPECT_EQ(2, effects.m_vWork[1].m_nKind);
  EXPECT_EQ(4, effects.m_vWork[1].m_naParam[3]);
  // 77 differs from the default 5, so it would be lost if choosing the same kind again reloaded
  // the defaults.
  Type(page, IDC_KE_PARAM1, "77");
  Choose(page, IDC_KE_KIND, 1);
  EXPECT_EQ("77", ItemText(page, IDC_KE_PARAM1));

  // 色変化 paints palette colour 200 at parameter 4.
  SelectRows(page, IDC_DB_CHARA_EFFECT_LIST, {1});
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(page, IDC_KE_COLOUR)));
  EXPECT_EQ("200", ItemText(page, IDC_KE_PARAM4));
  const cDibBitmap& colour = effects.m_Ctrls.m_Colour.m_Ctrl.m_Bitmap;
  ASSERT_NE(nullptr, colour.m_lpBits);
  // Steps to the pixel at column 16 of row 16, at 32 bits 64 bytes into the row. The bytes are
  // compared in the order blue, green, red.
  const uint8_t* pixel = colour.Row(16) + 16 * (colour.BitsPerPixel() / 8);
  EXPECT_EQ(30, pixel[0]);
  EXPECT_EQ(60, pixel[1]);
  EXPECT_EQ(90, pixel[2]);
  // Row 0 now holds kind 2, which has no colour to show, so the preview must be hidden again.
  SelectRows(page, IDC_DB_CHARA_EFFECT_LIST, {0});
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, IDC_KE_COLOUR)));

  // A damaged kind: no selection, no note or captions, the parameters as stored.
  SelectRows(page, IDC_DB_CHARA_EFFECT_LIST, {2});
  // Kind 20 has no position in the combo, and CB_ERR is what CB_GETCURSEL returns when nothing is
  // selected.
  EXPECT_EQ(CB_ERR, SendDlgItemMessageA(page, IDC_KE_KIND, CB_GETCURSEL, 0, 0));
  EXPECT_EQ("", ItemText(page, IDC_KE_NOTE));
  EXPECT_EQ("", ItemText(page, IDC_KE_CAPTION1));
  EXPECT_EQ((std::vector<std::string>{"1", "2", "3", "4", "5"}), Params(page));

  HWND screen = ShowPage(kPageScrEffect);
  EXPECT_EQ(13, SendDlgItemMessageA(screen, IDC_KE_KIND, CB_GETCOUNT, 0, 0));
  // CB_GETLBTEXT takes no buffer size, so the array must be long enough for the text and its final
  // null.
  char last[64] = "";
  SendDlgItemMessageA(screen, IDC_KE_KIND, CB_GETLBTEXT, 12, reinterpret_cast<LPARAM>(last));
  EXPECT_EQ(std::string("モザイク"), last);
  EXPECT_EQ(nullptr, GetDlgItem(screen, IDC_KE_COLOUR));
  Press(PSBTN_CANCEL);
}

TEST_F(DatabaseWindowTest, GiantSizesAndTheRebuildOfTheDedicatedBitmaps) {
  // Entry 1, shown first, has no file and takes the giant settings. Entry 2 names a file that does
  // not exist, so only it makes the rebuild fail.
  g_Database.m_vCharaExcBmp.resize(3);
  g_Database.m_vCharaExcBmp[2].m_strFile = "bmp\\chara_sp\\missing.bmp";
  Open();
  HWND page = ShowPage(kPageCharaExcBmp);
  EXPECT_FALSE(Enabled(page, IDC_CEB_GIANT_SIZE));
  EXPECT_EQ("×4", ItemText(page, IDC_CEB_GIANT_SIZE));
  // BM_SETCHECK only changes the mark and notifies nobody; the click that follows is what makes
  // the page read it and enable the size.
  SendDlgItemMessageA(page, IDC_CEB_GIANT, BM_SETCHECK, BST_CHECKED, 0);
  Click(page, IDC_CEB_GIANT);
  EXPECT_TRUE(Enabled(page, IDC_CEB_GIANT_SIZE));
  // Going to position 3 first makes the return to position 0, the ×4 entry, a real change that the
  // page has to store.
  Choose(page, IDC_CEB_GIANT_SIZE, 3);
  Choose(page, IDC_CEB_GIANT_SIZE, 0);

  // Must exist before OK is pressed, or the boxes of the store would have nobody to answer them.
  BoxTexts boxes;
  Press(PSBTN_OK);
  // Each of the two stores of Apply: the loader's message, then the page's (the bitmap loader
  // may add its own box before them).
  std::vector<std::string> ours;
  // Keeps the two expected kinds of message in the order they came, so a box from elsewhere cannot
  // upset the comparison.
  for (const std::string& text : boxes.texts)
    if (text.find("の読み込みに失敗！") != std::string::npos || text.find("生成に失敗") != std::string::npos)
      ours.push_back(text);
  EXPECT_EQ((std::vector<std::string>{"bmp\\chara_sp\\missing.bmp の読み込みに失敗！", "キャラの専用bmpの生成に失敗しました！",
                                      "bmp\\chara_sp\\missing.bmp の読み込みに失敗！",
                                      "キャラの専用bmpの生成に失敗しました！"}),
            ours);
  EXPECT_EQ(1, g_Database.m_vCharaExcBmp[1].m_bGiant);
  EXPECT_EQ(2, g_Database.m_vCharaExcBmp[1].m_nGiantSize) << "×4 stores 2";
  // A bitmap that fails to load does not hold back the data: the file differs from its original
  // bytes.
  EXPECT_NE(m_Original[kDbCharaExcBmp], test::ReadFileBytes(DatabaseFiles[kDbCharaExcBmp])) << "written all the same";
}

TEST_F(DatabaseWindowTest, EntriesWithoutAFileAreSkippedByTheRebuild) {
  g_Database.m_vCharaExcBmp.resize(3);
  g_Database.m_vCharaExcBmp[1].m_bGiant = 1;
  g_Database.m_vCharaExcBmp[1].m_nGiantSize = 0;  // a damaged size
  Open();
  BoxTexts boxes;
  Press(PSBTN_OK);
  EXPECT_TRUE(boxes.texts.empty());
  // With the giant flag set, a stored size of 0 still gives a cell scale of 2 and not 0.
  EXPECT_EQ(2, g_Database.m_vCharaExcBmp[1].CellScale());
}

TEST_F(DatabaseWindowTest, EffectFramesAreInsertedEditedAndKeptAtLeastOne) {
  // Entry 1 gets one frame and entry 2 none, so rows 0 and 1 cover an effect with frames and an
  // empty one.
  g_Database.m_vEffect.resize(3);
  g_Database.m_vEffect[1].m_vFrames.assign(1, cEdEffectFrame());
  g_Database.m_vEffect[1].m_vFrames[0].m_nCell = 3;
  g_Database.m_vEffect[1].m_vFrames[0].m_nTime = 4;
  Open();
  HWND page = ShowPage(kPageEffect);
  cEffectPage& effects = PageAs<cEffectPage>(kPageEffect);
  // A frame row reads cell, dash, time: cell 3 and time 4 give 3-4.
  EXPECT_EQ("3-4|" + kNewRow, ListRows(page, IDC_EF_FRAMES));

  // A new effect: only the new-entry row; 挿入 then Cancel leaves it so.
  SelectRows(page, IDC_DB_EFFECT_LIST, {1});
  EXPECT_EQ(kNewRow, ListRows(page, IDC_EF_FRAMES));
  EXPECT_EQ("32", ItemText(page, IDC_EF_WIDTH));
  {
    // The click does not return while the modal dialog is open, so the script has to be in place
    // first. The button press is posted, which lets the callback finish before the dialog closes.
    // 1001 is Cancel, 1000 OK.
    ModalWindowScript script("アニメ", [](HWND d) { PostMessageA(d, WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED), 0); });
    Click(page, IDC_EF_INSERT);
  }
  EXPECT_EQ(kNewRow, ListRows(page, IDC_EF_FRAMES));
  EXPECT_TRUE(effects.m_vWork[2].m_vFrames.empty());

  // OK puts the frame before the selected one, which is selected again; time 0 is accepted.
  SelectRows(page, IDC_DB_EFFECT_LIST, {0});
  // The selected row marks where the new frame goes in.
  SelectRows(page, IDC_EF_FRAMES, {0});
  {
    ModalWindowScript script("アニメ", [](HWND d) {
      SetDlgItemTextA(d, IDC_EFF_CELL, "7");
      SetDlgItemTextA(d, IDC_EFF_TIME, "0");
      PostMessageA(d, WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED), 0);
    });
    Click(page, IDC_EF_INSERT);
  }
  EXPECT_EQ("7-0|3-4|" + kNewRow, ListRows(page, IDC_EF_FRAMES));
  // The old frame moved from index 0 to 1, and the selection follows the frame, not the position.
  EXPECT_EQ(1, effects.m_Frames.m_Ctrl.GetDataIndex());
  ASSERT_EQ(2u, effects.m_vWork[1].m_vFrames.size()) << "written into the selected effect";
  EXPECT_EQ(0, effects.m_vWork[1].m_vFrames[0].m_nTime);

  // The only frame of an effect cannot be deleted.
  SelectRows(page, IDC_DB_EFFECT_LIST, {1});
  {
    // OK on the empty effect gives it its first frame, which the delete below must then refuse to
    // remove.
    ModalWindowScript script("アニメ", [](HWND d) { PostMessageA(d, WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED), 0); });
    Click(page, IDC_EF_INSERT);
  }
  SelectRows(page, IDC_EF_FRAMES, {0});
  Click(page, IDC_EF_DELETE);
  EXPECT_EQ(1u, effects.m_vWork[2].m_vFrames.size());
  Press(PSBTN_CANCEL);
}

TEST_F(DatabaseWindowTest, SwordPositionsReadAsRowsAndCancelKeepsTheFlip) {
  // Unlike the effect lists, the sword list starts at entry 0, so row 0 is m_vWork[0].
  g_Database.m_vSwordType.resize(1);
  cEdSwordPos position;
  position.m_nDirection = kSwordUp;
  position.m_nOffsetX = 8;
  position.m_nOffsetY = -16;
  position.m_nWidth = 32;
  position.m_nHeight = 24;
  position.m_nTime = 3;
  position.m_bMirrorX = 0;
  g_Database.m_vSwordType[0].m_vPositions.assign(1, position);
  Open();
  HWND page = ShowPage(kPageSwordType);
  cSwordTypePage& swords = PageAs<cSwordTypePage>(kPageSwordType);
  // The row is built from the direction, the offsets in brackets, then width, height and time; the
  // negative offset keeps its sign.
  EXPECT_EQ("上(8,-16) 横32 縦24 時間3|" + kNewRow, ListRows(page, IDC_ST_POSITIONS));
  SelectRows(page, IDC_ST_POSITIONS, {0});
  // -1 is no check state, so the comparison fails if the dialog never opened.
  std::atomic<int> flipShown{-1};
  {
    ModalWindowScript script("ソードの位置", [&](HWND d) {
      flipShown = static_cast<int>(SendDlgItemMessageA(d, IDC_SP_MIRROR_X, BM_GETCHECK, 0, 0));
      // The flip is changed before Cancel, so a dialog that wrote straight into the position would
      // be caught. Both the page's current copy and its working list must still hold 0.
      SendDlgItemMessageA(d, IDC_SP_MIRROR_X, BM_SETCHECK, BST_CHECKED, 0);
      PostMessageA(d, WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED), 0);
    });
    Click(page, IDC_ST_EDIT);
  }
  EXPECT_EQ(BST_UNCHECKED, flipShown);
  EXPECT_EQ(0, swords.m_Current.m_vPositions[0].m_bMirrorX);
  EXPECT_EQ(0, swords.m_vWork[0].m_vPositions[0].m_bMirrorX);

  // "データ数" asks for 1 … 99.
  std::atomic<int> low{-1}, high{-1};
  {
    ModalWindowScript script("データ数", [&](HWND d) {
      int lo = 0, hi = 0;
      // The message writes both limits through the pointers, so they go into plain ints before
      // being passed to the atomics.
      SendDlgItemMessageA(d, IDC_INPUT_SPIN, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
      low = lo;
      high = hi;
      PostMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_INPUT_CANCEL, BN_CLICKED), 0);
    });
    Click(page, IDC_DB_COUNT);
  }
  EXPECT_EQ(1, low);
  EXPECT_EQ(99, high);
  Press(PSBTN_CANCEL);
}

TEST_F(DatabaseWindowTest, PlayButtonsOfSoundsAndMusic) {
  CreateDirectoryA("bgm", nullptr);
  // The three bytes are no real music; the path only has to exist, as the fake module stands in
  // for the player.
  ASSERT_TRUE(test::WriteFileBytes("bgm\\tune.ogg", {1, 2, 3}));
  g_Database.m_vSound[1].m_strFile = "wave\\a.txt";
  g_Database.m_vBgm.resize(4);
  g_Database.m_vBgm[1].m_strFile = "wave\\a.txt";
  g_Database.m_vBgm[3].m_strFile = "bgm\\tune.ogg";
  test::FakeVoxModule fake;
  // The name has to be set before the manager is initialised, so that it works with the fake
  // module and its calls land in the journal.
  SetVoxModuleName("FakeVox.dll");
  ASSERT_TRUE(fake.Loaded());
  BgmOggName ogg[1] = {};
  BgmMidiName midi[1] = {};
  ASSERT_EQ(1, g_BgmManager.Init(1, ogg, midi, 1));
  MciInit(g_SoundPreview);
  Open();
  {
    HWND page = ShowPage(kPageSound);
    BoxTexts boxes;
    Click(page, IDC_DB_PLAY);
    // Row 0 is entry 1, whose text file cannot be loaded as a sound.
    EXPECT_EQ(std::vector<std::string>{"読み込み失敗！"}, boxes.texts);
    SelectRows(page, IDC_DB_SOUND_LIST, {1});
    Click(page, IDC_DB_PLAY);
    // The count stays at the one box from before, so the second click raised none.
    EXPECT_EQ(1u, boxes.texts.size()) << "an empty path plays nothing";
  }
  {
    HWND page = ShowPage(kPageBgm);
    BoxTexts boxes;
    Click(page, IDC_DB_PLAY);
    EXPECT_EQ(std::vector<std::string>{"読み込み失敗！"}, boxes.texts);
    SelectRows(page, IDC_DB_BGM_LIST, {1});
    Click(page, IDC_DB_PLAY);
    EXPECT_EQ(1u, boxes.texts.size());
    EXPECT_TRUE(IsApplyEnabled()) << "the empty path ends the command normally";
    // Row 2 is entry 3, the tune that exists; it starts without a box.
    SelectRows(page, IDC_DB_BGM_LIST, {2});
    Click(page, IDC_DB_PLAY);
    EXPECT_EQ(1u, boxes.texts.size());
  }
  // Clears the journal before closing, so that a Stop found afterwards comes from Cancel and not
  // from the earlier plays.
  fake.Reset();
  Press(PSBTN_CANCEL);
  EXPECT_NE(std::string::npos, fake.Journal().find("Stop")) << fake.Journal();
  // The manager is shut down while the fake module still lives, and the usual module name is put
  // back for the tests that follow.
  g_BgmManager.UnInit();
  SetVoxModuleName("Vox.dll");
  MciUnInit(g_SoundPreview);
}

// Every control a page binds is on its template (the item dialogs are checked where they run).
TEST_F(DatabaseWindowTest, EveryPageTemplateHoldsTheControlsItsPageBinds) {
  g_Database.m_vCharaEffect.resize(3);
  // Entry 2 is row 1, selected further down so that the colour preview is visible in the picture
  // of that page.
  g_Database.m_vCharaEffect[2].m_nKind = kColourChangeKind;
  Open();
  const struct {
    int page;
    const char* name;
  } pages[] = {{kPageCharaExcBmp, "141"}, {kPageSwordType, "222"}, {kPageEffect, "211"}, {kPageCharaEffect, "210"},
               {kPageScrEffect, "235"},   {kPagePicture, "237"},   {kPageSound, "199"},  {kPageBgm, "220"}};
  for (const auto& row : pages) {
    // The page has to be shown before its controls are checked, as their window handles are bound
    // to its dialog.
    HWND page = ShowPage(row.page);
    cDatabasePageBase* object = g_pDatabaseWindow->m_lpPage[row.page];
    for (int i = 0; i < object->CtrlCount(); ++i)
      EXPECT_NE(nullptr, object->CtrlAt(i)->m_hWnd) << row.name << " control " << object->CtrlAt(i)->m_wId;
    if (row.page == kPageCharaEffect) SelectRows(page, IDC_DB_CHARA_EFFECT_LIST, {1});
    test::SaveWindowShot(page, row.name);
  }
  HWND effect = ShowPage(kPageEffect);
  {
    ModalWindowScript script("アニメ", [](HWND d) {
      test::SaveWindowShot(d, "236");
      PostMessageA(d, WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED), 0);
    });
    Click(effect, IDC_EF_INSERT);
    // Proves the dialog really ran; had it not opened, the script's steps would have been skipped
    // in silence.
    EXPECT_TRUE(script.Done());
  }
  HWND sword = ShowPage(kPageSwordType);
  // Editing needs a selected position, whereas inserting a frame above works without choosing one.
  SelectRows(sword, IDC_ST_POSITIONS, {0});
  {
    ModalWindowScript script("ソードの位置", [](HWND d) {
      test::SaveWindowShot(d, "223");
      PostMessageA(d, WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED), 0);
    });
    Click(sword, IDC_ST_EDIT);
    EXPECT_TRUE(script.Done());
  }
  EXPECT_EQ(nullptr, cInstanceProc<cSwordPosDialog>::s_lpInstance) << "deleted after its run";
  Press(PSBTN_CANCEL);
}

}  // namespace
}  // namespace pagestest
