// What every page of the database window shares: the working list of the page's database list
// with its edit buffer, the main list, the entry buttons ("新規", "クリア", "データ数"), the name
// and, on the pages whose entries name a file, the file controls; the order in which a page
// handles a command; and the change notice that enables the sheet's Apply button.
//
// A page edits its working list only; StoreToDatabase copies it into the database list when the
// window applies. Entries are named by their index elsewhere in the project, so the entry
// buttons never move an entry: new entries go to the end, cleared entries stay where they are.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "editor/framework/FileChoice.h"
#include "editor/framework/ListCtrl.h"
#include "editor/pages/FileEntryName.h"
#include "foundation/CheckCtrl.h"
#include "foundation/CtrlGroup.h"
#include "foundation/Dialog.h"
#include "foundation/EditStrCtrl.h"
#include "foundation/FileDialogs.h"
#include "foundation/Paths.h"
#include "foundation/PlainCtrls.h"
#include "model/Database.h"
#include "resources/DatabaseIds.h"

// The entry counts of the main lists.
constexpr int kDbMaxEntries = 999;
constexpr int kDbMaxSwordTypes = 99;
// Lengths of the name and of the file path.
constexpr int kDbNameLength = 12;
constexpr int kDbPathLength = 260;

// The fixed settings of a page.
struct cDbPageSettings {
  WORD listId;
  int rowOffset;   // 1: entry 0 is never shown
  int maxCount;    // shown entries
  const cFileChoice* file;  // null: no file controls
};

// The part of a page that does not depend on its record type.
class cDatabasePageBase : public cDialog {
 public:
  cDatabasePageBase(WORD templateId, cWindow* parent, cModelessManager* manager);
  ~cDatabasePageBase() override;

  // Copies the working list into the database list when the page was ever shown.
  virtual void StoreToDatabase() = 0;
  // What the current row stands for into the edit buffer (the entry the new-entry row would
  // make on that row); with no row current, the first shown entry.
  virtual void LoadEntry() = 0;
  // One step of the page's preview (animation pages); other pages paint.
  virtual void Draw(int tick) { OnPaint(); }

  // PSM_CHANGED to the sheet: its Apply button is enabled.
  void NotifyChanged();
  // Shows every bound control's value but the one given (the main list).
  void RefreshExcept(const cControl* skipped);
  // Every bound control that is not a list stores its value into the edit buffer.
  void StoreNonListCtrls();

  // Set while the program itself changes controls: the edits' change notices it causes are
  // no commands of the user.
  int m_nRefreshing = 0;
};

// Runs a block with the page's refresh guard set.
class cRefreshGuard {
 public:
  explicit cRefreshGuard(cDatabasePageBase& page) : m_Page(page) { ++m_Page.m_nRefreshing; }
  ~cRefreshGuard() { --m_Page.m_nRefreshing; }
  cRefreshGuard(const cRefreshGuard&) = delete;
  cRefreshGuard& operator=(const cRefreshGuard&) = delete;

 private:
  cDatabasePageBase& m_Page;
};

namespace db_page_detail {
// Records with a name-is-file flag and a file path: the pages with file controls.
template <class T, class = void>
struct HasFileFields : std::false_type {};
template <class T>
struct HasFileFields<T, std::void_t<decltype(std::declval<T&>().m_strFile), decltype(std::declval<T&>().m_bNameIsFile)>>
    : std::true_type {};
}  // namespace db_page_detail

// The starting values of an entry the database window makes ("新規", "データ数" raised, "クリア",
// the first entry a list keeps): what its boxes can show, where the record's defaults are not
// (an animation's sample number from 1, an effect's kind 1 with that kind's parameters). Every
// other record's defaults lie within its boxes.
void GiveNewEntryValues(cEdAnime& entry);
void GiveNewEntryValues(cEdAnimeSet& entry);
void GiveNewEntryValues(cEdCharaEffect& entry);
void GiveNewEntryValues(cEdScrEffect& entry);
template <class T>
void GiveNewEntryValues(T&) {}

// The "%s" row text of every main list: the entry's name.
template <class T>
void DbEntryText(std::string& text, int, T* entry) {
  text = entry->m_strName;
}

// A page over a list of T. Derived is the concrete page: its one live instance is reached by
// the class's static dialog procedure. Derived may provide AttachPageCtrls, OnPageCommand,
// UpdatePageEnables, AfterCommand and OnEntryLoaded (defaults below do nothing).
template <class Derived, class T>
class cDatabasePage : public cDatabasePageBase {
 public:
  cDatabasePage(WORD templateId, cWindow* parent, cModelessManager* manager, std::vector<T>& list,
                const cDbPageSettings& settings)
      : cDatabasePageBase(templateId, parent, manager), m_lpList(&list), m_Settings(settings) {
    s_lpInstance = static_cast<Derived*>(this);
    m_lpStaticProc = reinterpret_cast<WNDPROC>(&cDatabasePage::StaticProc);
    // Every list keeps its first shown entry.
    const NewElementFunc<T> newEntry = &GiveNewEntryValues;
    while (static_cast<int>(list.size()) < settings.rowOffset + 1) {
      list.push_back(T());
      newEntry(list.back());
    }
    m_vWork = list;
    m_Current = CheckedAt(m_vWork, settings.rowOffset);
    m_List.m_Desc = InitListDesc<T>(settings.listId, m_lpList, &m_vWork, &m_Current, 1, &DbEntryText<T>, 1, 1,
                                    settings.maxCount, settings.rowOffset, 1, 0);
    m_List.m_Desc.lpfnNewElement = newEntry;
    m_Name.m_Desc = InitEditStrDesc(IDC_DB_NAME, &m_Current.m_strName, kDbNameLength, 1);
    if constexpr (kHasFile) {
      if (settings.file) {
        m_NameIsFile.m_Desc = InitCheckDesc<int32_t>(IDC_DB_NAME_IS_FILE, &m_Current.m_bNameIsFile);
        m_Path.m_Desc = InitEditStrDesc(IDC_DB_PATH, &m_Current.m_strFile, kDbPathLength, 0);
      }
    }
    AddButton(IDC_DB_COUNT);
  }
  ~cDatabasePage() override {
    if (s_lpInstance == this) s_lpInstance = nullptr;
  }

  void StoreToDatabase() override {
    if (m_hWnd && IsWindow(m_hWnd)) m_List.m_Ctrl.CtrlToData();
  }

  void LoadEntry() override {
    cListCtrl<T>& list = m_List.m_Ctrl;
    if (list.m_nCurSel != -1)
      list.LoadCurrent();
    else if (m_Settings.rowOffset < static_cast<int>(m_vWork.size()))
      m_Current = CheckedAt(m_vWork, m_Settings.rowOffset);
    Self().OnEntryLoaded();
  }

  void OnInitDialog(WPARAM wParam, LPARAM lParam) override {
    cRefreshGuard guard(*this);
    cDialog::OnInitDialog(wParam, lParam);
    if (HWND drawing = GetDlgItem(m_hWnd, IDC_DB_DRAWING)) ShowWindow(drawing, SW_HIDE);
    AttachListCtrl(this, m_List);
    m_List.m_Ctrl.SetAccelMenu(105, 112, kListFixed, 1);
    AttachListCtrl(this, m_Name);
    if (m_Settings.file) {
      AttachListCtrl(this, m_NameIsFile);
      AttachListCtrl(this, m_Path);
    }
    AttachCtrls(this, m_Buttons);
    Self().AttachPageCtrls();
    LoadEntry();
    m_List.m_Ctrl.SelectOnly(0, 1);
    Self().OnEntryLoaded();
    DataToCtrls();
    UpdateEnables();
    m_bInitialised = 1;
  }

  // The command order every page follows.
  void OnCommand(WPARAM wParam, LPARAM lParam) override {
    cDialog::OnCommand(wParam, lParam);
    if (m_nRefreshing) {
      RedrawLists();
      return;
    }
    cRefreshGuard guard(*this);
    const WORD id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    cListCtrl<T>& list = m_List.m_Ctrl;
    if (id == m_Settings.listId && code == LBN_SELCHANGE) {
      list.ReadSelection();
      Self().OnEntryLoaded();
      RefreshExcept(&list);
    } else if (id == IDC_DB_NEW && code == BN_CLICKED) {
      if (list.AppendNew()) {
        // The new entry becomes the one selected row.
        list.m_vSelFlags.resize(static_cast<size_t>(list.RowCount()), 0);
        list.SelectOnly(static_cast<int>(m_vWork.size()) - 1 - m_Settings.rowOffset, 1);
      }
      Self().OnEntryLoaded();
      RefreshExcept(&list);
    } else if (id == IDC_DB_CLEAR && code == BN_CLICKED) {
      list.ClearSelected();
      Self().OnEntryLoaded();
      RefreshExcept(&list);
    } else if (id == IDC_DB_COUNT && code == BN_CLICKED) {
      AskEntryCount();
    } else if (m_Settings.file && id == IDC_DB_BROWSE && code == BN_CLICKED) {
      if (!ChooseFile()) {
        RedrawLists();
        return;
      }
    } else if (!Self().OnPageCommand(wParam)) {
      RedrawLists();
      return;
    }
    if (list.OnAccelCommand(wParam) || list.OnMenuCommand(wParam)) {
      Self().OnEntryLoaded();
      RefreshExcept(&list);
    }
    if (m_bInitialised) {
      UpdateEnables();
      // A path chosen by "参照" is stored as a typed one: its box's change notice came inside
      // this command, while the page's own changes are no commands of the user.
      if (IsCtrlChange(wParam) || std::exchange(m_bFileChosen, 0)) {
        StoreNonListCtrls();
        list.StoreCurrent();
      }
      Self().AfterCommand();
    }
    RedrawLists();
    NotifyChanged();
  }

  LRESULT OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    const LRESULT result = WndProc(hWnd, message, wParam, lParam);
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_NOTIFY && lParam) {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->code == static_cast<UINT>(PSN_SETACTIVE)) {
        cRefreshGuard guard(*this);
        LoadEntry();
        RefreshExcept(&m_List.m_Ctrl);
      }
    }
    // One question for the entry list and the page's own lists: the right click counts once.
    if (m_bInitialised && m_hWnd) {
      std::vector<cListCtrlBase*> lists = {&m_List.m_Ctrl};
      for (cListCtrlBase* list : Self().InnerLists()) lists.push_back(list);
      PopupListMenuAtRightClick(*this, lists);
    }
    return Self().AfterMessage(message, wParam, lParam, result);
  }

  // The enabling rules: the name from the file, then the page's own.
  void UpdateEnables() {
    if (!m_hWnd) return;
    if constexpr (kHasFile) {
      if (m_Settings.file) UpdateNameFromFile();
    }
    Self().UpdatePageEnables();
  }

  // Defaults of the derived page's hooks.
  void AttachPageCtrls() {}
  // 1 to go on with the common steps, 0 to end the command here (no change notice).
  int OnPageCommand(WPARAM) { return 1; }
  void UpdatePageEnables() {}
  void AfterCommand() {}
  void OnEntryLoaded() {}
  // The page's own lists that open their popup menus on a right click, after the entry list.
  std::vector<cListCtrlBase*> InnerLists() { return {}; }
  LRESULT AfterMessage(UINT, WPARAM, LPARAM, LRESULT result) { return result; }

  std::vector<T>* m_lpList;
  cDbPageSettings m_Settings;
  std::vector<T> m_vWork;
  T m_Current;
  cCtrlGroup<cListCtrl<T>> m_List;
  cCtrlGroup<cEditStrCtrl> m_Name;
  cCtrlGroup<cCheckCtrl<int32_t>> m_NameIsFile;
  cCtrlGroup<cEditStrCtrl> m_Path;
  // The registered buttons: a click on them counts as a change of the entry.
  std::vector<cCtrlGroup<cButtonCtrl>> m_Buttons;
  // Set by "参照" when a file was chosen, until the command stores the entry.
  int m_bFileChosen = 0;

 protected:
  static constexpr bool kHasFile = db_page_detail::HasFileFields<T>::value;

  Derived& Self() { return *static_cast<Derived*>(this); }
  void AddButton(int id) {
    cCtrlGroup<cButtonCtrl> button;
    button.m_Desc = InitButtonDesc(id);
    m_Buttons.push_back(button);
  }
  void RedrawLists() {
    for (cControl* control : m_CtrlList)
      if (control->m_nType == kCtrlListBox) control->Redraw();
  }

  // "データ数": the number of shown entries, set at the end of the list.
  void AskEntryCount() {
    int count = static_cast<int>(m_vWork.size()) - m_Settings.rowOffset;
    cButtonCtrl* anchor = FindCtrl(m_Buttons, IDC_DB_COUNT);
    if (!InputEntryCount(&count, m_Settings.maxCount, anchor)) return;
    m_List.m_Ctrl.SetCount(count);
    Self().OnEntryLoaded();
    RefreshExcept(&m_List.m_Ctrl);
  }
  // The value box "データ数" (1 … maximum) next to the button; 1 on OK.
  int InputEntryCount(int* count, int maximum, const cControl* anchor);

  // "参照": a file of the page's kind into the path box, stored into the entry by the rest of
  // the command. 0 ends the command unchanged: nothing chosen (the dialog cancelled, or a file
  // that has no path relative to the project folder, such as one on another drive).
  int ChooseFile() { return ChooseFileInto(*m_Settings.file, m_Path.m_Ctrl); }
  // The same for any path box of the page.
  int ChooseFileInto(const cFileChoice& choice, cControl& box) {
    if (!ChooseFileIntoBox(m_hWnd, choice, box)) return 0;
    m_bFileChosen = 1;
    return 1;
  }

  // With "ファイル名と同じ" on, the name follows the path's file name and cannot be typed.
  void UpdateNameFromFile() {
    const int fromFile = m_NameIsFile.m_Ctrl.GetCheck() == BST_CHECKED;
    m_Name.m_Ctrl.Enable(!fromFile);
    if (!fromFile) return;
    std::string path;
    m_Path.m_Ctrl.ReadText(path);
    std::string name;
    if (!NameFromFilePath(path, name)) return;
    m_Name.m_Ctrl.SetText(name.c_str());
    m_Name.m_Ctrl.CtrlToData();
  }

 private:
  static INT_PTR CALLBACK StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!s_lpInstance) return FALSE;
    return s_lpInstance->OnMessage(hWnd, message, wParam, lParam);
  }
  static inline Derived* s_lpInstance = nullptr;
};

// "削除" of an inner list (effect frames, sword positions): the selected rows are deleted unless
// that would leave none, which beeps. (The list itself allows no rows, so that an inserted row
// can be taken back from a list that was empty.) 1 when rows were deleted.
template <class T>
int DeleteKeepingOne(cListCtrl<T>& list) {
  if (!list.m_lpWork) return 0;
  int selected = 0;
  // The element rows: the new-entry row after them is none.
  const int rows = static_cast<int>(list.m_lpWork->size()) - list.m_nRowOffset;
  for (int row = 0; row < rows; ++row) {
    const bool flagged = list.m_bMultiSel ? row < static_cast<int>(list.m_vSelFlags.size()) &&
                                                list.m_vSelFlags[static_cast<size_t>(row)]
                                          : row == list.GetCurSel();
    if (flagged) ++selected;
  }
  if (selected == 0) return 0;
  if (selected >= rows) {
    MessageBeep(MB_OK);
    return 0;
  }
  return list.Delete(-1, 0);
}

// The value box of "データ数" (defined with the pages, which link the shared boxes).
int AskDbEntryCount(cDialog* page, int* count, int maximum, const cControl* anchor);

template <class Derived, class T>
int cDatabasePage<Derived, T>::InputEntryCount(int* count, int maximum, const cControl* anchor) {
  return AskDbEntryCount(this, count, maximum, anchor);
}
