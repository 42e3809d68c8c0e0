#include "model/SaveFailure.h"

#include <algorithm>

#include "foundation/Record.h"

namespace {

// What the boxes say of one obstacle: the note after a file's path, the sentence of a single
// file's box, and what the user can do: as a clause that "、" follows, and as one that "から" ends.
struct ObstacleWords {
  SaveObstacle obstacle;
  const char* note;
  const char* sentence;
  const char* remedy;      // "そのプログラムを閉じ"
  const char* remedyThen;  // "そのプログラムを閉じて"
};

constexpr ObstacleWords kObstacleWords[] = {
    {SaveObstacle::Held, "別のプログラムに開かれています", "別のプログラムがこのファイルを開いています。",
     "そのプログラムを閉じ", "そのプログラムを閉じて"},
    {SaveObstacle::ReadOnly, "読み取り専用になっています", "このファイルは読み取り専用です。", "読み取り専用を外し",
     "読み取り専用を外して"},
    {SaveObstacle::Folder, "同じ名前のフォルダがあります", "同じ名前のフォルダがあります。", "そのフォルダを取り除き",
     "そのフォルダを取り除いて"},
    {SaveObstacle::NoRoom, "ディスクの空きが足りません", "ディスクの空きが足りません。", "ディスクの空きを増やし",
     "ディスクの空きを増やして"},
    {SaveObstacle::Unreadable, "読み取れません", "このファイルを読み取れません。",
     "そのファイルを開いているプログラムを閉じ", "そのファイルを開いているプログラムを閉じて"},
    {SaveObstacle::Denied, "書き換えるアクセス許可がありません", "このファイルを書き換えるアクセス許可がありません。",
     "ファイルとフォルダのアクセス許可を変更し", "ファイルとフォルダのアクセス許可を変更して"},
};

// The words of an obstacle; null for Unknown, of which only the system's error can be told.
const ObstacleWords* WordsOf(SaveObstacle obstacle) {
  for (const ObstacleWords& words : kObstacleWords)
    if (words.obstacle == obstacle) return &words;
  return nullptr;
}

std::string Note(const cSaveFailure& failure) {
  if (const ObstacleWords* words = WordsOf(failure.obstacle)) return words->note;
  return failure.error ? "書き込めませんでした：エラー " + std::to_string(failure.error) : "書き込めませんでした";
}

}  // namespace

std::string SaveFailureLines(const std::vector<cSaveFailure>& failures) {
  std::string lines;
  for (const cSaveFailure& failure : failures) lines += "\n" + failure.path + "（" + Note(failure) + "）";
  return lines;
}

std::string SaveFailureAdvice(const std::vector<cSaveFailure>& failures) {
  std::vector<const ObstacleWords*> remedies;
  for (const cSaveFailure& failure : failures) {
    const ObstacleWords* words = WordsOf(failure.obstacle);
    if (words && std::find(remedies.begin(), remedies.end(), words) == remedies.end()) remedies.push_back(words);
  }
  std::string advice;
  for (size_t i = 0; i < remedies.size(); ++i) {
    const bool last = i + 1 == remedies.size();
    advice += last ? std::string(remedies[i]->remedyThen) + "から" : std::string(remedies[i]->remedy) + "、";
  }
  return advice;
}

std::string SaveFailureText(const cSaveFailure& failure) {
  const ObstacleWords* words = WordsOf(failure.obstacle);
  const std::string advice = SaveFailureAdvice({failure});
  return failure.path + " の保存に失敗しました！\n" + (words ? words->sentence : Note(failure) + "。") +
         "ファイルは保存前のままです。\n" + (advice.empty() ? "" : advice + "、") + "もう一度保存してください。";
}

std::string SaveFailureText(const std::string& path) {
  const cSaveFailure last = LastSaveFailure();
  return SaveFailureText(last.path == path ? last : cSaveFailure{path, FindSaveObstacle(path, 0), 0});
}
