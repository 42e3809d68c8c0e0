/*
 * Labels the database list that a cDbLabelUse names, previews entries of the sound list, and
 * supplies the wrapped index and number text that NavigateRecord uses to step through records.
 */
#include "editor/framework/SelectionLabels.h"

#include "editor/framework/SoundPreview.h"
#include "foundation/MessageBoxes.h"

void MakeDbLabels(std::vector<std::string>& labels, const cEdDatabase& database, const cDbLabelUse& use) {
  // Generic because each list has its own record type; the rest of the label settings come from
  // `use`.
  auto make = [&](const auto& list) { MakeDbLabels(labels, list, use.firstText, use.first, use.width, use.base); };
  switch (use.list) {
    case kDbAnimeSet: make(database.m_vAnimeSet); break;
    case kDbAnime: make(database.m_vAnime); break;
    case kDbSwordType: make(database.m_vSwordType); break;
    case kDbEffect: make(database.m_vEffect); break;
    case kDbCharaEffect: make(database.m_vCharaEffect); break;
    case kDbScrEffect: make(database.m_vScrEffect); break;
    case kDbPicture: make(database.m_vPicture); break;
    case kDbSound: make(database.m_vSound); break;
    case kDbBgm: make(database.m_vBgm); break;
    // A list without a case empties the labels, so none from an earlier list remain.
    default: labels.clear(); break;
  }
}

int PlayDatabaseSound(HWND notifyWnd, int entry) {
  if (entry <= 0 || entry >= static_cast<int>(g_Database.m_vSound.size())) return 0;
  // A copy: the preview may rewrite the extension of the text it is given.
  std::string file = CheckedAt(g_Database.m_vSound, entry).m_strFile;
  // Each preview reuses entry 0 of the set, replacing the one before. A disabled set counts as
  // played, so no box appears.
  if (PlaySoundFile(notifyWnd, g_SoundPreview, 0, file, 0)) return 1;
  ErrorBoxF("読み込み失敗！");
  return 0;
}

int AddWrap(int& value, int delta, int lowest, int highest) {
  // An overshoot is not carried over: in the range 1 to 9, 8 plus 3 gives 1, not 2.
  value += delta;
  if (value < lowest)
    value = highest;
  else if (value > highest)
    value = lowest;
  return value;
}

void SetEntryNoText(cControl& label, int number) {
  std::string text;
  FormatString(text, "No.%d", number);
  label.SetText(text.c_str());
}
