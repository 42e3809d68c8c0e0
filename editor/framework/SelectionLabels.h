// Labels of the combo boxes that select a database entry, a palette entry or a variable by
// number: "number name" per entry in list order, the number zero-padded to a minimum width. A
// combo bound to such labels has the value offset of the first labelled entry, so the field
// holds the entry index. Also the sound test of a sound combo and the previous/next stepping
// of the record pages.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "editor/framework/ComboCtrl.h"
#include "foundation/CheckedAt.h"
#include "foundation/Control.h"
#include "foundation/CtrlGroup.h"
#include "foundation/DigitText.h"
#include "foundation/Text.h"
#include "model/Database.h"

// Labels of database entries `first` to the end: entry `first` is named by `firstText` when
// one is given, every other is "number name" with the number base + index, at least `width`
// digits.
template <class R>
void MakeDbLabels(std::vector<std::string>& labels, const std::vector<R>& list, const char* firstText, int first,
                  int width, int base) {
  const int count = static_cast<int>(list.size());
  labels.resize(static_cast<size_t>(count > first ? count - first : 0));
  for (int i = first; i < count; ++i) {
    std::string& label = labels[static_cast<size_t>(i - first)];
    if (i == first && firstText) {
      FormatString(label, "%s", firstText);
      continue;
    }
    std::string number;
    FormatZeroPadded(number, base + i, width);
    FormatString(label, "%s %s", number.c_str(), SafeCStr(CheckedAt(list, i).m_strName));
  }
}

// How a dialog labels one database list.
struct cDbLabelUse {
  DatabaseList list;
  const char* firstText;  // null: entry `first` is labelled like the others
  int first;
  int width;
  int base;
};

// The label kinds of the dialogs and pages.
namespace DbLabels {
// Move, turn, jump, shot, sword and summon commands.
constexpr cDbLabelUse kAnimeOrNone{kDbAnime, "なし", 0, 2, 0};
// The animation command.
constexpr cDbLabelUse kAnime{kDbAnime, nullptr, 1, 3, 0};
// Turn, jump, shot, sword and summon commands; item page 2.
constexpr cDbLabelUse kSoundOrNone{kDbSound, "なし", 0, 2, 0};
// The sound command.
constexpr cDbLabelUse kSound{kDbSound, nullptr, 1, 3, 0};
// Shot and sword commands; character page 3.
constexpr cDbLabelUse kEffectOrNone{kDbEffect, "なし", 0, 2, 0};
// The effect command.
constexpr cDbLabelUse kEffectOrClear{kDbEffect, "エフェクトの消去", 0, 3, 0};
// The sword command.
constexpr cDbLabelUse kSwordType{kDbSwordType, nullptr, 0, 2, 0};
// The animation-set command (numbered from 1).
constexpr cDbLabelUse kAnimeSetCommand{kDbAnimeSet, nullptr, 0, 3, 1};
// Character page 2 (numbered from 1).
constexpr cDbLabelUse kAnimeSetPage{kDbAnimeSet, nullptr, 0, 2, 1};
// The character-effect command; character page 2.
constexpr cDbLabelUse kCharaEffectOrNone{kDbCharaEffect, "なし", 0, 3, 0};
// The screen-effect command.
constexpr cDbLabelUse kScrEffectOrNone{kDbScrEffect, "なし", 0, 3, 0};
// The picture command.
constexpr cDbLabelUse kPictureOrClear{kDbPicture, "ピクチャーの消去(ID非設定なら全消去)", 0, 3, 0};
// The music command.
constexpr cDbLabelUse kBgmOrStop{kDbBgm, "BGMの停止", 0, 3, 0};
// Stage basic page; system settings page 3.
constexpr cDbLabelUse kBgmOrNone{kDbBgm, "なし", 0, 3, 0};
}  // namespace DbLabels

// The labels of one use over the database's list (every list but the dedicated character
// bitmaps).
void MakeDbLabels(std::vector<std::string>& labels, const cEdDatabase& database, const cDbLabelUse& use);

// Labels of a palette vector or variable-name table: entries 1 to the end (entry 0 is
// reserved), "number name" with three digits.
template <class R>
void MakeNameLabels(std::vector<std::string>& labels, const std::vector<R>& records) {
  const int count = static_cast<int>(records.size());
  labels.resize(static_cast<size_t>(count > 1 ? count - 1 : 0));
  for (int i = 1; i < count; ++i) {
    std::string number;
    FormatZeroPadded(number, i, 3);
    FormatString(labels[static_cast<size_t>(i - 1)], "%s %s", number.c_str(),
                 SafeCStr(CheckedAt(records, i).m_strName));
  }
}

// Builds the name labels and hands them to the combo with the id; 0 when no combo has it.
template <class T, class R>
int FillNameCombo(std::vector<cCtrlGroup<cComboCtrl<T>>>& holders, int id, std::vector<std::string>& labels,
                  const std::vector<R>& records) {
  MakeNameLabels(labels, records);
  cComboCtrl<T>* combo = FindCtrl(holders, id);
  return combo ? combo->SetLabelVector(&labels) : 0;
}

// Plays the Sound entry of the combo's selection as the editor's sound preview. 1 when it
// plays; 0 without a message for no selection, entry 0 or a value past the list; 0 with the
// box "読み込み失敗！" for a file that cannot be played.
int PlayDatabaseSound(HWND notifyWnd, int entry);
template <class T>
int PlayComboSound(HWND notifyWnd, std::vector<cCtrlGroup<cComboCtrl<T>>>& holders, int id) {
  cComboCtrl<T>* combo = FindCtrl(holders, id);
  return combo ? PlayDatabaseSound(notifyWnd, combo->GetSelData()) : 0;
}

// Adds delta; below `lowest` wraps to `highest` and above `highest` to `lowest`. The new value.
int AddWrap(int& value, int delta, int lowest, int highest);
// The entry-number label of a record page: "No.%d".
void SetEntryNoText(cControl& label, int number);

// Steps a record page to the previous (-1) or next (+1) entry of the palette vector it edits,
// entry 0 never visited: the page's controls are stored into its working copy, the copy into
// the current entry; then the new entry is loaded, shown, numbered and painted.
// The page offers: m_lpRecords (the vector), m_Work (the working copy), SetRecord (copy a record
// into the working copy and re-bind the controls), and the dialog's CtrlsToData, DataToCtrls
// and OnPaint.
template <class Page, class R>
void NavigateRecord(R** current, int* index, int step, Page& page, cControl* label) {
  page.CtrlsToData();
  std::vector<R>& records = *page.m_lpRecords;
  CheckedAt(records, *index) = page.m_Work;
  AddWrap(*index, step, 1, static_cast<int>(records.size()) - 1);
  *current = &CheckedAt(records, *index);
  page.SetRecord(**current);
  page.DataToCtrls();
  if (label) SetEntryNoText(*label, *index);
  page.OnPaint();
}
