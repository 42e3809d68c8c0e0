// Bound controls in a real dialog: combo boxes, check box, trackbar, pictures, text edit, the
// sound test of a sound combo and the numeric edit's reading.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "ControlsDialog.h"
#include "editor/framework/ComboCtrl.h"
#include "editor/framework/EditValCtrl.h"
#include "editor/framework/PictureCtrl.h"
#include "editor/framework/SelectionLabels.h"
#include "editor/framework/SoundPreview.h"
#include "editor/framework/TrackBarCtrl.h"
#include "foundation/CheckCtrl.h"
#include "foundation/CtrlGroup.h"
#include "foundation/DialogSeam.h"
#include "foundation/EditStrCtrl.h"
#include "model/VarName.h"

namespace {

using test::ControlsDialog;
using Strings = std::vector<std::string>;

// Runs bound controls inside a live modal dialog and compares the bound field, the control object
// and the real window. Each test fills descriptors, sets the dialog's hooks and calls DoModal. The
// attach hook runs during initialisation, before DataToCtrls shows the fields; the script runs
// later from a posted message, and the dialog then ends. CtrlsToData stores through the registered
// controls, so controls attached directly are read or stored one by one. Holders and fields are
// captured by reference and must outlive DoModal.
int CurSel(HWND dialog, int id) { return static_cast<int>(SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0)); }

TEST(BoundControls, CombosMapSelectionsToValues) {
  short field = 2;
  char byte = static_cast<char>(200);
  Strings labels = {"one", "two", "three"};
  const char* const table[] = {"zero", "one", ""};
  std::vector<cCtrlGroup<cComboCtrl<short>>> shorts(1);
  std::vector<cCtrlGroup<cComboCtrl<char>>> bytes(1);
  // The last argument is the value of item 0. With 1, a field of 2 selects item 1, and choosing
  // item 2 stores 3.
  shorts[0].m_Desc = InitComboDesc(IDC_CT_COMBO, &field, &labels, 1);
  bytes[0].m_Desc = InitComboDesc(IDC_CT_COMBO2, &byte, table, 0);
  ControlsDialog dialog;
  // Holders of different value types are different types, so each vector needs its own AttachCtrls
  // call.
  dialog.attach = [&](ControlsDialog& d) {
    AttachCtrls(&d, shorts);
    AttachCtrls(&d, bytes);
  };
  dialog.script = [&](ControlsDialog& d) {
    HWND h = d.m_hWnd;
    cComboCtrl<short>& combo = shorts[0].m_Ctrl;
    EXPECT_EQ(3, SendDlgItemMessageA(h, IDC_CT_COMBO, CB_GETCOUNT, 0, 0));
    EXPECT_EQ(1, CurSel(h, IDC_CT_COMBO)) << "value 2 is the second label";
    SendDlgItemMessageA(h, IDC_CT_COMBO, CB_SETCURSEL, 2, 0);
    d.CtrlsToData();
    EXPECT_EQ(3, field);
    SendDlgItemMessageA(h, IDC_CT_COMBO, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    combo.CtrlToData();
    EXPECT_EQ(3, field) << "nothing selected: the field keeps its value";
    // CB_GETCURSEL gives -1 here, and -1 + 1 = 0. That is below the first label's value of 1, so
    // CtrlToData has to test for a missing selection instead of storing this number.
    EXPECT_EQ(0, combo.GetSelData()) << "the selection reads as offset - 1";

    // Refills keep a value that still has a label, else select the first label.
    combo.SetSelData(3);
    labels = {"a", "b", "c", "d"};
    // The call refills the box and returns the number of labels. Value 3 still has a label, now
    // "c", so it stays selected.
    EXPECT_EQ(4, combo.SetLabelVector(&labels));
    EXPECT_EQ(3, combo.GetSelData());
    labels = {"a", "b"};
    // Relabel reads the vector set before, so changing labels alone does not touch the box. Two
    // labels cover the values 1 and 2; the selected 3 falls back to 1.
    combo.Relabel();
    EXPECT_EQ(1, combo.GetSelData()) << "3 has no label any more";
    SendDlgItemMessageA(h, IDC_CT_COMBO, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    // Adjust turns a missing selection into the first item.
    combo.Adjust();
    EXPECT_EQ(0, CurSel(h, IDC_CT_COMBO));

    // SetMin(5) on a field of 3.
    labels = {"a", "b", "c"};
    field = 3;
    // SetMin moves the whole value range: three labels now stand for 5 to 7, and the field of 3 is
    // raised to 5. It also refills the box, which held two items until now.
    combo.SetMin(5);
    EXPECT_EQ(5, field);
    EXPECT_EQ(5, combo.m_nOffset);
    EXPECT_EQ(3, SendDlgItemMessageA(h, IDC_CT_COMBO, CB_GETCOUNT, 0, 0));
    combo.DataToCtrl();
    EXPECT_EQ(0, CurSel(h, IDC_CT_COMBO)) << "5 is the first label";

    // A byte of 200 reads as -56: no label, no selection, and stored back as it was read.
    EXPECT_EQ(2, SendDlgItemMessageA(h, IDC_CT_COMBO2, CB_GETCOUNT, 0, 0)) << "up to the empty terminator";
    bytes[0].m_Ctrl.DataToCtrl();
    EXPECT_EQ(CB_ERR, CurSel(h, IDC_CT_COMBO2));
    // A value without a label must survive opening and storing the page, so the store may not
    // replace it with the first label's value.
    bytes[0].m_Ctrl.CtrlToData();
    EXPECT_EQ(static_cast<char>(200), byte);

    // Name labels of a palette-like vector: item 0 stands for entry 1.
    std::vector<cEdVarName> names(3);
    names[1].m_strName = "hp";
    names[2].m_strName = "mp";
    Strings nameLabels;
    shorts[0].m_Desc = InitComboDesc(IDC_CT_COMBO, &field, &nameLabels, 1);
    // The control has to be bound to the new label vector before FillNameCombo fills it.
    // Reattaching does this without a second entry in the dialog's list.
    ReattachCtrls(&d, shorts);
    field = 2;
    EXPECT_EQ(2, FillNameCombo(shorts, IDC_CT_COMBO, nameLabels, names));
    EXPECT_EQ((Strings{"001 hp", "002 mp"}), nameLabels);
    // Field 2 minus offset 1 selects item 1, "002 mp".
    combo.DataToCtrl();
    EXPECT_EQ(1, CurSel(h, IDC_CT_COMBO));
  };
  EXPECT_EQ(IDOK, dialog.DoModal(0));
}

TEST(BoundControls, CheckBoxStoresTheStateUnchanged) {
  // 2 is BST_INDETERMINATE, so a third state has to pass through the int field without being
  // reduced to 0 or 1.
  int state = 2;
  std::vector<cCtrlGroup<cCheckCtrl<int>>> checks(1);
  checks[0].m_Desc = InitCheckDesc(IDC_CT_CHECK, &state);
  ControlsDialog dialog;
  dialog.attach = [&](ControlsDialog& d) { AttachCtrls(&d, checks); };
  dialog.script = [&](ControlsDialog& d) {
    EXPECT_EQ(BST_INDETERMINATE, IsDlgButtonChecked(d.m_hWnd, IDC_CT_CHECK));
    // The field is changed behind the control's back, so the 2 found after the store can only have
    // come from the check box.
    state = 0;
    d.CtrlsToData();
    EXPECT_EQ(2, state);
    checks[0].m_Ctrl.SetCheck(1);
    EXPECT_EQ(1, checks[0].m_Ctrl.GetCheck());
    d.CtrlsToData();
    EXPECT_EQ(1, state);
  };
  dialog.DoModal(0);
}

TEST(BoundControls, TrackbarRangeAndDisplay) {
  int level = 50, plain = 7;
  std::vector<cCtrlGroup<cTrackBarCtrl>> bars(1);
  // The arguments after the field are minimum, maximum, page step, line step and the id of the
  // display edit.
  bars[0].m_Desc = InitTrackBarDesc(IDC_CT_TRACK, &level, 10, 300, 20, 5, IDC_CT_TRACK_EDIT);
  ControlsDialog dialog;
  dialog.attach = [&](ControlsDialog& d) { AttachCtrls(&d, bars); };
  dialog.script = [&](ControlsDialog& d) {
    HWND bar = GetDlgItem(d.m_hWnd, IDC_CT_TRACK);
    EXPECT_EQ(10, SendMessageA(bar, TBM_GETRANGEMIN, 0, 0));
    EXPECT_EQ(300, SendMessageA(bar, TBM_GETRANGEMAX, 0, 0));
    EXPECT_EQ(20, SendMessageA(bar, TBM_GETPAGESIZE, 0, 0));
    EXPECT_EQ(5, SendMessageA(bar, TBM_GETLINESIZE, 0, 0));
    EXPECT_EQ(50, SendMessageA(bar, TBM_GETPOS, 0, 0));
    EXPECT_EQ("50", d.ItemText(IDC_CT_TRACK_EDIT));

    // Moving the bar shows the position; the field follows only when the dialog stores.
    SendMessageA(bar, TBM_SETPOS, TRUE, 120);
    // TBM_SETPOS does not notify the parent, so the test sends the WM_HSCROLL that a drag would
    // cause; the display is updated from that message.
    SendMessageA(d.m_hWnd, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 120), reinterpret_cast<LPARAM>(bar));
    EXPECT_EQ("120", d.ItemText(IDC_CT_TRACK_EDIT));
    EXPECT_EQ(50, level);
    d.CtrlsToData();
    EXPECT_EQ(120, level);

    // The display edit shows values only.
    SetDlgItemTextA(d.m_hWnd, IDC_CT_TRACK_EDIT, "77");
    // The store reads the bar's position, still 120, and ignores the 77 in the edit.
    d.CtrlsToData();
    EXPECT_EQ(120, level);

    // Enabling and disabling acts on the bar and its display together.
    bars[0].m_Ctrl.Enable(0);
    EXPECT_FALSE(IsWindowEnabled(bar));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d.m_hWnd, IDC_CT_TRACK_EDIT)));
    bars[0].m_Ctrl.Enable(1);

    // Without a display edit it still moves and stores.
    bars[0].m_Desc = InitTrackBarDesc(IDC_CT_TRACK, &plain, 0, 10, 2, 1, 0);
    ReattachCtrls(&d, bars);
    EXPECT_EQ(7, SendMessageA(bar, TBM_GETPOS, 0, 0));
    SendMessageA(bar, TBM_SETPOS, TRUE, 9);
    SendMessageA(d.m_hWnd, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 9), reinterpret_cast<LPARAM>(bar));
    EXPECT_EQ(7, plain);
    d.CtrlsToData();
    EXPECT_EQ(9, plain);
  };
  dialog.DoModal(0);
}

// The trackbar's display follows every scroll the trackbar itself makes (keys here).
TEST(BoundControls, TrackbarAndDisplayAgreeAfterOpeningAndEveryScroll) {
  int level = 37;
  std::vector<cCtrlGroup<cTrackBarCtrl>> bars(1);
  bars[0].m_Desc = InitTrackBarDesc(IDC_CT_TRACK, &level, 0, 255, 16, 1, IDC_CT_TRACK_EDIT);
  ControlsDialog dialog;
  dialog.attach = [&](ControlsDialog& d) { AttachCtrls(&d, bars); };
  dialog.script = [&](ControlsDialog& d) {
    HWND bar = GetDlgItem(d.m_hWnd, IDC_CT_TRACK);
    // Checks that bar and display agree, and returns the position so that the caller can check the
    // number too.
    const auto agree = [&](const char* after) {
      const int pos = static_cast<int>(SendMessageA(bar, TBM_GETPOS, 0, 0));
      EXPECT_EQ(std::to_string(pos), d.ItemText(IDC_CT_TRACK_EDIT)) << after;
      return pos;
    };
    EXPECT_EQ(37, agree("opening"));
    // Each row starts from the position the row before left: 37 + 1 = 38, 38 + 16 = 54, the end at
    // 255, 255 - 16 = 239, the start at 0. The last key would go below the minimum and stays at 0.
    const struct {
      WPARAM key;
      int pos;
    } keys[] = {{VK_RIGHT, 38}, {VK_NEXT, 54}, {VK_END, 255}, {VK_PRIOR, 239}, {VK_HOME, 0}, {VK_LEFT, 0}};
    for (const auto& k : keys) {
      // The bar handles the key itself and sends WM_HSCROLL to the dialog, so this takes the same
      // path as real input.
      SendMessageA(bar, WM_KEYDOWN, k.key, 0);
      SendMessageA(bar, WM_KEYUP, k.key, 0);
      d.Pump();
      EXPECT_EQ(k.pos, agree("a key")) << k.key;
    }
    // SetPos has to update the display itself, because setting the position from code sends no
    // scroll message.
    bars[0].m_Ctrl.SetPos(99);
    EXPECT_EQ(99, agree("SetPos"));
    EXPECT_EQ(37, level) << "the field follows only when the dialog stores";
  };
  dialog.DoModal(0);
}

// The byte and real edits attach without the number style and the up-down's own text, and give
// the up-down their range in 32 bits.
TEST(BoundControls, ByteAndRealEditsAttachWithTheirRangeInThirtyTwoBits) {
  char byte = -3;
  double real = 12.5;
  unsigned char ubyte = 200;
  // The edit's window keeps a pointer to its control, so the controls made in the script are held
  // here until the dialog is gone.
  std::vector<std::unique_ptr<cControl>> keep;
  ControlsDialog dialog;
  dialog.script = [&](ControlsDialog& d) {
    HWND spin = GetDlgItem(d.m_hWnd, IDC_CT_SPIN);
    const auto range = [&] {
      int low = 0, high = 0;
      // The older UDM_GETRANGE carries only 16 bits for each limit, too few for the ranges below.
      SendMessageA(spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
      return std::vector<int>{low, high};
    };
    auto byteEdit = std::make_unique<cEditValCtrl<char>>();
    byteEdit->Attach(&d, InitEditValDesc(IDC_CT_VALUE, &byte, -5, 15, IDC_CT_SPIN, 1));
    // ES_NUMBER would refuse the minus sign and the decimal point.
    EXPECT_EQ(0, GetWindowLongA(byteEdit->m_hWnd, GWL_STYLE) & ES_NUMBER);
    // With UDS_SETBUDDYINT the up-down would write its own integer position into the edit, over
    // the text the control formats.
    EXPECT_EQ(0, GetWindowLongA(spin, GWL_STYLE) & UDS_SETBUDDYINT);
    EXPECT_EQ((std::vector<int>{-5, 15}), range()) << "sign-extended";
    EXPECT_EQ("-3", d.ItemText(IDC_CT_VALUE));
    EXPECT_EQ(1, byteEdit->m_Spin.m_bNegative);
    EXPECT_EQ(byteEdit->m_hWnd, byteEdit->m_Spin.m_hBuddy);
    EXPECT_EQ(&byte, byteEdit->m_Spin.m_lpData);
    EXPECT_EQ(0, byteEdit->m_nValueType);
    EXPECT_EQ(0, byteEdit->m_bFloat);

    auto realEdit = std::make_unique<cEditValCtrl<double>>();
    // The second control takes over the same two windows. Its limits lose their fractions towards
    // zero: -2.7 becomes -2 and 640.9 becomes 640.
    realEdit->Attach(&d, InitEditValDesc(IDC_CT_VALUE, &real, -2.7, 640.9, IDC_CT_SPIN, 0.05));
    EXPECT_EQ((std::vector<int>{-2, 640}), range()) << "the integer parts";
    // With two decimals, 12.5 is shown padded.
    EXPECT_EQ("12.50", d.ItemText(IDC_CT_VALUE));
    EXPECT_EQ(7, realEdit->m_nValueType);
    EXPECT_EQ(1, realEdit->m_bFloat);
    EXPECT_EQ(2, realEdit->m_nDecimals);
    EXPECT_EQ(1, realEdit->m_Spin.m_bNegative) << "the minimum is below 0";
    // 3e10 does not fit in an int, so the up-down gets INT_MAX, 2147483647.
    realEdit->SetRange(0.0, 3e10);
    EXPECT_EQ((std::vector<int>{0, INT_MAX}), range()) << "held at the 32-bit limit";

    // The decimal point reaches the real edit only.
    SetDlgItemTextA(d.m_hWnd, IDC_CT_VALUE, "");
    // WM_CHAR passes through the edit's typing filter, while text set with SetDlgItemTextA does
    // not.
    SendMessageA(realEdit->m_hWnd, WM_CHAR, '.', 1);
    EXPECT_EQ(".", d.ItemText(IDC_CT_VALUE));
    // Attaching again gives the window back to the byte edit, this time with spin id 0 for no
    // up-down. Its filter drops the point and lets the 7 through.
    byteEdit->Attach(&d, InitEditValDesc(IDC_CT_VALUE, &byte, -5, 15, 0, 1));
    SetDlgItemTextA(d.m_hWnd, IDC_CT_VALUE, "");
    SendMessageA(byteEdit->m_hWnd, WM_CHAR, '.', 1);
    SendMessageA(byteEdit->m_hWnd, WM_CHAR, '7', 1);
    EXPECT_EQ("7", d.ItemText(IDC_CT_VALUE));
    // Moving the pointer changes only its owner; the control keeps the address that its window
    // holds.
    keep.push_back(std::move(byteEdit));
    keep.push_back(std::move(realEdit));

    // The unsigned byte: the same edit with its own limits.
    auto unsignedEdit = std::make_unique<cEditValCtrl<unsigned char>>();
    unsignedEdit->Attach(&d, InitEditValDesc(IDC_CT_VALUE, &ubyte, 0, 255, IDC_CT_SPIN, 5));
    EXPECT_EQ((std::vector<int>{0, 255}), range());
    EXPECT_EQ("200", d.ItemText(IDC_CT_VALUE));
    EXPECT_EQ(0, unsignedEdit->m_Spin.m_bNegative);
    SetDlgItemTextA(d.m_hWnd, IDC_CT_VALUE, "300");
    EXPECT_EQ(255, unsignedEdit->ReadValue()) << "the type's limit";
    SetDlgItemTextA(d.m_hWnd, IDC_CT_VALUE, "-4");
    EXPECT_EQ(0, unsignedEdit->ReadValue());
    keep.push_back(std::move(unsignedEdit));
  };
  dialog.DoModal(0);
}

// Five byte edits attached, then the vector grows to six: every holder still edits its own
// field through its own window, and the edits' typing filter still finds its control.
TEST(BoundControls, AGrowingVectorOfByteEditsKeepsEveryBinding) {
  char fields[6] = {1, 2, 3, 4, 5, 6};
  std::vector<cCtrlGroup<cEditValCtrl<char>>> edits(5);
  // With no spare capacity the push_back below has to move the holders. shrink_to_fit is only a
  // request, so the script checks that the move happened.
  edits.shrink_to_fit();
  for (int i = 0; i < 5; ++i)
    edits[static_cast<size_t>(i)].m_Desc = InitEditValDesc(IDC_CT_BYTE + i, &fields[i], 0, 100, 0, 1);
  ControlsDialog dialog;
  dialog.attach = [&](ControlsDialog& d) { AttachCtrls(&d, edits); };
  dialog.script = [&](ControlsDialog& d) {
    const auto* before = edits.data();
    d.ClearCtrls();  // the dialog's list would point into the old storage
    cCtrlGroup<cEditValCtrl<char>> sixth;
    sixth.m_Desc = InitEditValDesc(IDC_CT_BYTE + 5, &fields[5], 0, 100, 0, 1);
    // The holder is attached only after this copy: the element in the vector has the address that
    // stays, the local one does not.
    edits.push_back(sixth);
    ASSERT_NE(before, edits.data()) << "the vector moved its holders";
    // Binds the sixth edit without registering it, so the dialog's list stays empty.
    ReattachListCtrl(&d, edits[5]);

    for (int i = 0; i < 6; ++i) {
      cEditValCtrl<char>& edit = edits[static_cast<size_t>(i)].m_Ctrl;
      HWND h = GetDlgItem(d.m_hWnd, IDC_CT_BYTE + i);
      EXPECT_EQ(h, edit.m_hWnd) << i;
      EXPECT_EQ(IDC_CT_BYTE + i, edits[static_cast<size_t>(i)].m_Desc.id);
      EXPECT_EQ(&edit, GetPropA(h, kEditValProperty)) << "the window names the copy, " << i;
      EXPECT_EQ(std::to_string(i + 1), d.ItemText(IDC_CT_BYTE + i));
      SetWindowTextA(h, "");
      // The point is refused, so the edit with index 3 receives ".43" and shows "43".
      for (char c : std::string(".4") + static_cast<char>('0' + i)) SendMessageA(h, WM_CHAR, c, 1);
      EXPECT_EQ("4" + std::to_string(i), d.ItemText(IDC_CT_BYTE + i)) << "filtered by the copy's procedure";
    }
    // With the dialog's list cleared, CtrlsToData would store nothing, so each control is told to
    // store on its own.
    for (auto& holder : edits) holder.m_Ctrl.CtrlToData();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(40 + i, fields[i]) << i;
  };
  dialog.DoModal(0);
}

// Gives the child's rectangle relative to the dialog's window corner, so results taken before and
// after the dialog moves can be compared.
RECT WindowRectIn(HWND child, HWND dialog) {
  RECT r, d;
  GetWindowRect(child, &r);
  GetWindowRect(dialog, &d);
  OffsetRect(&r, -d.left, -d.top);
  return r;
}

TEST(BoundControls, PicturesResizeInPlaceWithA32BitTopDownBitmap) {
  std::vector<cCtrlGroup<cPictureCtrl>> pictures(2);
  pictures[0].m_Desc = InitPictureDesc(IDC_CT_PICTURE, 64, 48);
  // A single 0 is enough: the width is 0 and the height 20, yet the control is expected to keep
  // both of its sizes.
  pictures[1].m_Desc = InitPictureDesc(IDC_CT_PICTURE2, 0, 20);
  RECT before0 = {}, before1 = {};
  ControlsDialog dialog;
  dialog.attach = [&](ControlsDialog& d) {
    // Measured before AttachCtrls, which resizes the picture windows.
    before0 = WindowRectIn(GetDlgItem(d.m_hWnd, IDC_CT_PICTURE), d.m_hWnd);
    before1 = WindowRectIn(GetDlgItem(d.m_hWnd, IDC_CT_PICTURE2), d.m_hWnd);
    AttachCtrls(&d, pictures);
  };
  dialog.script = [&](ControlsDialog& d) {
    const RECT after0 = WindowRectIn(GetDlgItem(d.m_hWnd, IDC_CT_PICTURE), d.m_hWnd);
    EXPECT_EQ(before0.left, after0.left) << "the corner stays";
    EXPECT_EQ(before0.top, after0.top);
    EXPECT_EQ(64, after0.right - after0.left);
    EXPECT_EQ(48, after0.bottom - after0.top);
    const cDibBitmap& bitmap = pictures[0].m_Ctrl.m_Bitmap;
    ASSERT_NE(nullptr, bitmap.m_hDC);
    EXPECT_EQ(64, bitmap.m_nWidth);
    EXPECT_EQ(48, bitmap.m_nHeight);
    EXPECT_EQ(32, bitmap.m_Bitmap.bmBitsPixel);
    auto* pixels = static_cast<uint32_t*>(bitmap.m_lpBits);
    // The top byte of a 32-bit pixel carries no colour, so it is masked out.
    EXPECT_EQ(0xFFFFFFu, pixels[0] & 0xFFFFFFu) << "starts white";
    // Pixels in memory hold red in the third byte, 0xFF0000, whereas the COLORREF that GetPixel
    // returns holds it in the lowest.
    pixels[0] = 0xFF0000u;  // red, in the first row of memory
    // GDI may batch its calls, so it is flushed where direct access to the bits meets GDI drawing
    // or reading.
    GdiFlush();
    EXPECT_EQ(RGB(255, 0, 0), GetPixel(bitmap.m_hDC, 0, 0)) << "top-down: the first row is the top";
    EXPECT_NE(nullptr, pictures[0].m_Ctrl.m_hWindowDC);
    pictures[0].m_Ctrl.Present();

    // A size of 0 keeps the control's size; the bitmap takes its client size.
    const RECT after1 = WindowRectIn(GetDlgItem(d.m_hWnd, IDC_CT_PICTURE2), d.m_hWnd);
    EXPECT_EQ(before1.right - before1.left, after1.right - after1.left);
    EXPECT_EQ(before1.bottom - before1.top, after1.bottom - after1.top);
    RECT client;
    // A client rectangle starts at 0, 0, so right and bottom are its width and height.
    GetClientRect(GetDlgItem(d.m_hWnd, IDC_CT_PICTURE2), &client);
    EXPECT_EQ(client.right, pictures[1].m_Ctrl.m_Bitmap.m_nWidth);
    EXPECT_EQ(client.bottom, pictures[1].m_Ctrl.m_Bitmap.m_nHeight);

    // Shown and hidden by id; the point test includes the edges.
    ShowCtrl(pictures, IDC_CT_PICTURE2, 0);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(d.m_hWnd, IDC_CT_PICTURE2)));
    ShowCtrl(pictures, IDC_CT_PICTURE2, 1);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(d.m_hWnd, IDC_CT_PICTURE2)));
    RECT screen;
    GetWindowRect(pictures[0].m_Ctrl.m_hWnd, &screen);
    // The right and bottom of a window rectangle lie just outside the window, and PtInRect would
    // refuse this corner. ContainsPoint accepts it and refuses only the point one pixel further.
    const POINT corner = {screen.right, screen.bottom}, outside = {screen.right + 1, screen.top};
    EXPECT_EQ(1, pictures[0].m_Ctrl.ContainsPoint(&corner));
    EXPECT_EQ(0, pictures[0].m_Ctrl.ContainsPoint(&outside));
  };
  dialog.DoModal(0);
}

TEST(BoundControls, TextEditReadsAndShowsWithoutTouchingTheField) {
  std::string name = "abc";
  std::vector<cCtrlGroup<cEditStrCtrl>> texts(1);
  texts[0].m_Desc = InitEditStrDesc(IDC_CT_TEXT, &name, 5, 0);
  ControlsDialog dialog;
  dialog.attach = [&](ControlsDialog& d) { AttachCtrls(&d, texts); };
  dialog.script = [&](ControlsDialog& d) {
    cEditStrCtrl& edit = texts[0].m_Ctrl;
    EXPECT_EQ("abc", d.ItemText(IDC_CT_TEXT));
    edit.SetText("xyz");
    EXPECT_EQ("xyz", d.ItemText(IDC_CT_TEXT));
    EXPECT_EQ("abc", name) << "the field follows at the next store";
    std::string read;
    // Setting text from code is not held to an edit's typing limit, so all seven characters can
    // arrive; the cut to five happens when the text is read.
    SetDlgItemTextA(d.m_hWnd, IDC_CT_TEXT, "1234567");
    edit.ReadText(read);
    EXPECT_EQ("12345", read) << "read limit: the maximum length, and the terminator";
    d.CtrlsToData();
    EXPECT_EQ("12345", name);
  };
  dialog.DoModal(0);
}

TEST(BoundControls, PlayComboSoundOnAnEmptyFileNameShowsItsBox) {
  SetRecordVersion(kRecordVersion, 0);
  // Entry 1 has a name but no file and entry 2 has a file of a type that is not previewed, so both
  // fail, each in its own way.
  g_Database.m_vSound.assign(3, cEdSound());
  g_Database.m_vSound[1].m_strName = "empty";
  g_Database.m_vSound[2].m_strName = "ogg";
  g_Database.m_vSound[2].m_strFile = "sound.ogg";
  MciInit(g_SoundPreview);
  Strings labels;
  MakeDbLabels(labels, g_Database, DbLabels::kSoundOrNone);
  int chosen = 1;
  std::vector<cCtrlGroup<cComboCtrl<int>>> combos(1);
  // With an offset of 0 the combo's value is the sound's index, and item 0 stands for no sound.
  combos[0].m_Desc = InitComboDesc(IDC_CT_COMBO, &chosen, &labels, 0);
  ControlsDialog dialog;
  dialog.attach = [&](ControlsDialog& d) { AttachCtrls(&d, combos); };
  dialog.script = [&](ControlsDialog& d) {
    EXPECT_EQ("01 empty", labels[1]);
    // It has to exist before the first sound is tried: an unanswered message box would hold up the
    // script. Its count runs on through the whole script.
    cScopedBoxAnswerer boxes;
    EXPECT_EQ(0, PlayComboSound(d.m_hWnd, combos, IDC_CT_COMBO));
    EXPECT_EQ(1, boxes.Count());
    EXPECT_EQ("読み込み失敗！", boxes.LastText());
    EXPECT_EQ("エラー", boxes.LastCaption());

    combos[0].m_Ctrl.SetSelData(2);
    EXPECT_EQ(0, PlayComboSound(d.m_hWnd, combos, IDC_CT_COMBO)) << "an .ogg file is no preview";
    EXPECT_EQ(2, boxes.Count());

    combos[0].m_Ctrl.SetSelData(0);
    EXPECT_EQ(0, PlayComboSound(d.m_hWnd, combos, IDC_CT_COMBO)) << "entry 0: no sound, no box";
    EXPECT_EQ(2, boxes.Count());

    // While the preview set is disabled every sound "plays".
    combos[0].m_Ctrl.SetSelData(1);
    // This comes last because afterwards even entry 1, which failed above, returns 1 without a
    // box.
    MciUnInit(g_SoundPreview);
    EXPECT_EQ(1, PlayComboSound(d.m_hWnd, combos, IDC_CT_COMBO));
    EXPECT_EQ(2, boxes.Count());
  };
  dialog.DoModal(0);
  // The database is global, so the sounds are removed before other tests run.
  g_Database.m_vSound.clear();
}

TEST(BoundControls, ValueReadingHoldsTheTypeLimits) {
  int wide = 0;
  short narrow = 0;
  // Declared before the dialog and so destroyed after it; the controls outlive the window they are
  // attached to.
  cEditValCtrl<int> wideEdit;
  cEditValCtrl<short> narrowEdit;
  ControlsDialog dialog;
  dialog.script = [&](ControlsDialog& d) {
    // Not registered: the text stays as set and is only read.
    wideEdit.Attach(&d, InitEditValDesc(IDC_CT_VALUE, &wide, -10, 10, 0, 1));
    EXPECT_EQ(0, GetWindowLongA(wideEdit.m_hWnd, GWL_STYLE) & ES_NUMBER) << "minus and point can be typed";
    SetDlgItemTextA(d.m_hWnd, IDC_CT_VALUE, "4294967297");
    // 4294967297 is 2^32 + 1. ReadTyped applies only the limits of the type; the range of the
    // descriptor comes in when the value is stored, which turns INT_MAX into 10.
    EXPECT_EQ(INT_MAX, wideEdit.ReadTyped()) << "saturates (a wrap would give 1)";
    wideEdit.CtrlToData();
    EXPECT_EQ(10, wide) << "what the field takes is within the page's range";
    SetDlgItemTextA(d.m_hWnd, IDC_CT_VALUE, "-0");
    EXPECT_EQ(0, wideEdit.ReadValue());
    // The text is kept as typed although it reads as 0, so the sign is not lost.
    EXPECT_EQ("-0", wideEdit.m_strKept);
    SetDlgItemTextA(d.m_hWnd, IDC_CT_VALUE, "");
    EXPECT_EQ(0, wideEdit.ReadValue());
    // Empty text reads as 0, which lies within -10 to 10; the flag tells it apart from a typed 0.
    EXPECT_EQ(1, wideEdit.m_bEmpty);

    narrowEdit.Attach(&d, InitEditValDesc(IDC_CT_VALUE, &narrow, 5, 100, 0, 1));
    SetDlgItemTextA(d.m_hWnd, IDC_CT_VALUE, "-40000");
    // The limits apply in two steps: -40000 is first held at the short's -32768, and ReadValue
    // then raises that to the minimum of 5.
    EXPECT_EQ(-32768, narrowEdit.ReadTyped());
    EXPECT_EQ(5, narrowEdit.ReadValue());
    SetDlgItemTextA(d.m_hWnd, IDC_CT_VALUE, "x");
    // 0 is not allowed in the range 5 to 100, so unusable text gives 5 and still sets the empty
    // flag.
    EXPECT_EQ(5, narrowEdit.ReadValue()) << "no usable characters: the minimum above 0";
    EXPECT_EQ(1, narrowEdit.m_bEmpty);
  };
  dialog.DoModal(0);
}

}  // namespace
