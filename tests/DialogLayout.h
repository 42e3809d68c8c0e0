// Checks of a dialog's layout as it stands on the screen, in the dialog's own font: every text
// of a static or a check box fits its control (wrapped where the control wraps), the text of a
// one-line edit fits its box, every entry of a drop-down list fits the list as it opens (as wide
// as the box beside its button, or as the list's own width where the program widened it), and
// no control lies across the frame of a group box (each is wholly outside the frame or wholly
// inside it, below its top line).
#pragma once

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace test {

struct cLayoutControl {
  HWND hWnd;
  std::string className, text;
  RECT rect;  // in the dialog's client coordinates
  LONG style;
};

inline std::vector<cLayoutControl> LayoutControls(HWND dialog) {
  std::vector<cLayoutControl> controls;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    cLayoutControl c = {child, "", "", {}, static_cast<LONG>(GetWindowLongPtrA(child, GWL_STYLE))};
    char buffer[1024] = "";
    GetClassNameA(child, buffer, sizeof buffer);
    c.className = buffer;
    GetWindowTextA(child, buffer, sizeof buffer);
    c.text = buffer;
    GetWindowRect(child, &c.rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&c.rect), 2);
    controls.push_back(c);
  }
  return controls;
}

// A control that shows with its dialog (the dialog may be measured before it is shown itself).
inline bool Shown(const cLayoutControl& c) { return (c.style & WS_VISIBLE) != 0; }

inline bool IsGroupBox(const cLayoutControl& c) {
  return _stricmp(c.className.c_str(), "Button") == 0 && (c.style & BS_TYPEMASK) == BS_GROUPBOX;
}

inline bool IsDropDownList(const cLayoutControl& c) {
  return _stricmp(c.className.c_str(), "ComboBox") == 0 && (c.style & 3) == CBS_DROPDOWNLIST;
}

// A picture static without its picture draws nothing (the game's placeholder beside its dialogs).
inline bool IsEmptyPicture(const cLayoutControl& c) {
  const LONG type = c.style & SS_TYPEMASK;
  return _stricmp(c.className.c_str(), "Static") == 0 && (type == SS_BITMAP || type == SS_ICON) &&
         !SendMessageA(c.hWnd, STM_GETIMAGE, type == SS_BITMAP ? IMAGE_BITMAP : IMAGE_ICON, 0);
}

// The entries of a combo box.
inline std::vector<std::string> ComboEntries(HWND combo) {
  std::vector<std::string> entries;
  const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    char text[1024] = "";
    if (SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) < static_cast<LRESULT>(sizeof text))
      SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    entries.push_back(text);
  }
  return entries;
}

// The problems found, one line each (empty: the layout is sound).
inline std::vector<std::string> LayoutProblems(HWND dialog) {
  if (!dialog || !IsWindow(dialog)) return {"no dialog"};
  std::vector<std::string> problems;
  const std::vector<cLayoutControl> controls = LayoutControls(dialog);
  const HFONT font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
  HDC dc = GetDC(dialog);
  const HGDIOBJ old = SelectObject(dc, font);
  const int checkWidth = GetSystemMetrics(SM_CXMENUCHECK) + 4;
  // A drop-down list shows its entry between its border and its button.
  const int comboFrame = GetSystemMetrics(SM_CXVSCROLL) + 8;
  TEXTMETRICA metrics = {};
  GetTextMetricsA(dc, &metrics);
  for (const cLayoutControl& c : controls) {
    if (!IsDropDownList(c) || !Shown(c)) continue;
    const LRESULT dropped = SendMessageA(c.hWnd, CB_GETDROPPEDWIDTH, 0, 0);
    const LONG open = dropped == CB_ERR ? c.rect.right - c.rect.left : std::max<LONG>(c.rect.right - c.rect.left, static_cast<LONG>(dropped));
    for (const std::string& entry : ComboEntries(c.hWnd)) {
      RECT need = {0, 0, 0, 0};
      DrawTextA(dc, entry.c_str(), -1, &need, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
      if (need.right > open - comboFrame) problems.push_back("entry cut: " + entry);
    }
  }
  for (const cLayoutControl& c : controls) {
    if (_stricmp(c.className.c_str(), "Edit") != 0 || (c.style & ES_MULTILINE) || c.text.empty() ||
        !Shown(c))
      continue;
    // The edit's own font, between its margins.
    HDC editDc = GetDC(c.hWnd);
    const HGDIOBJ editOld = SelectObject(editDc, reinterpret_cast<HFONT>(SendMessageA(c.hWnd, WM_GETFONT, 0, 0)));
    SIZE size = {};
    GetTextExtentPoint32A(editDc, c.text.c_str(), static_cast<int>(c.text.size()), &size);
    SelectObject(editDc, editOld);
    ReleaseDC(c.hWnd, editDc);
    RECT client = {};
    GetClientRect(c.hWnd, &client);
    const LRESULT margins = SendMessageA(c.hWnd, EM_GETMARGINS, 0, 0);
    if (size.cx > client.right - LOWORD(margins) - HIWORD(margins)) problems.push_back("edit cut: " + c.text);
  }
  for (const cLayoutControl& c : controls) {
    if (c.text.empty() || !Shown(c)) continue;
    const bool isStatic = _stricmp(c.className.c_str(), "Static") == 0 && (c.style & SS_TYPEMASK) <= SS_RIGHT;
    const LONG type = c.style & BS_TYPEMASK;
    const bool isCheck = _stricmp(c.className.c_str(), "Button") == 0 &&
                         (type == BS_AUTOCHECKBOX || type == BS_CHECKBOX || type == BS_AUTORADIOBUTTON);
    if (!isStatic && !isCheck) continue;
    const int width = c.rect.right - c.rect.left - (isCheck ? checkWidth : 0);
    RECT need = {0, 0, width, 0};
    const bool wraps = isStatic || (c.style & BS_MULTILINE);
    DrawTextA(dc, c.text.c_str(), -1, &need, DT_CALCRECT | DT_NOPREFIX | (wraps ? DT_WORDBREAK : DT_SINGLELINE));
    if (need.right > width || need.bottom > c.rect.bottom - c.rect.top)
      problems.push_back("text cut: " + c.text + " (" + std::to_string(need.right) + " x " +
                         std::to_string(need.bottom) + " in " + std::to_string(width) + " x " +
                         std::to_string(c.rect.bottom - c.rect.top) + ")");
  }
  SelectObject(dc, old);
  ReleaseDC(dialog, dc);
  for (const cLayoutControl& box : controls) {
    if (!IsGroupBox(box)) continue;
    for (const cLayoutControl& c : controls) {
      if (&c == &box || !Shown(c) || IsEmptyPicture(c)) continue;
      // The frame's top line runs through the middle of its caption.
      RECT frame = box.rect, common = {};
      frame.top += metrics.tmHeight / 2;
      if (!IntersectRect(&common, &frame, &c.rect) || EqualRect(&common, &frame)) continue;
      if (EqualRect(&common, &c.rect) && c.rect.top > frame.top) continue;
      problems.push_back("across the frame of " + box.text + ": " + (c.text.empty() ? c.className : c.text));
    }
  }
  return problems;
}

}  // namespace test
