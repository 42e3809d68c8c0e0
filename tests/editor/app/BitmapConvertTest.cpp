// The bitmap conversion tool: the conversion of small bitmaps made here onto a palette of the
// test's own (every colour distinct, so each input colour has one nearest entry), the output
// paths, the refused files, and the dialog from its template with drops made here and its
// boxes answered in-process.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "editor/app/BitmapConvert.h"
#include "editor/app/BitmapConvertDialog.h"
#include "editor/framework/DibBitmap.h"
#include "editor/framework/EditorBitmaps.h"
#include "editor/model/EditConfig.h"
#include "foundation/DialogSeam.h"
#include "resources/BitmapConvertIds.h"

namespace {

// Offset of the first row in an 8-bit file: 14 bytes of file header, 40 of info header and 256
// table entries of 4 bytes, so 1078.
constexpr size_t kRowsAt = 54 + 1024;
// Not zero, so that row padding carried over from the input can be told from padding filled with
// zeros.
constexpr uint8_t kPadding = 0xAB;

// RGBQUAD runs blue, green, red. Entry 100 is blue 100, green 44 (300 cut to a byte) and red 155;
// blue alone already makes the 256 entries distinct.
RGBQUAD Palette2Entry(int i) {
  return RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i * 3), static_cast<BYTE>(255 - i), 0};
}
// Differs from Palette2Entry at every index from 0 to 255, so a table entry taken from the wrong
// palette fails the comparison.
RGBQUAD ProjectEntry(int i) { return RGBQUAD{static_cast<BYTE>(i / 2), 7, static_cast<BYTE>(i), 0}; }

// Writes the low 16 bits, low byte first. Nothing checks the range, so `b` must already reach past
// `at` + 1.
void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// A bitmap of `bits` per pixel: the headers, a 256-entry table (8 bits) whose entry p has the
// colour of Palette2 entry nearest[p], and rows of the pixels with padding bytes kPadding.
std::vector<uint8_t> MakeBitmap(int width, int height, int bits, const std::vector<int>& pixels,
                                const std::vector<int>& nearest) {
  // Rows are rounded up to whole 4-byte units: 3 pixels of 8 bits give (24 + 31) / 32 * 4 = 4
  // bytes, three pixels and one of padding.
  const size_t stride = (static_cast<size_t>(bits) * static_cast<size_t>(width) + 31) / 32 * 4;
  const size_t table = bits == 8 ? 1024 : bits == 4 ? 64 : 0;
  // The whole file starts as kPadding, so whatever is not written below keeps that value: the row
  // padding, and the pixel rows of bitmaps that are not 8-bit.
  std::vector<uint8_t> b(54 + table + stride * static_cast<size_t>(height), kPadding);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<uint32_t>(b.size()));
  Put32(b, 6, 0);
  Put32(b, 10, static_cast<uint32_t>(54 + table));
  Put32(b, 14, 40);
  Put32(b, 18, static_cast<uint32_t>(width));
  Put32(b, 22, static_cast<uint32_t>(height));
  Put16(b, 26, 1);
  Put16(b, 28, static_cast<uint32_t>(bits));
  // Clears the rest of the info header, including the compression field at 30 (0 is uncompressed)
  // and the count of colours used (0 means the full table).
  for (size_t i = 30; i < 54; ++i) b[i] = 0;
  for (size_t p = 0; p < table / 4; ++p) {
    // Table entries beyond the end of `nearest` take the colour of entry 100, which lets callers
    // pass an empty list.
    const RGBQUAD c = Palette2Entry(p < nearest.size() ? nearest[p] : 100);
    std::memcpy(&b[54 + p * 4], &c, 4);
  }
  // Only 8-bit bitmaps read `pixels`, which must then hold width * height numbers; other depths
  // may pass none. Rows go in file order, so the first one given is the bottom row of the picture.
  if (bits == 8)
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        b[54 + table + stride * static_cast<size_t>(y) + static_cast<size_t>(x)] =
            static_cast<uint8_t>(pixels[static_cast<size_t>(y * width + x)]);
  return b;
}

// The 3 x 2 picture of the table: colour numbers 5, 0, 255 / 12, 220, 1, where colour 1 is
// nearest to entry 77 and every other colour to the entry of its own number.
std::vector<uint8_t> TablePicture() {
  // Colour 5 gets the colour of entry 100, so a result of 0 for it shows the transparent rule at
  // work and not a nearest match. The file is 1078 + 2 * 4 = 1086 bytes long.
  std::vector<int> nearest(256);
  for (int i = 0; i < 256; ++i) nearest[static_cast<size_t>(i)] = i;
  nearest[1] = 77;
  nearest[5] = 100;
  return MakeBitmap(3, 2, 8, {5, 0, 255, 12, 220, 1}, nearest);
}

// Gives the colour numbers in file order with the padding left out. It expects an 8-bit file with
// a full table and checks no bounds, so compare the file's size first.
std::vector<int> Pixels(const std::vector<uint8_t>& file, int width, int height) {
  std::vector<int> out;
  const size_t stride = (8u * static_cast<size_t>(width) + 31) / 32 * 4;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) out.push_back(file[kRowsAt + stride * static_cast<size_t>(y) + static_cast<size_t>(x)]);
  return out;
}

// Each test works in its own temporary folder, which m_Dir enters before SetUp runs, so relative
// paths in the tests land there. SetUp also resets the global palettes and settings, which tests
// change freely.
class BitmapConvertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 256; ++i) {
      g_EditorBitmaps.m_Palette2[i] = Palette2Entry(i);
      g_GdiPalette[i] = ProjectEntry(i);
    }
    g_EditConfig.SetDefault();
    CreateDirectoryA("bmp", nullptr);
    CreateDirectoryA("bmp\\convert", nullptr);
    CreateDirectoryA("e_data", nullptr);
  }
  void TearDown() override {
    // The window goes first, while its dialog object still exists; both are gone before m_Dir
    // removes the folder.
    if (m_pDialog && m_pDialog->m_hWnd) DestroyWindow(m_pDialog->m_hWnd);
    delete m_pDialog;
  }
  static void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    // A failed ASSERT leaves only this helper: the test is marked as failed but runs on.
    ASSERT_TRUE(test::WriteFileBytes(path, bytes)) << path;
  }
  HWND OpenDialog() {
    // Frees the object of an earlier opening, so a test that opens the dialog twice destroys the
    // first window before it calls this again.
    delete m_pDialog;
    m_pDialog = new cBitmapConvertDialog(IDD_BITMAP_CONVERT, nullptr, 1, nullptr);
    m_pDialog->CreateModeless(0, 1);
    return m_pDialog->m_hWnd;
  }
  // A drop of the paths (absolute) onto the list box, as the shell makes it.
  static void Drop(HWND dialog, const std::vector<std::string>& paths) {
    // The name list of a DROPFILES block: each path ends with a zero and one more zero ends the
    // list.
    std::string names;
    for (const std::string& p : paths) names += p + '\0';
    names += '\0';
    // GHND clears the block, so the fields not set below are zero. The block is not freed here,
    // since by the WM_DROPFILES convention the receiver releases it with DragFinish.
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + names.size());
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = FALSE;
    std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), names.data(), names.size());
    GlobalUnlock(memory);
    SendMessageA(GetDlgItem(dialog, IDC_BC_LIST), WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
  }
  // Sends the notification only and returns once it is handled. It does not change a check box's
  // state, so tests set that first with CheckDlgButton.
  static void Click(HWND dialog, int id) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
  }
  std::string Full(const std::string& name) const { return m_Dir.Path() + "\\" + name; }

  test::TempDir m_Dir{true};
  cBitmapConvertDialog* m_pDialog = nullptr;
};

TEST_F(BitmapConvertTest, ColoursFollowTheTransparentAndLineRulesElseTheNearestEntry) {
  Write("in.bmp", TablePicture());
  struct Case {
    int replaceLine;
    std::vector<int> expected;
  } cases[] = {{0, {0, 52, 31, 16, 16, 77}}, {1, {0, 52, 31, 16, 16, 15}}};
  for (const Case& c : cases) {
    // The conversion is called with paths alone, so its rules are set through the global settings
    // beforehand.
    g_EditConfig.m_bConvUseTransparent = 1;
    g_EditConfig.m_nConvTransparentIndex = 5;
    g_EditConfig.m_bConvReplaceLine = c.replaceLine;
    g_EditConfig.m_nConvLineIn = 1;
    g_EditConfig.m_nConvLineOut = 15;
    cScopedBoxAnswerer boxes(IDOK);
    ASSERT_EQ(1, ConvertBitmapPalette("out.bmp", "in.bmp"));
    EXPECT_EQ(0, boxes.Count());
    const std::vector<uint8_t> in = test::ReadFileBytes("in.bmp"), out = test::ReadFileBytes("out.bmp");
    ASSERT_EQ(in.size(), out.size());
    EXPECT_EQ(c.expected, Pixels(out, 3, 2)) << "line rule " << c.replaceLine;
    EXPECT_TRUE(std::equal(in.begin(), in.begin() + 54, out.begin())) << "the headers as read";
    // Each row is 4 bytes with 3 pixels, so its fourth byte is the padding.
    for (int y = 0; y < 2; ++y) EXPECT_EQ(kPadding, out[kRowsAt + 4 * static_cast<size_t>(y) + 3]) << "padding kept";
    for (int i = 0; i < 256; ++i) {
      // Entries 10 to 15 and 208 to 239 of the written table come from the project palette, the
      // other 218 from Palette2.
      const bool project = (i >= 10 && i <= 15) || (i >= 208 && i <= 239);
      const RGBQUAD want = project ? ProjectEntry(i) : Palette2Entry(i);
      EXPECT_EQ(0, std::memcmp(&want, &out[54 + 4 * static_cast<size_t>(i)], 4)) << "table entry " << i;
    }
  }
  // With default rules the second argument decides: for the same first argument 7, a nearest entry
  // 17 is kept while 7 becomes 16. Likewise 207 is kept and 254 becomes 16.
  EXPECT_EQ(17, ConvertPixel(7, 17, cConvertRules{}));
  EXPECT_EQ(16, ConvertPixel(7, 7, cConvertRules{}));
  EXPECT_EQ(16, ConvertPixel(9, 254, cConvertRules{}));
  EXPECT_EQ(207, ConvertPixel(9, 207, cConvertRules{}));
}

TEST_F(BitmapConvertTest, OutputsGoIntoTheFolderUnderTheInputsName) {
  // The input's folder is dropped, a closing backslash on the output folder is not doubled, and an
  // empty folder leaves the bare name. With `toInput` set the output folder is ignored.
  struct Case {
    const char* input;
    const char* folder;
    int toInput;
    const char* output;
  } cases[] = {{".\\bmp\\a.bmp", "bmp\\convert", 0, "bmp\\convert\\a.bmp"},
               {"a.bmp", "bmp\\convert", 0, "bmp\\convert\\a.bmp"},
               {"bmp\\a.bmp", "bmp\\convert\\", 0, "bmp\\convert\\a.bmp"},
               {"bmp\\a.bmp", "", 0, "a.bmp"},
               {"bmp\\a.bmp", "bmp\\convert", 1, "bmp\\a.bmp"}};
  for (const Case& c : cases) EXPECT_EQ(c.output, ConvertOutputPath(c.input, c.folder, c.toInput)) << c.input;

  // Overwriting a read-only input leaves it as it was and says so.
  const std::vector<uint8_t> original = TablePicture();
  Write("ro.bmp", original);
  SetFileAttributesA("ro.bmp", FILE_ATTRIBUTE_READONLY);
  cScopedBoxAnswerer boxes(IDOK);
  EXPECT_EQ(0, ConvertBitmapPalette("ro.bmp", "ro.bmp"));
  EXPECT_EQ("ro.bmp のオープンに失敗！", boxes.LastText());
  EXPECT_EQ(original, test::ReadFileBytes("ro.bmp"));
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("ro.bmp.tmp")) << "no temporary file left";
  // The attribute has to go before the second conversion, which writes to the same path.
  SetFileAttributesA("ro.bmp", FILE_ATTRIBUTE_NORMAL);
  // A writable input is replaced by its conversion.
  EXPECT_EQ(1, ConvertBitmapPalette("ro.bmp", "ro.bmp"));
  EXPECT_NE(original, test::ReadFileBytes("ro.bmp"));
}

TEST_F(BitmapConvertTest, FilesThatAreNot256ColoursOrCutShortAreRefused) {
  std::vector<uint8_t> cut = TablePicture();
  // Leaves 1083 bytes, so the last row has only its first pixel.
  cut.resize(cut.size() - 3);
  std::vector<uint8_t> compressed = TablePicture();
  compressed[30] = 1;
  std::vector<uint8_t> flat = TablePicture();
  Put32(flat, 22, 0);
  std::vector<uint8_t> topDown = TablePicture();
  // A negative height marks a bitmap whose rows run from the top; it is refused with the same
  // message as a wrong depth.
  Put32(topDown, 22, static_cast<uint32_t>(-2));
  std::vector<uint8_t> huge = TablePicture();
  // At 4 bytes a row this claims about 8.6 billion bytes of pixels, more than 32 bits can count,
  // in a file of 1086 bytes.
  Put32(huge, 22, 0x7fffffff);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* message;
    uint64_t size = 0;  // the file made this long (its headers and rows still good), not read
  } cases[] = {
      {"rgb.bmp", MakeBitmap(2, 2, 24, {}, {}), "rgb.bmp は256色ではありません！"},
      {"four.bmp", MakeBitmap(2, 2, 4, {}, {}), "four.bmp は256色ではありません！"},
      {"rle.bmp", compressed, "rle.bmp は256色ではありません！"},
      {"flat.bmp", flat, "flat.bmp は256色ではありません！"},
      {"down.bmp", topDown, "down.bmp は256色ではありません！"},
      {"cut.bmp", cut, "cut.bmp のロードに失敗！"},
      {"huge.bmp", huge, "huge.bmp のロードに失敗！"},
      {"tiny.bmp", std::vector<uint8_t>(20, 0), "tiny.bmp のロードに失敗！"},
      {"large.bmp", TablePicture(), "large.bmp のロードに失敗！", kMostBmpFileBytes + 1},
  };
  for (const Case& c : cases) {
    Write(c.name, c.bytes);
    if (c.size) {
      ASSERT_TRUE(test::SetFileSize(c.name, c.size));
    }
    // A new answerer for each case, so the count of 1 belongs to that case alone.
    cScopedBoxAnswerer boxes(IDOK);
    EXPECT_EQ(0, ConvertBitmapPalette("out.bmp", c.name)) << c.name;
    EXPECT_EQ(1, boxes.Count()) << c.name;
    EXPECT_EQ(c.message, boxes.LastText());
  }
  cScopedBoxAnswerer boxes(IDOK);
  EXPECT_EQ(0, ConvertBitmapPalette("out.bmp", "missing.bmp"));
  EXPECT_EQ("missing.bmp のロードに失敗！", boxes.LastText());
  // Checked once after all the cases: no refused input has left an output file.
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("out.bmp"));
}

TEST_F(BitmapConvertTest, TheDialogListsDropsOnceConvertsInOrderAndKeepsItsSettings) {
  CreateDirectoryA("drop", nullptr);
  Write("drop\\a.bmp", TablePicture());
  Write("drop\\b.bmp", MakeBitmap(2, 2, 24, {}, {}));
  Write("drop\\notes.txt", {1, 2, 3});
  Write("c.bmp", TablePicture());
  // Same content as c.bmp, but the list expected after the drops does not include it.
  Write("d.BMP", TablePicture());
  HWND dialog = OpenDialog();
  ASSERT_NE(nullptr, dialog);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_BC_TRANSPARENT)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_BC_LINE_IN)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_BC_LINE_OUT)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_BC_FOLDER)));

  // An empty list converts nothing.
  {
    cScopedBoxAnswerer boxes(IDOK);
    Click(dialog, IDC_BC_CONVERT);
    EXPECT_EQ(0, boxes.Count());
  }
  // RemoveDirectory takes only an empty folder, so this also shows that the conversion of the
  // empty list wrote nothing there.
  ASSERT_TRUE(RemoveDirectoryA("bmp\\convert")) << "the output folder is made by the conversion";
  Drop(dialog, {Full("drop"), Full("d.BMP"), Full("c.bmp")});
  Drop(dialog, {Full("drop"), Full("c.bmp")});
  // Absolute paths are listed relative to the current folder, the second drop adds no duplicates
  // and notes.txt is passed over. b.bmp is listed despite its 24 bits, as the depth is refused
  // only at conversion.
  EXPECT_EQ((std::vector<std::string>{".\\drop\\a.bmp", ".\\drop\\b.bmp", ".\\c.bmp"}), m_pDialog->m_vPaths);
  EXPECT_EQ(4, SendDlgItemMessageA(dialog, IDC_BC_LIST, LB_GETCOUNT, 0, 0)) << "three paths and the new-entry row";
  {
    // Declared before the answerer, whose callback holds it by reference. It joins the texts in
    // the order shown, so the refusal must come before the closing count.
    std::string texts;
    cScopedBoxAnswerer boxes([&texts](const char* text, const char*, UINT) {
      texts += std::string(text) + "|";
      return IDOK;
    });
    Click(dialog, IDC_BC_CONVERT);
    // One refused: the end box says how many were converted and how many not, not "変換完了！".
    EXPECT_EQ(".\\drop\\b.bmp は256色ではありません！|"
              "2 個のファイルを変換しました。\n1 個のファイルは変換できませんでした。|",
              texts);
  }
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("bmp\\convert\\a.bmp"));
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("bmp\\convert\\c.bmp"));
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("bmp\\convert\\b.bmp"));
  Click(dialog, IDC_BC_CLEAR);
  Drop(dialog, {Full("c.bmp")});
  {
    cScopedBoxAnswerer boxes(IDOK);
    Click(dialog, IDC_BC_CONVERT);
    EXPECT_EQ(1, boxes.Count());
    EXPECT_EQ("変換完了！", boxes.LastText()) << "every file converted";
  }
  Click(dialog, IDC_BC_CLEAR);
  EXPECT_TRUE(m_pDialog->m_vPaths.empty());

  // The settings are stored at every change and come back with the next run.
  CheckDlgButton(dialog, IDC_BC_REPLACE_LINE, BST_CHECKED);
  // CheckDlgButton sends no click notification, so the dialog learns of the new state only through
  // this one.
  Click(dialog, IDC_BC_REPLACE_LINE);
  SetDlgItemTextA(dialog, IDC_BC_LINE_OUT, "12");
  CheckDlgButton(dialog, IDC_BC_TO_INPUT, BST_CHECKED);
  Click(dialog, IDC_BC_TO_INPUT);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_BC_LINE_OUT)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_BC_FOLDER)));
  DestroyWindow(dialog);
  // Puts the settings in memory back to their defaults, so the values checked after Load can only
  // come from the saved file.
  g_EditConfig.SetDefault();
  ASSERT_TRUE(g_EditConfig.Load(kEditConfigFile));
  EXPECT_EQ(1, g_EditConfig.m_bConvReplaceLine);
  EXPECT_EQ(12, g_EditConfig.m_nConvLineOut);
  EXPECT_EQ(1, g_EditConfig.m_bConvOutputToInput);
  // The second dialog must take both its check marks and the enabled state of its boxes from the
  // loaded settings, with no click sent.
  dialog = OpenDialog();
  EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dialog, IDC_BC_REPLACE_LINE));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_BC_LINE_IN)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_BC_FOLDER)));
}

}  // namespace
