#include "model/Database.h"

#include <algorithm>

#include "foundation/MessageBoxes.h"
#include "foundation/ReportLog.h"
#include "model/BuildFlavour.h"
#include "model/LoadFailure.h"
#include "model/SaveFailure.h"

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

namespace {

// What keeps a file of data\database\ from being replaced, as the boxes of a start and of a save
// say it, and what the user can do about it.
const char kHeldFiles[] = "が別のプログラムに開かれているか、読み取り専用になっているか、同じ名前のフォルダに置き換わっています";
const char kLetGo[] = "そのプログラムを閉じるか、読み取り専用を外すかフォルダを取り除いてから";

void AddLines(std::string& text, const std::vector<std::string>& paths) {
  for (const std::string& path : paths) text += "\n" + path;
}

}  // namespace

std::string DatabaseStartText(const cSetStart& start, bool loaded) {
  // Another program is using the set (it may be saving it): nothing was looked at, nothing read.
  if (start.Result() == InterruptedSet::Busy)
    return "別のプログラムがデータベースを使用しています。\nそのプログラムが使い終わってから、もう一度起動してください。";
  std::string text;
  const std::vector<std::string>& stuck = start.Stuck();
  if (start.Unsettled()) {
    if (start.Result() == InterruptedSet::Unresolved) {
      text = "途中で終わったデータベースの保存を、完了することも取り消すこともできませんでした";
      // The files that kept it, each with why, and what to do about them.
      const std::vector<cSaveFailure>& blocking = start.Blocking();
      const std::string advice = SaveFailureAdvice(blocking);
      const std::string letGo = advice.empty() ? kLetGo : advice;
      if (start.FileInUse() && !blocking.empty())
        text += "。次のファイルを使えません：" + SaveFailureLines(blocking) + "\n" + letGo +
                "起動し直すと、保存を完了するか取り消せます。";
      else if (start.FileInUse())
        text += std::string("。data\\database\\ のファイル") + kHeldFiles + "。\n" + kLetGo +
                "起動し直すと、保存を完了するか取り消せます。";
      else if (start.StoppedPartway() && !blocking.empty())
        text += "。完了か取り消しの途中で、次のファイルを書き換えられませんでした：" + SaveFailureLines(blocking) + "\n" +
                letGo + "起動し直すと、完了か取り消しをもう一度試みます。";
      else if (start.StoppedPartway())
        text +=
            "。完了か取り消しの途中で、data\\database\\ のファイルを書き換えられませんでした。"
            "別のプログラムがそのファイルを開いているか、読み取り専用になっているおそれがあります。\n"
            "そのプログラムを閉じるか読み取り専用を外してから起動し直すと、完了か取り消しをもう一度試みます。";
      else
        text += "（必要なファイルが足りません）。";
    } else {
      text = std::string("データベースの保存記録 ") + kDatabaseSaveRecord +
             " が壊れているか、古い形式か、保存が作ったものでないファイルを指しているため、使いませんでした。";
    }
    text += "\n\ndata\\database\\ のデータベースのファイルは、保存前と保存後の内容が混ざっているおそれがあります。";
    // What was kept for a later start or save; what no save can go past is told apart below.
    int temporaries = 0;
    bool record = false;
    for (const std::string& path : start.Kept()) {
      if (std::find(stuck.begin(), stuck.end(), path) != stuck.end()) continue;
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
    // A save fails at once while any of them stands: they go first.
    std::string save = "\n\n";
    if (!stuck.empty()) {
      text += "\n\n次のものがあるため、データベースを保存できません。手で取り除いてください：";
      AddLines(text, stuck);
      save += "取り除いてから";
    }
    // A save of the databases ends the mix, but only in a program that goes on with them: one whose
    // databases did not load ends here.
    if (loaded) {
      // The game saves no databases: its user saves them in the editor.
      if constexpr (kGameBuild)
        save += "エディターでデータベースを保存すると、エディターが読み込んだ内容のまま保存され、混ざった状態は終わります。";
      else
        save += "データベースを保存すると、いま読み込まれている内容のまま保存され、混ざった状態は終わります。";
      text += save;
      if (record || temporaries > 0)
        text += "保存が済むと残したファイルは削除され、途中で終わった保存の前や後の内容には戻せなくなります。";
    }
  } else if (!stuck.empty()) {
    text = "次のものは削除できないので、手で取り除いてください：";
    AddLines(text, stuck);
  }
  return text;
}

std::string DatabaseSaveFailureText(const cDatabaseSaveFailure& failure) {
  if (failure.otherSaving)
    return "別のプログラムがデータベースを使用しているため、保存できませんでした。\nしばらくしてからもう一度保存してください。";
  std::string text;
  if (!failure.stuck.empty()) {
    text = "データベースを保存できませんでした！\n次のものがあるため保存できません。手で取り除いてから、もう一度保存してください：";
    AddLines(text, failure.stuck);
    return text;
  }
  // The set was saved as one: no file of it holds what this save wrote, but for the ones whose old
  // content could not be put back and those that had none and could not be removed again.
  text = failure.kept.empty() && failure.unremoved.empty()
             ? "データベースを保存できませんでした！データベースのファイルは、どれも保存前のままです。\n"
             : "データベースを保存できませんでした！元に戻せなかったファイルのほかは、保存前のままです。\n";
  text += "次のファイルに保存できませんでした！";
  if (failure.causes.size() == failure.failed.size())
    text += SaveFailureLines(failure.causes);
  else
    AddLines(text, failure.failed);
  // What keeps a file that could not be removed again keeps the next save from replacing it too.
  std::vector<cSaveFailure> obstacles = failure.causes;
  obstacles.insert(obstacles.end(), failure.unremoved.begin(), failure.unremoved.end());
  const std::string advice = SaveFailureAdvice(obstacles);
  text += "\n" + (advice.empty() ? std::string() : advice + "、") + "もう一度保存してください。";
  if (!failure.kept.empty()) {
    text += "\n元に戻せなかったファイルの元の内容は次のファイルに残っています：";
    for (const std::string& path : failure.kept) {
      text += "\n" + path;
      // A copy that could not be renamed stays a temporary of the save, which goes at the next
      // start or with the next save of its file.
      const std::string target = SaveTemporaryTarget(path);
      if (!target.empty()) text += "\n（次の起動時か、" + target + " の次の保存で削除されます）";
    }
  }
  if (!failure.unremoved.empty())
    text += "\n保存前になかったか空だった次のファイルは、削除できなかったため保存した内容のままです：" +
            SaveFailureLines(failure.unremoved);
  return text;
}

int LoadDatabasesAtStart(bool sweep, const char* failureText, bool* failureShown, bool* busy) {
  if (failureShown) *failureShown = false;
  if (busy) *busy = false;
  const std::unique_ptr<cSetStart> start = MakeDatabaseStart();
  if (start->Result() == InterruptedSet::Busy) {
    // Another program is using the set: its files are not read, and the program cannot go on.
    ErrorBox(DatabaseStartText(*start).c_str());
    if (failureShown) *failureShown = true;
    if (busy) *busy = true;
    return 0;
  }
  if (sweep && !start->Unsettled()) {
    const char* const folders[] = {kDatabaseFolder, nullptr};
    RemoveStaleTemporaries(folders);
  }
  std::string failed;
  const int loaded = g_Database.LoadAll(&failed);
  // No box while the lock is held: a save in another program would wait on it without a word.
  start->Release();
  const std::string told = DatabaseStartText(*start, loaded != 0);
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

int cEdDatabase::SaveAll(cDatabaseSaveFailure* failure) {
  if (failure) *failure = cDatabaseSaveFailure();
  FixEffectKinds();
  cDataFileSet files(kDatabaseSaveRecord);
  ForEachList([&](auto& list, const char* path) {
    cDataFile file(files.Open(path));
    if (file) WriteRecords(file.Get(), list);
  });
  std::vector<std::string> failed, kept;
  if (files.Commit(&failed, &kept)) return 1;
  for (const std::string& path : failed) ReportLog("Database file not saved: %s", path.c_str());
  const std::vector<cSaveFailure>& unremoved = files.Unremoved();
  if (kept.empty() && unremoved.empty())
    ReportLog("The database was not saved: every list file keeps what it held");
  if (!kept.empty())
    ReportLog("The database was not saved: the old content of %d list files could not be put back and is kept aside",
              static_cast<int>(kept.size()));
  for (const cSaveFailure& file : unremoved)
    ReportLog("The database was not saved: %s had no content before and holds the new one", file.path.c_str());
  if (failure) {
    failure->failed = failed;
    failure->unreplaceable = files.Unreplaceable();
    failure->causes = files.Failures();
    failure->kept = kept;
    failure->unremoved = unremoved;
    failure->stuck = files.Stuck();
    failure->otherSaving = files.OtherSaving();
  }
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
