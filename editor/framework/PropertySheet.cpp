#include "editor/framework/PropertySheet.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "foundation/MessageBoxes.h"
#include "foundation/Window.h"

namespace {
// Offsets of the style words in the two template forms. The extended form starts with its
// version word 1 and the signature 0xFFFF, then the help id, the extended style, the style.
constexpr size_t kPlainStyle = 0;
constexpr size_t kPlainExStyle = 4;
constexpr size_t kExtendedSignature = 2;
constexpr size_t kExtendedExStyle = 8;
constexpr size_t kExtendedStyle = 12;
// The dialog-item id of a sheet's Apply button.
constexpr int kApplyButtonId = 0x3021;

void ClearBits(unsigned char* at, DWORD bits) {
  DWORD value;
  std::memcpy(&value, at, sizeof value);
  value &= ~bits;
  std::memcpy(at, &value, sizeof value);
}
}  // namespace

void RemoveContextHelp(void* dialogTemplate) {
  if (!dialogTemplate) return;
  auto* bytes = static_cast<unsigned char*>(dialogTemplate);
  WORD signature;
  std::memcpy(&signature, bytes + kExtendedSignature, sizeof signature);
  const bool extended = signature == 0xFFFF;
  // The button comes from the extended style bit, or from the style bit that asks for it.
  ClearBits(bytes + (extended ? kExtendedExStyle : kPlainExStyle), WS_EX_CONTEXTHELP);
  ClearBits(bytes + (extended ? kExtendedStyle : kPlainStyle), DS_CONTEXTHELP);
}

int CALLBACK PropSheetCallback(HWND, UINT message, LPARAM lParam) {
  if (message == PSCB_PRECREATE) RemoveContextHelp(reinterpret_cast<void*>(lParam));
  return 0;
}

cPropertySheet::cPropertySheet(int modeless, cWindow* parent, cModelessManager* manager)
    : m_bModeless(modeless), m_hParent(parent ? parent->m_hWnd : nullptr), m_lpParent(parent), m_lpManager(manager) {}

cPropertySheet::~cPropertySheet() {
  // A sheet deleted while it is open takes its window along: nothing may reach this object
  // through the window any more.
  if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
  m_hWnd = nullptr;
  m_PageHandles.clear();
  if (m_lpManager) {
    std::list<cModelessSheet*>& sheets = m_lpManager->m_SheetList;
    if (std::find(sheets.begin(), sheets.end(), static_cast<cModelessSheet*>(this)) != sheets.end())
      m_lpManager->RemoveSheet(this);
    else
      ErrorBoxF("ウインドウの破棄に失敗！");
  }
  m_Pages.clear();
}

int cPropertySheet::Create() {
  if (m_hWnd && IsWindow(m_hWnd)) return 1;
  m_bModeless = 1;
  for (cDialog* page : m_Pages) {
    page->m_bModeless = 1;
    page->m_nWindowKind = kWindowKindPage;
    page->m_hOwnerSheet = nullptr;
    page->m_lpParentClass = m_lpParent;
    page->m_hParent = m_hParent;
  }
  HINSTANCE instance = m_hParent ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(m_hParent, GWLP_HINSTANCE))
                                 : nullptr;
  if (!instance) instance = GetModuleHandleA(nullptr);

  try {
    m_PageHandles.assign(m_Pages.size(), nullptr);
  } catch (const std::bad_alloc&) {
    OutOfMemoryClose();
    return 0;
  }
  bool pagesMade = true;
  for (size_t i = 0; i < m_Pages.size(); ++i) {
    PROPSHEETPAGEA page = {};
    page.dwSize = sizeof page;
    page.dwFlags = PSP_DEFAULT;
    page.hInstance = instance;
    page.pszTemplate = MAKEINTRESOURCEA(m_Pages[i]->m_wTemplateId);
    page.pfnDlgProc = reinterpret_cast<DLGPROC>(m_Pages[i]->m_lpStaticProc);
    m_PageHandles[i] = CreatePropertySheetPageA(&page);
    if (!m_PageHandles[i]) pagesMade = false;
  }

  // Listed before the window exists: a sheet whose creation failed is still deleted quietly.
  if (m_lpManager) m_lpManager->AddSheet(this);

  INT_PTR created = 0;
  if (pagesMade && !m_PageHandles.empty()) {
    PROPSHEETHEADERA header = {};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_USECALLBACK | PSH_MODELESS;
    header.hwndParent = m_hParent;
    header.hInstance = instance;
    header.nPages = static_cast<UINT>(m_PageHandles.size());
    header.nStartPage = 0;
    header.phpage = m_PageHandles.data();
    header.pfnCallback = &PropSheetCallback;
    created = PropertySheetA(&header);
  } else {
    // The sheet never took the pages that were made.
    for (HPROPSHEETPAGE handle : m_PageHandles)
      if (handle) DestroyPropertySheetPage(handle);
  }
  if (created == 0 || created == -1) {
    m_PageHandles.clear();
    ErrorBox("ウインドウの生成に失敗！");
    if (m_hParent) PostMessageA(m_hParent, WM_CLOSE, 0, 0);
    return 0;
  }
  m_hWnd = reinterpret_cast<HWND>(created);
  for (cDialog* page : m_Pages) page->m_hOwnerSheet = m_hWnd;
  if (const HWND apply = GetDlgItem(m_hWnd, kApplyButtonId))
    SetWindowSubclass(apply, &ApplyButtonProc, 0, reinterpret_cast<DWORD_PTR>(this));
  // The system places the sheet at its owner's corner: a wide sheet beside a palette window
  // would reach beyond the screen with its buttons.
  KeepInWorkArea(m_hWnd);
  return 1;
}

void cPropertySheet::Destroy() {
  if (!m_bModeless || !m_hWnd) return;
  const bool inUse = GetActiveWindow() == m_hWnd;
  // The pages' closing handlers show and enable the windows the sheet kept hidden or disabled
  // while the window goes; the system has handed the activation on before that, to whichever
  // window could take it.
  DestroyWindow(m_hWnd);
  m_hWnd = nullptr;
  m_hFocusBeforeApply = nullptr;
  if (inUse) ActivateTopWindow(m_hParent);
}

void cPropertySheet::KeepFocusAfterApply() {
  const HWND focus = GetFocus();
  if (!m_hWnd || GetActiveWindow() != m_hWnd || (focus && IsWindowEnabled(focus))) return;
  HWND target = m_hFocusBeforeApply;
  if (!target || !IsWindow(target) || !IsChild(m_hWnd, target) || !IsWindowVisible(target) ||
      !IsWindowEnabled(target))
    target = reinterpret_cast<HWND>(SendMessageA(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0));
  // A page given the focus hands it on to its control that had it last, or its first one.
  if (target) SetFocus(target);
}

LRESULT CALLBACK ApplyButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                 DWORD_PTR data) {
  auto* sheet = reinterpret_cast<cPropertySheet*>(data);
  switch (message) {
    case WM_SETFOCUS: {
      const HWND from = reinterpret_cast<HWND>(wParam);
      if (from && from != button && sheet->m_hWnd && IsChild(sheet->m_hWnd, from)) sheet->m_hFocusBeforeApply = from;
      break;
    }
    case WM_ENABLE: {
      // The system has taken the focus from the disabled button already.
      const LRESULT result = DefSubclassProc(button, message, wParam, lParam);
      if (!wParam) sheet->KeepFocusAfterApply();
      return result;
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(button, &ApplyButtonProc, id);
      break;
    default:
      break;
  }
  return DefSubclassProc(button, message, wParam, lParam);
}

void cPropertySheet::SetCurPage(int index) {
  if (m_hWnd) SendMessageA(m_hWnd, PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int cPropertySheet::GetCurPage() const {
  if (!m_hWnd) return -1;
  const HWND tab = reinterpret_cast<HWND>(SendMessageA(m_hWnd, PSM_GETTABCONTROL, 0, 0));
  if (!tab) return -1;
  return static_cast<int>(SendMessageA(tab, TCM_GETCURSEL, 0, 0));
}

void cPropertySheet::RedrawCurPage() {
  const int index = GetCurPage();
  if (index < 0 || index >= static_cast<int>(m_Pages.size())) return;
  m_Pages[static_cast<size_t>(index)]->OnPaint();
}

void cPropertySheet::DestroyClosed() {
  Destroy();
  // The call deletes this object: run a copy of it.
  if (m_DeleteThroughSlot) {
    const std::function<void()> deleteThroughSlot = m_DeleteThroughSlot;
    deleteThroughSlot();
  }
}
