// A drop-down list bound to a number: item p stands for the value offset + p. The labels come
// from a table (ending with an empty string) or from a vector the page owns.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/Control.h"

template <class T>
struct cComboDesc {
  WORD id = 0;
  T* lpData = nullptr;
  const char* const* lpLabels = nullptr;
  const std::vector<std::string>* lpLabelVector = nullptr;
  int nOffset = 0;  // the value of the first label
};

template <class T>
cComboDesc<T> InitComboDesc(int id, T* data, const char* const* labels, int offset) {
  return cComboDesc<T>{static_cast<WORD>(id), data, labels, nullptr, offset};
}

template <class T>
cComboDesc<T> InitComboDesc(int id, T* data, const std::vector<std::string>* labels, int offset) {
  return cComboDesc<T>{static_cast<WORD>(id), data, nullptr, labels, offset};
}

// T = char (a signed byte), short or int.
template <class T>
class cComboCtrl : public cControl {
 public:
  using Desc = cComboDesc<T>;
  cComboCtrl() : cControl(kCtrlComboBox) {}

  void Attach(cWindow* dialog, const Desc& desc) {
    cControl::Attach(dialog, desc.id);
    m_lpData = desc.lpData;
    m_lpLabels = desc.lpLabels;
    m_lpLabelVector = desc.lpLabelVector;
    m_nOffset = desc.nOffset;
    if (m_lpLabels)
      SetLabels(m_lpLabels);
    else if (m_lpLabelVector)
      SetLabelVector(m_lpLabelVector);
  }

  // No selection (position -1) gives offset - 1.
  int PosToData(int pos) const { return m_nOffset + pos; }
  int DataToPos(int value) const { return value - m_nOffset; }

  // A value without a label shows no selection, and a box without a selection stores nothing:
  // the field keeps the value it showed as none (a parent index while no palette is chosen).
  void DataToCtrl() override {
    if (m_lpData) SetSelData(static_cast<int>(*m_lpData));
  }
  void CtrlToData() override {
    if (m_lpData && m_hWnd && Send(CB_GETCURSEL, 0, 0) != CB_ERR) *m_lpData = static_cast<T>(GetSelData());
  }

  int GetSelData() const { return PosToData(static_cast<int>(Send(CB_GETCURSEL, 0, 0))); }
  // A value without a label clears the selection.
  void SetSelData(int value) {
    int pos = DataToPos(value);
    if (pos < 0 || pos >= static_cast<int>(Send(CB_GETCOUNT, 0, 0))) pos = -1;
    Send(CB_SETCURSEL, static_cast<WPARAM>(pos), 0);
  }

  // Refills the list from a label table; the selected value stays selected while it has a
  // label. The number of labels.
  int SetLabels(const char* const* labels) {
    m_lpLabels = labels;
    m_lpLabelVector = nullptr;
    const int value = GetSelData();
    Send(CB_RESETCONTENT, 0, 0);
    for (int i = 0; labels && labels[i] && labels[i][0]; ++i) Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(labels[i]));
    SetSelData(value);
    Adjust();
    FitOpenList();
    return LabelCount();
  }
  int SetLabelVector(const std::vector<std::string>* labels) {
    m_lpLabelVector = labels;
    m_lpLabels = nullptr;
    const int value = GetSelData();
    Send(CB_RESETCONTENT, 0, 0);
    if (labels)
      for (const std::string& label : *labels) Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label.c_str()));
    SetSelData(value);
    Adjust();
    FitOpenList();
    return LabelCount();
  }

  // The open list as wide as its widest label (never narrower than the box): a long label is
  // read whole when the list is open, though the closed box shows only its start.
  void FitOpenList() {
    if (!m_hWnd) return;
    HDC dc = GetDC(m_hWnd);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(Send(WM_GETFONT, 0, 0)));
    int widest = 0;
    const int count = static_cast<int>(Send(CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      std::string label(static_cast<size_t>(std::max<LRESULT>(Send(CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0), 0)), '\0');
      Send(CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(label.data()));
      SIZE size = {};
      GetTextExtentPoint32A(dc, label.c_str(), static_cast<int>(strlen(label.c_str())), &size);
      widest = std::max(widest, static_cast<int>(size.cx));
    }
    SelectObject(dc, old);
    ReleaseDC(m_hWnd, dc);
    // The list's border, its scroll bar and the text's margins.
    Send(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(widest + GetSystemMetrics(SM_CXVSCROLL) + 8), 0);
  }

  // Nothing selected: the first label is selected.
  void Adjust() {
    if (GetSelData() < m_nOffset) SetSelData(m_nOffset);
  }

  int LabelCount() const {
    int count = 0;
    if (m_lpLabels)
      while (m_lpLabels[count] && m_lpLabels[count][0]) ++count;
    else if (m_lpLabelVector)
      count = static_cast<int>(m_lpLabelVector->size());
    return count;
  }

  // Refills from the stored label source (a table first, else the vector).
  void Relabel() {
    if (m_lpLabels)
      SetLabels(m_lpLabels);
    else if (m_lpLabelVector)
      SetLabelVector(m_lpLabelVector);
  }

  // The minimum becomes the first label's value; a field below it is raised to it.
  void SetMin(int minimum) {
    m_nOffset = minimum;
    if (m_lpData && *m_lpData < minimum) *m_lpData = static_cast<T>(minimum);
    Relabel();
  }

  T* m_lpData = nullptr;
  const char* const* m_lpLabels = nullptr;
  const std::vector<std::string>* m_lpLabelVector = nullptr;
  int m_nOffset = 0;

 private:
  LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) const {
    return m_hWnd ? SendMessageA(m_hWnd, message, wParam, lParam) : CB_ERR;
  }
};
