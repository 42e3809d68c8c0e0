// What every record list shares whatever its element type: the selection it keeps beside the
// list box, the redraw that puts it back, the command ids with their accelerator tables and
// popup menus, the keys of modal owners, the mouse selection and the list box's subclassing.
// The element operations themselves belong to cListCtrl<T> (ListCtrl.h).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "editor/framework/ListDesc.h"
#include "foundation/Control.h"

// The window property under which a list box finds its control object.
constexpr const char* kListCtrlProperty = "CTRL_LIST_CLASS";

// The code of the last edit operation of a list (kept for the owner; the list never reads it).
enum ListOp { kListCut = 0, kListCopy, kListPaste, kListAppend, kListInsert, kListClear, kListDelete, kListEdit };

// The seven commands of a list, in the order of its command-id arrays.
enum ListCmd { kCmdCut = 0, kCmdCopy, kCmdPaste, kCmdAppend, kCmdInsert, kCmdClear, kCmdDelete, kListCmdCount };

// Command-id variants: lists whose elements keep their positions (appended and cleared, never
// inserted or deleted) and lists whose elements are inserted and deleted.
enum ListVariant { kListFixed = 0, kListInsertDelete = 1 };

using ListCmdIds = uint16_t[kListCmdCount];

// The accelerator and popup-menu ids of list type 1..4 in a variant; null for any other.
const uint16_t* ListAccelIds(int variant, int type);
const uint16_t* ListMenuIds(int variant, int type);
// The editor's accelerator table and popup menu of the insert-and-delete lists of type 1.
constexpr int kListAccelType1 = 108;
constexpr int kListMenuType1 = 115;

// The menu loaded for a list's popup: destroyed with its holder. The popup shown is the loaded
// menu's first submenu (the resource's one top item holds the commands). A copy starts empty
// (holders are copied before they are attached).
class cListMenu {
 public:
  cListMenu() = default;
  cListMenu(const cListMenu&) {}
  cListMenu& operator=(const cListMenu&) { return *this; }
  ~cListMenu() { Reset(nullptr); }
  void Reset(HMENU menu) {
    if (m_hLoaded) DestroyMenu(m_hLoaded);
    m_hLoaded = menu;
    m_hMenu = menu ? GetSubMenu(menu, 0) : nullptr;
  }
  HMENU m_hMenu = nullptr;  // the popup: the first submenu of the loaded menu

 private:
  HMENU m_hLoaded = nullptr;
};

// Sets every flag to the value; the number of flags.
int FillFlags(std::vector<int>& flags, int value);
// The number of non-zero flags.
int CountSelected(const std::vector<int>& flags);

class cListCtrlBase : public cControl {
 public:
  cListCtrlBase();
  ~cListCtrlBase() override;
  cListCtrlBase(const cListCtrlBase&) = default;
  cListCtrlBase& operator=(const cListCtrlBase&) = default;

  // The number of elements in the working container (0 without one).
  virtual int ElementCount() const = 0;
  // Copies the current element into the owner's current-record buffer.
  virtual void LoadCurrent() = 0;
  // Whether the list keeps the owner's current-record buffer.
  virtual bool HasCurrentRecord() const = 0;
  // Takes the selection from the list box and loads the buffer; 1 when an element row is current.
  virtual int ReadSelection() = 0;
  // Takes the selection the list box shows as the list's own (rows, caret, anchor, top row),
  // loading nothing. With a current record and the caret on an unselected row, the first
  // selected row becomes current (caret and anchor moved to it).
  void TakeSelection();
  // The list box's selection-change notice, which the dialog base hands on before the owner's
  // handler runs: the list takes what the user selected at once, so that no redraw of the owner
  // (which shows the list's own selection) can put the selection before the user's back.
  void OnChange() override { TakeSelection(); }
  // The edit operations the commands lead to; 1 done, 0 refused.
  virtual int Cut() = 0;
  virtual int Copy() = 0;
  virtual int Paste() = 0;
  virtual int AppendNew() = 0;
  virtual int InsertNew() = 0;
  virtual int ClearSelected() = 0;
  virtual int Delete(int row, int onlyCurrent) = 0;

  // The rows the list shows: its element rows and the new-entry row.
  int RowCount() const;
  // Makes the row current (clamped to the rows; -1 none), optionally loading it.
  void SetCurSel(int row, int load);
  // Clears a multi-selection, then SetCurSel.
  void SelectOnly(int row, int load);
  // The row after the current one becomes current (and the only selected one).
  void SelectNext(int load);
  // The current row as the list box and the flags show it; -1 for none.
  int GetCurSel() const;
  // The element index of the current row; -1 for none or the new-entry row.
  int GetDataIndex() const;
  int IsNewEntryRow(int row) const;
  int GetCaretIndex() const;
  int GetAnchorIndex() const;
  int GetCount() const;

  // Puts the selection back (falling back to the one of the previous Redraw when an operation
  // left none) and ends the redraw freeze; rows refilled under it are drawn at once.
  void Redraw() override;
  void OnKillFocus() override;
  void OnRedrawOff() override { m_bRedrawOff = 1; }

  // Accelerator table and popup menu of a list type (1..4) in a variant; 1, or 0 for an unknown
  // variant or type (the ids stay as they were; the table is registered all the same).
  int SetAccelerator(int table, int variant, int type);
  int SetPopupMenu(int menu, int variant, int type);
  int SetAccelMenu(int table, int menu, int variant, int type);
  void SetAccelCmds(uint16_t cut, uint16_t copy, uint16_t paste, uint16_t append, uint16_t insert, uint16_t clear,
                    uint16_t del);
  void SetMenuCmds(uint16_t cut, uint16_t copy, uint16_t paste, uint16_t append, uint16_t insert, uint16_t clear,
                   uint16_t del);
  void SetAccelCustom(int table, uint16_t cut, uint16_t copy, uint16_t paste, uint16_t append, uint16_t insert,
                      uint16_t clear, uint16_t del);
  void SetPopupMenuCustom(int menu, uint16_t cut, uint16_t copy, uint16_t paste, uint16_t append, uint16_t insert,
                          uint16_t clear, uint16_t del);
  // A WM_COMMAND's wParam: 1 when it is one of the list's commands, the list has the focus and
  // the operation succeeded.
  int OnAccelCommand(WPARAM wParam);
  int OnMenuCommand(WPARAM wParam);
  // A key of a modal owner: sends the owner the command of each matching key.
  void OnKeyDown(WPARAM key, LPARAM keyData, int ctrlHeld) override;
  // Selects the row under the screen point and gives the list the focus; 1 when a row was hit.
  // The owner is told of it as of a click (the list box's selection-change notice), so that it
  // shows the record now current.
  int SelectAtPoint(POINT screen);

  int m_nCurSel = -1;
  int m_nAnchor = -1;
  std::vector<int> m_vSelFlags;
  int m_nPrevCurSel = -1;
  std::vector<int> m_vPrevSelFlags;
  int m_nTopIndex = 0;
  int m_nBindKind = 0;
  int m_bMultiSel = 0;
  int m_bNumbering = 0;
  int m_nMinCount = 0;
  int m_nMaxCount = 0;
  int m_bAllowNoSel = 0;
  int m_nRowOffset = 0;
  int m_bNewEntryRow = 0;
  ListCmdIds m_AccelCmd;
  ListCmdIds m_MenuCmd;
  int m_ListOp = 0;
  // Set while the dialog has the list's redrawing switched off (from its command's start to
  // Redraw).
  int m_bRedrawOff = 0;
  // Set by a refill, cleared when the end of the freeze has the rows drawn.
  int m_bRefilled = 0;
  std::string m_strNewEntryRow;
  cListMenu m_PopupMenu;
  // The rows last put into the list box, and the list box they went into.
  std::vector<std::string> m_vShownRows;
  HWND m_hShownRowsOf = nullptr;

 protected:
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return m_hWnd ? SendMessageA(m_hWnd, message, wParam, lParam) : 0;
  }
  // The flag of the row, 0 for a row without one.
  int FlagOf(int row) const;
  // The list box's selection made what the flags say, with LB_SETSEL for each row whose state
  // differs; the rows past the flags are unselected with `clearBeyond`, else left as they are.
  void ApplyFlags(bool clearBeyond = false) const;
  // Puts the rows into the list box: the rows this list put there last and that stay are kept
  // (the ones that differ replaced where they are, rows added or taken at the end), else all
  // rows anew. Whether any row changed.
  bool PutRows(const std::vector<std::string>& rows);
  // Redrawing on again; rows refilled while it was off are drawn at once.
  void EndFreeze();
  // The widest of the first `count` rows, measured in the list box's font, becomes the list's
  // horizontal extent: a row wider than the list scrolls sideways.
  void FitExtentToRows(const std::vector<std::string>& rows, size_t count) const;
  // Subclasses the list box once (the same window is never subclassed twice).
  void Subclass();
  // Runs the command of the id at `index`.
  int RunCmd(int index);
  int OnCmd(const ListCmdIds& ids, WPARAM wParam);
  void LoadPopupMenu(int menu);
  void RegisterAccelerator(int table);

  friend LRESULT CALLBACK ListCtrlProc(HWND, UINT, WPARAM, LPARAM);
};

// The subclass procedure of every record list box.
LRESULT CALLBACK ListCtrlProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// A completed right click of the page (cWindow::IsRightClick, which takes the click: an owner asks
// here once, for all its lists, and not before) over a row of one of the lists, tried in the
// order given: that row is selected as a click selects it (SelectAtPoint), the list takes the
// focus and its popup menu opens at the mouse. 1 when a menu was shown.
int PopupListMenuAtRightClick(cWindow& page, const std::vector<cListCtrlBase*>& lists);
