/*
 * Runs the bitmap conversion tool as a modal dialog whose controls are bound straight to
 * g_EditConfig. The constructor ties each control to its field, OnInitDialog attaches and fills
 * them, and from then on OnCommand writes a change back, saves the configuration and refreshes
 * which controls are enabled. Files reach m_vPaths through the list control, from the file dialog
 * or a drop, and ConvertAll hands them one by one to ConvertBitmapPalette, which reads its rules
 * from the same configuration. The window procedure finds the dialog through
 * g_pBitmapConvertDialog, so one instance at a time is served.
 */
#include "editor/app/BitmapConvertDialog.h"

#include <new>
#include <string>

#include "editor/app/BitmapConvert.h"
#include "editor/framework/FolderFiles.h"
#include "editor/framework/SafeDelete.h"
#include "editor/framework/UserFeedback.h"
#include "editor/model/EditConfig.h"
#include "foundation/FileDialogs.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Paths.h"
#include "foundation/ReportLog.h"
#include "foundation/Text.h"
#include "resources/BitmapConvertIds.h"

cBitmapConvertDialog* g_pBitmapConvertDialog = nullptr;

namespace {
// Holds the names of a large multiple selection, far more than one MAX_PATH name.
constexpr int kNameBuffer = 260000;
constexpr int kFolderBytes = 260;
}  // namespace

cBitmapConvertDialog::cBitmapConvertDialog(WORD templateId, cWindow* parent, int modeless, cModelessManager* manager)
    : cDialog(templateId, parent, modeless, manager) {
  // Set before the window exists, because StaticProc gets no object pointer and answers FALSE
  // while this is null.
  g_pBitmapConvertDialog = this;
  m_lpStaticProc = reinterpret_cast<WNDPROC>(&cBitmapConvertDialog::StaticProc);
  SetLayout(0, 0, 0, 0, 4096, 4096, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, kNoStatusBar, 0, 0);
  cEditConfig& config = g_EditConfig;
  m_Files.m_Desc = InitFileListDesc(&m_vPaths);
  m_UseTransparent.m_Desc = InitCheckDesc<int32_t>(IDC_BC_USE_TRANSPARENT, &config.m_bConvUseTransparent);
  m_ReplaceLine.m_Desc = InitCheckDesc<int32_t>(IDC_BC_REPLACE_LINE, &config.m_bConvReplaceLine);
  m_ToInput.m_Desc = InitCheckDesc<int32_t>(IDC_BC_TO_INPUT, &config.m_bConvOutputToInput);
  // The three colour numbers are limited to 0 to 255, the indices of a 256-entry palette.
  m_Transparent.m_Desc =
      InitEditValDesc<int32_t>(IDC_BC_TRANSPARENT, &config.m_nConvTransparentIndex, 0, 255, IDC_BC_TRANSPARENT_SPIN, 1);
  m_LineIn.m_Desc = InitEditValDesc<int32_t>(IDC_BC_LINE_IN, &config.m_nConvLineIn, 0, 255, IDC_BC_LINE_IN_SPIN, 1);
  m_LineOut.m_Desc = InitEditValDesc<int32_t>(IDC_BC_LINE_OUT, &config.m_nConvLineOut, 0, 255, IDC_BC_LINE_OUT_SPIN, 1);
  m_Folder.m_Desc = InitEditStrDesc(IDC_BC_FOLDER, &config.m_strConvOutputFolder, kFolderBytes - 1, 0);
}

cBitmapConvertDialog::~cBitmapConvertDialog() {
  // Cleared only when it still points here, so destroying an older dialog would not cut off a
  // newer one.
  if (g_pBitmapConvertDialog == this) g_pBitmapConvertDialog = nullptr;
}

INT_PTR CALLBACK cBitmapConvertDialog::StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!g_pBitmapConvertDialog) return FALSE;
  return g_pBitmapConvertDialog->OnMessage(hWnd, message, wParam, lParam);
}

void cBitmapConvertDialog::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cDialog::OnInitDialog(wParam, lParam);
  AttachListCtrl(this, m_Files);
  AttachListCtrl(this, m_Transparent);
  AttachListCtrl(this, m_LineIn);
  AttachListCtrl(this, m_LineOut);
  AttachListCtrl(this, m_Folder);
  AttachListCtrl(this, m_UseTransparent);
  AttachListCtrl(this, m_ReplaceLine);
  AttachListCtrl(this, m_ToInput);
  for (cControl* control : m_CtrlList)
    if (control != &m_Files.m_Ctrl) control->DataToCtrl();
  // Drops are accepted by the list's own window rather than by the whole dialog.
  if (HWND list = GetDlgItem(m_hWnd, kFileListId)) DragAcceptFiles(list, TRUE);
  UpdateEnables();
  // Set last: filling the controls above can send change notifications, and OnCommand ignores them
  // until this is on, so half-filled controls are not read back into the configuration.
  m_bInitialised = 1;
}

void cBitmapConvertDialog::UpdateEnables() {
  // Reads the check boxes themselves, not the configuration, so OnInitDialog must have filled them
  // first. A check without a window counts as off.
  const int transparent = m_UseTransparent.m_Ctrl.m_hWnd && IsDlgButtonChecked(m_hWnd, IDC_BC_USE_TRANSPARENT);
  const int line = m_ReplaceLine.m_Ctrl.m_hWnd && IsDlgButtonChecked(m_hWnd, IDC_BC_REPLACE_LINE);
  const int toInput = m_ToInput.m_Ctrl.m_hWnd && IsDlgButtonChecked(m_hWnd, IDC_BC_TO_INPUT);
  m_Transparent.m_Ctrl.Enable(transparent);
  m_LineIn.m_Ctrl.Enable(line);
  m_LineOut.m_Ctrl.Enable(line);
  m_Folder.m_Ctrl.Enable(!toInput);
}

void cBitmapConvertDialog::AddChosenFiles() {
  // On the heap, since 260000 bytes are a lot for the stack.
  std::vector<char> name(kNameBuffer, '\0');
  std::vector<std::string> chosen;
  if (!OpenFileDialog(m_hWnd, name.data(), kNameBuffer, "bmp\\", "bmpの選択", "BitmapFile ( *.bmp )\0*.bmp\0\0", "bmp", 1,
                      &chosen))
    return;
  // Relative where possible, else as chosen.
  for (std::string& path : chosen) MakeRelativePathStr(path);
  m_Files.m_Ctrl.AddEntries(chosen, 1);
}

void cBitmapConvertDialog::OnDrop(HDROP drop) {
  // The index 0xFFFFFFFF asks for the number of dropped items instead of a name.
  const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    char path[MAX_PATH] = "";
    if (DragQueryFileA(drop, i, path, sizeof path) == 0) continue;
    // Unlike AddChosenFiles, which keeps such a path as chosen, a drop skips an item that cannot
    // be made relative. The failing cases use continue, so DragFinish below still frees the drop
    // handle.
    if (!MakeRelativePath(path)) continue;
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      std::vector<std::string> files;
      if (ListFiles(files, path, "bmp")) m_Files.m_Ctrl.AddEntries(files, 1);
    } else if (IsExtension(path, "bmp")) {
      m_Files.m_Ctrl.AddEntry(path, 1);
    }
  }
  DragFinish(drop);
}

void cBitmapConvertDialog::BrowseOutputFolder() {
  char folder[MAX_PATH] = "";
  if (!BrowseFolder(m_hWnd, folder, "bmp\\convert\\", "出力先のパス指定")) return;
  if (!MakeRelativePath(folder)) return;
  // SetText changes just the control; CtrlToData must follow to carry the folder into g_EditConfig
  // before it is saved.
  m_Folder.m_Ctrl.SetText(folder);
  m_Folder.m_Ctrl.CtrlToData();
  SaveEditConfig();
}

void cBitmapConvertDialog::ConvertAll() {
  // A message box runs its own message loop, so a second convert command can arrive during a run;
  // it ends here. Every path past this point must clear m_bBusy, or the button would stay dead.
  if (m_bBusy) return;
  m_bBusy = 1;
  if (m_vPaths.empty()) {
    m_bBusy = 0;
    return;
  }
  // The list as it stands now: boxes of failing files may let commands in meanwhile.
  const std::vector<std::string> inputs = m_vPaths;
  const cEditConfig& config = g_EditConfig;
  // The output folder is made when it is not there yet (the default one is not part of a project).
  if (!config.m_bConvOutputToInput && !config.m_strConvOutputFolder.empty())
    CreateDirectoryA(config.m_strConvOutputFolder.c_str(), nullptr);
  SetWaitCursor();
  int converted = 0, failed = 0;
  for (const std::string& input : inputs) {
    // When the output goes to the input, this is the input path itself and the file is
    // overwritten.
    const std::string output = ConvertOutputPath(input, config.m_strConvOutputFolder, config.m_bConvOutputToInput);
    if (ConvertBitmapPalette(output.c_str(), input.c_str())) {
      ++converted;
    } else {
      ++failed;
      ReportLog("Bitmap conversion: %s was not converted to %s", input.c_str(), output.c_str());
    }
  }
  // Restored before the end box, so the user does not meet it with the wait cursor.
  SetArrowCursor();
  // The end box says "変換完了！" only when every file was converted; otherwise how many were
  // and how many were not (each failure has had its own box).
  if (failed == 0) {
    MesBoxOwner(m_hWnd, "変換完了！", "変換完了", MB_OK);
  } else {
    ReportLog("Bitmap conversion: %d converted, %d failed", converted, failed);
    std::string text;
    FormatString(text, "%d 個のファイルを変換しました。\n%d 個のファイルは変換できませんでした。", converted, failed);
    MesBoxOwner(m_hWnd, text.c_str(), "変換結果", MB_OK | MB_ICONWARNING);
  }
  m_bBusy = 0;
}

void cBitmapConvertDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  cDialog::OnCommand(wParam, lParam);
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  // Escape closes the tool as its close box does (the settings are kept at every change).
  if (id == IDCANCEL && code == BN_CLICKED && !m_bBusy) {
    End(0);
    return;
  }
  if (code == BN_CLICKED) {
    switch (id) {
      case IDC_BC_ADD:
        AddChosenFiles();
        break;
      case IDC_BC_CLEAR:
        m_Files.m_Ctrl.ClearAll();
        break;
      case IDC_BC_BROWSE:
        BrowseOutputFolder();
        break;
      case IDC_BC_CONVERT:
        ConvertAll();
        break;
      default:
        break;
    }
  }
  if (id == kFileListId && code == LBN_SELCHANGE) m_Files.m_Ctrl.ReadSelection();
  // The file list is left out because its paths are not a setting. UpdateEnables comes after the
  // save, so a check just switched enables or disables its fields at once.
  if (m_bInitialised && IsCtrlChange(wParam) && id != kFileListId) {
    // The settings are stored at every change and survive in the configuration file.
    for (cControl* control : m_CtrlList)
      if (control != &m_Files.m_Ctrl) control->CtrlToData();
    SaveEditConfig();
    UpdateEnables();
  }
  m_Files.m_Ctrl.Redraw();
}

LRESULT cBitmapConvertDialog::OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The base handling runs first for every message; the cases below then choose the answer.
  const LRESULT result = WndProc(hWnd, message, wParam, lParam);
  switch (message) {
    case WM_INITDIALOG:
      // TRUE lets Windows give the focus to the first control.
      return TRUE;
    case WM_CLOSE:
      End(0);
      return TRUE;
    case WM_DROPFILES:
      OnDrop(reinterpret_cast<HDROP>(wParam));
      m_Files.m_Ctrl.Redraw();
      return TRUE;
    default:
      return result;
  }
}

int RunBitmapConvertDialog(cWindow* parent, cModelessManager* manager) {
  // The nothrow form gives null instead of throwing, so running out of memory is reported below.
  cBitmapConvertDialog* dialog = new (std::nothrow) cBitmapConvertDialog(IDD_BITMAP_CONVERT, parent, 0, manager);
  if (!dialog) {
    OutOfMemoryClose();
    return 0;
  }
  // Returns after the dialog has ended, so the object can be deleted right after it.
  const int result = dialog->DoModal(kModalDisableOthers);
  SafeDelete(dialog);
  return result;
}
