#include "model/Database.h"

#include "foundation/MessageBoxes.h"
#include "foundation/ReportLog.h"
#include "model/BuildFlavour.h"
#include "model/LoadFailure.h"

const char* const DatabaseFiles[kDatabaseLists] = {
    "data\\database\\AnimeSet.dat",    "data\\database\\Anime.dat",       "data\\database\\Bmp_CharaExc.dat",
    "data\\database\\SwordType.dat",   "data\\database\\Effect.dat",      "data\\database\\CharaEffect.dat",
    "data\\database\\ScrEffect.dat",   "data\\database\\Picture.dat",     "data\\database\\Sound.dat",
    "data\\database\\Bgm.dat",
};
const char kDatabaseSaveRecord[] = "data\\database\\Database.~set";
const char kDatabaseFolder[] = "data\\database";

namespace {

// The box's text for a list file that could not be loaded: each program says it in its own words.
std::string FailedListText(const char* path) {
  if constexpr (kGameBuild) return std::string(path) + " のロードに失敗！";
  return LoadFailureText(path);
}

}  // namespace

std::unique_ptr<cSetStart> MakeDatabaseStart() {
  return std::make_unique<cSetStart>(kDatabaseSaveRecord, DatabaseFiles, kDatabaseLists);
}

std::string DatabaseStartText(const cSetStart& start) {
  std::string text;
  if (start.Unsettled()) {
    switch (start.Result()) {
      case InterruptedSet::Busy:
        text =
            "別のプログラムがデータベースを使用していたため、途中で終わった保存がないか確かめられませんでした。\n"
            "そのプログラムを閉じてから起動し直すと、確かめられます。";
        break;
      case InterruptedSet::Unresolved:
        text = "途中で終わったデータベースの保存を、完了することも取り消すこともできませんでした";
        if (start.FileInUse())
          text +=
              "。data\\database\\ のファイルを別のプログラムが開いているか、読み取り専用になっています。\n"
              "そのプログラムを閉じるか読み取り専用を外してから起動し直すと、保存を完了するか取り消せます。";
        else if (start.StoppedPartway())
          text +=
              "。完了か取り消しの途中で、data\\database\\ のファイルを書き換えられませんでした。"
              "別のプログラムがそのファイルを開いているか、読み取り専用になっているおそれがあります。\n"
              "そのプログラムを閉じるか読み取り専用を外してから起動し直すと、完了か取り消しをもう一度試みます。";
        else
          text += "（必要なファイルが足りません）。";
        break;
      default:
        text = std::string("データベースの保存記録 ") + kDatabaseSaveRecord +
               " が壊れているか、古い形式か、保存が作ったものでないファイルを指しているため、使いませんでした。";
        break;
    }
    text += "\n\ndata\\database\\ のデータベースのファイルは、保存前と保存後の内容が混ざっているおそれがあります。";
    int temporaries = 0;
    bool record = false;
    for (const std::string& path : start.Kept()) {
      if (path == kDatabaseSaveRecord)
        record = true;
      else
        ++temporaries;
    }
    if (record || temporaries > 0) {
      text += "\n\n次のファイルを消さずに残しました：";
      if (record) text += std::string("\n") + kDatabaseSaveRecord;
      if (temporaries > 0) text += "\nデータベースのファイルの一時ファイル（.~tvx）" + std::to_string(temporaries) + " 個";
    }
    // The game saves no databases: its user saves them in the editor.
    if constexpr (kGameBuild)
      text += "\n\nエディターでデータベースを保存すると、エディターが読み込んだ内容のまま保存され、混ざった状態は終わります。";
    else
      text += "\n\nデータベースを保存すると、いま読み込まれている内容のまま保存され、混ざった状態は終わります。";
    text += "保存が済むと残したファイルは削除され、途中で終わった保存の前や後の内容には戻せなくなります。";
  }
  if (!start.Stuck().empty()) {
    if (!text.empty()) text += "\n\n";
    text += "次のものは削除できないので、手で取り除いてください：";
    for (const std::string& path : start.Stuck()) text += "\n" + path;
  }
  return text;
}

int LoadDatabasesAtStart(bool sweep, const char* failureText, bool* failureShown) {
  if (failureShown) *failureShown = false;
  const std::unique_ptr<cSetStart> start = MakeDatabaseStart();
  if (sweep && !start->Unsettled()) {
    const char* const folders[] = {kDatabaseFolder, nullptr};
    RemoveStaleTemporaries(folders);
  }
  std::string failed;
  const int loaded = g_Database.LoadAll(&failed);
  // No box while the lock is held: a save in another program would wait on it without a word.
  start->Release();
  const std::string told = DatabaseStartText(*start);
  if (loaded) {
    if (!told.empty()) MesBox(told.c_str(), "データベース", MB_OK | MB_ICONWARNING);
    return 1;
  }
  const std::string loadText = FailedListText(failed.c_str());
  if (told.empty()) {
    ErrorBox(loadText.c_str());
    return 0;
  }
  const std::string failure = failureText ? failureText : "";
  if (!failure.empty()) ReportLogText(failure.c_str());
  ErrorBox((loadText + "\n\n" + told + (failure.empty() ? "" : "\n\n" + failure)).c_str());
  if (failureShown) *failureShown = true;
  return 0;
}

namespace {

constexpr int kSwordTimeLimit = 9999;

// Reads one list file into `entries`, built over the entries of `list`: they keep their place (a
// file of an older version leaves the fields it lacks as they were). False, `entries` to be
// dropped, when the file does not open or was not read whole.
template <class T>
bool LoadList(const std::vector<T>& list, std::vector<T>& entries, const char* path) {
  cDataFile file(OpenDataFileRead(path));
  if (!file) return false;
  FILE* f = file.Get();
  entries.clear();
  uint32_t count = 0;
  if (ReadCount(f, kMinRecordBytes, count)) {
    // Entries are made as they are read: a damaged count costs no more than the file holds.
    entries.reserve(RecordReserve<T>(count));
    for (uint32_t i = 0; i < count; ++i) {
      if (i < list.size())
        entries.push_back(list[i]);
      else
        entries.emplace_back();
      entries.back().Read(f);
      if (DataFileFailed(f)) break;
    }
  }
  if (!file.Close()) return false;
  if (g_bStripCR)
    for (auto& entry : entries) entry.StripCR();
  return true;
}

}  // namespace

cEdDatabase::cEdDatabase() {
  RegisterFields(kRecordVersion);
  SetDefault();
}

void cEdDatabase::RegisterFields(int) { ClearFieldList(); }

void cEdDatabase::SetDefault() {
  Clear();
  m_vAnimeSet.assign(1, cEdAnimeSet());
  m_vAnime.assign(2, cEdAnime());
  CheckedAt(m_vAnime, 0).m_strName = "なし";
  CheckedAt(m_vAnime, 1).m_strName = "アクションA";
  m_vCharaExcBmp.assign(2, cEdCharaExcBmp());
  m_vSwordType.assign(1, cEdSwordType());
  m_vEffect.assign(2, cEdEffect());
  m_vCharaEffect.assign(2, cEdCharaEffect());
  m_vScrEffect.assign(2, cEdScrEffect());
  m_vPicture.assign(2, cEdPicture());
  m_vSound.assign(2, cEdSound());
  m_vBgm.assign(2, cEdBgm());
}

int cEdDatabase::LoadAll(std::string* failedPath) {
  // The lists are read aside and taken over only when all ten files were whole.
  cEdDatabase read;
  bool ok = true;
  ForEachMember([&](auto member, const char* path) {
    if (!ok || LoadList(this->*member, read.*member, path)) return;
    ok = false;
    ReportLog("Load failed %s", path);
    if (failedPath)
      *failedPath = path;
    else
      ErrorBox(FailedListText(path).c_str());
  });
  if (!ok) return 0;
  ForEachMember([&](auto member, const char*) { (this->*member).swap(read.*member); });
  FixEffectKinds();
  return 1;
}

int cEdDatabase::SaveAll(std::vector<std::string>* failedPaths, std::vector<std::string>* keptPaths,
                         bool* otherSaving, std::vector<std::string>* stuckPaths) {
  if (otherSaving) *otherSaving = false;
  FixEffectKinds();
  cDataFileSet files(kDatabaseSaveRecord);
  ForEachList([&](auto& list, const char* path) {
    cDataFile file(files.Open(path));
    if (file) WriteRecords(file.Get(), list);
  });
  std::vector<std::string> failed, kept;
  if (files.Commit(&failed, &kept)) return 1;
  if (otherSaving) *otherSaving = files.OtherSaving();
  if (stuckPaths) stuckPaths->insert(stuckPaths->end(), files.Stuck().begin(), files.Stuck().end());
  for (const std::string& path : failed) ReportLog("Database file not saved: %s", path.c_str());
  if (kept.empty())
    ReportLog("The database was not saved: every list file keeps what it held");
  else
    ReportLog("The database was not saved: the old content of %d list files could not be put back and is kept aside",
              static_cast<int>(kept.size()));
  if (failedPaths) failedPaths->insert(failedPaths->end(), failed.begin(), failed.end());
  if (keptPaths) keptPaths->insert(keptPaths->end(), kept.begin(), kept.end());
  return 0;
}

// A list that lost its entry 0 (a file that stores no records) gets it back: every record that
// names an effect of these lists takes 0 for none, and the program must not end over it.
template <class T>
void KeepNoEffectEntry(std::vector<T>& list, const char* name) {
  if (!list.empty()) return;
  list.emplace_back();
  ReportLog("Database list %s held no entry: its entry 0 (no effect) is restored", name);
}

void cEdDatabase::FixEffectKinds() {
  KeepNoEffectEntry(m_vCharaEffect, "CharaEffect");
  KeepNoEffectEntry(m_vScrEffect, "ScrEffect");
  CheckedAt(m_vCharaEffect, 0).m_nKind = 0;
  CheckedAt(m_vScrEffect, 0).m_nKind = 0;
}

int16_t cEdDatabase::GetSwordTime(int16_t n) {
  std::vector<cEdSwordPos>& positions = CheckedAt(m_vSwordType, n).m_vPositions;
  int64_t total = 0;
  for (size_t i = 0; i < positions.size(); ++i) {
    total += CheckedAt(positions, static_cast<int>(i)).m_nTime;
    if (total >= kSwordTimeLimit) total = kSwordTimeLimit;
  }
  return static_cast<int16_t>(total);
}
