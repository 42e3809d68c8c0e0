// The descriptor of a record-list control: what the list binds and how it shows it.
#pragma once

#include <list>
#include <string>
#include <vector>

// Fills the text of one row: (text, arriving empty; element index in the working container;
// the element).
template <class T>
using ItemTextFunc = void (*)(std::string& text, int index, T* element);
// Gives an element the list makes (appended, inserted, counted in, cleared, the new-entry row's
// buffer) its owner's starting values over the record's defaults.
template <class T>
using NewElementFunc = void (*)(T& element);

// Binding kinds of a record list.
constexpr int kListBindVector = 1;

template <class T>
struct cListDesc {
  WORD id = 0;
  int nBindKind = 0;
  int bMultiSel = 0;
  std::vector<T>* lpBound = nullptr;
  std::list<T>* lpBoundList = nullptr;
  std::vector<T>* lpWork = nullptr;
  std::list<T>* lpWorkList = nullptr;
  T* lpCurrent = nullptr;
  int bNumbering = 0;
  int nMinCount = 0;
  int nMaxCount = 0;
  int nRowOffset = 0;
  int bNewEntryRow = 0;
  int bAllowNoSel = 0;
  ItemTextFunc<T> lpfnItemText = nullptr;
  NewElementFunc<T> lpfnNewElement = nullptr;  // null: the record's defaults
};

// A list bound to vectors (the only binding the pages use).
template <class T>
cListDesc<T> InitListDesc(int id, std::vector<T>* bound, std::vector<T>* work, T* current, int multiSel,
                          ItemTextFunc<T> itemText, int numbering, int minCount, int maxCount, int rowOffset,
                          int newEntryRow, int allowNoSel) {
  cListDesc<T> desc;
  desc.id = static_cast<WORD>(id);
  desc.nBindKind = kListBindVector;
  desc.bMultiSel = multiSel;
  desc.lpBound = bound;
  desc.lpWork = work;
  desc.lpCurrent = current;
  desc.bNumbering = numbering;
  desc.nMinCount = minCount;
  desc.nMaxCount = maxCount;
  desc.nRowOffset = rowOffset;
  desc.bNewEntryRow = newEntryRow;
  desc.bAllowNoSel = allowNoSel;
  desc.lpfnItemText = itemText;
  return desc;
}
