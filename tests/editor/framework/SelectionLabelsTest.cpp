// Labels of database, palette and variable selections, and the previous/next stepping of a
// record page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/framework/SelectionLabels.h"
#include "model/VarName.h"

namespace {

using Strings = std::vector<std::string>;

// Makes one default-constructed record per name, in the order given, so a name's position in the
// braces is its entry index in the tests below. R needs only a member m_strName that takes a C
// string.
template <class R>
std::vector<R> Named(std::initializer_list<const char*> names) {
  std::vector<R> records(names.size());
  size_t i = 0;
  for (const char* name : names) records[i++].m_strName = name;
  return records;
}

TEST(SelectionLabels, DatabaseLabelTable) {
  SetRecordVersion(kRecordVersion, 0);
  const auto anime = Named<cEdAnime>({"a", "b", "c", "d"});
  const auto sets = Named<cEdAnimeSet>({"a", "b"});
  // 101 entries, so that index 100 is the first to need three digits.
  std::vector<cEdAnime> hundred(101);
  hundred[100].m_strName = "x";
  const auto unnamed = Named<cEdAnime>({"a", ""});
  struct Case {
    const char* what;
    Strings labels;
    Strings expected;
  };
  // Starts from a list that already has a row, so each case also shows that MakeDbLabels replaces
  // the labels instead of adding to them. The number printed is the entry's index plus base,
  // padded with zeros to width.
  auto make = [](const auto& list, const char* first, int from, int width, int base) {
    Strings labels = {"stale"};
    MakeDbLabels(labels, list, first, from, width, base);
    return labels;
  };
  // A first text takes the place of entry 0's row, so four animations still give four rows and the
  // next one is "01 b". With from at 4 and four entries nothing is left, and the list comes back
  // empty. A width of 2 does not cut index 100, which prints as "100 x".
  const Case cases[] = {
      {"first text", make(anime, "なし", 0, 2, 0), {"なし", "01 b", "02 c", "03 d"}},
      {"from entry 1", make(anime, nullptr, 1, 3, 0), {"001 b", "002 c", "003 d"}},
      {"numbered from 1", make(sets, nullptr, 0, 3, 1), {"001 a", "002 b"}},
      {"width is a minimum", Strings(1, make(hundred, nullptr, 0, 2, 0)[100]), {"100 x"}},
      {"empty name", make(unnamed, nullptr, 0, 2, 0), {"00 a", "01 "}},
      {"exactly first entries", make(anime, nullptr, 4, 3, 0), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, c.labels) << c.what;
}

TEST(SelectionLabels, UsesOfTheDatabaseLists) {
  SetRecordVersion(kRecordVersion, 0);
  cEdDatabase database;
  // 炎 is entry 0 and appears in none of the expected lists, because the fixed first text stands in
  // its row. The single animation set is also entry 0 but is listed, as number 01, since that use
  // counts from 1.
  database.m_vEffect = Named<cEdEffect>({"炎", "水"});
  database.m_vBgm = Named<cEdBgm>({"a", "b"});
  database.m_vAnimeSet = Named<cEdAnimeSet>({"歩き"});
  const struct {
    cDbLabelUse use;
    Strings expected;
  } cases[] = {
      {DbLabels::kEffectOrClear, {"エフェクトの消去", "001 水"}},
      {DbLabels::kEffectOrNone, {"なし", "01 水"}},
      {DbLabels::kBgmOrStop, {"BGMの停止", "001 b"}},
      {DbLabels::kAnimeSetPage, {"01 歩き"}},
  };
  for (const auto& c : cases) {
    Strings labels;
    MakeDbLabels(labels, database, c.use);
    EXPECT_EQ(c.expected, labels) << c.use.list;
  }
}

// Leaving out entry 0 does not shift the numbers: gold is entry 4 and stays "004". An entry
// without a name keeps its row, with the blank after the number.
TEST(SelectionLabels, NameLabelsSkipEntryZero) {
  SetRecordVersion(kRecordVersion, 0);
  Strings labels;
  MakeNameLabels(labels, Named<cEdVarName>({"reserved", "hp", "mp", "", "gold"}));
  EXPECT_EQ((Strings{"001 hp", "002 mp", "003 ", "004 gold"}), labels);
  // The list still holds the four rows of the call before; a table with only the reserved entry
  // has to empty it.
  MakeNameLabels(labels, Named<cEdVarName>({"reserved"}));
  EXPECT_TRUE(labels.empty());
}

TEST(SelectionLabels, AddWrapTable) {
  // Both ends of the range 1 to 4 belong to it: one below 1 is 4, and one above 4 is 1.
  const struct {
    int value, delta, expected;
  } cases[] = {{1, -1, 4}, {4, 1, 1}, {2, 1, 3}, {1, 1, 2}};
  for (const auto& c : cases) {
    int value = c.value;
    // The new value is both returned and written back to the first argument, so each is checked.
    EXPECT_EQ(c.expected, AddWrap(value, c.delta, 1, 4));
    EXPECT_EQ(c.expected, value);
  }
  // In a range of one value a step either way comes back to that value.
  int single = 1;
  EXPECT_EQ(1, AddWrap(single, 1, 1, 1));
  EXPECT_EQ(1, AddWrap(single, -1, 1, 1));
}

// A control of the stand-in page that edits the working record's name.
class NameCtrl : public cControl {
 public:
  // The string shown plays the part of the control's text. DataToCtrl overwrites it, so an edit
  // has to go through CtrlToData first or it is lost.
  void DataToCtrl() override { shown = *target; }
  void CtrlToData() override { *target = shown; }
  // Not owned, and followed without a null check in both directions, so it must be set before the
  // first transfer.
  std::string* target = nullptr;
  std::string shown;
};

// A record page without a window: its records, working copy, one control and a paint count.
class StandInPage : public cDialog {
 public:
  // The control is tied to the page's working copy, not to an entry of the list: an edit reaches
  // the records only when the working copy is stored. The page keeps just the address of the list,
  // so the list must outlive it.
  explicit StandInPage(std::vector<cEdVarName>& records) : m_lpRecords(&records) {
    name.target = &m_Work.m_strName;
    AddCtrl(&name);
  }
  void SetRecord(const cEdVarName& record) {
    m_Work = record;
    ++loads;
  }
  void OnPaint() override { ++paints; }

  std::vector<cEdVarName>* m_lpRecords;
  cEdVarName m_Work;
  NameCtrl name;
  int loads = 0;
  int paints = 0;
};

TEST(SelectionLabels, NavigateRecordWrapsOverEntriesOneToLast) {
  SetRecordVersion(kRecordVersion, 0);
  // A real window is needed because the number is read back as window text. It is created without
  // WS_VISIBLE, so it does not appear on the screen.
  HWND labelWnd = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr, nullptr, nullptr);
  cControl label;
  label.m_hWnd = labelWnd;
  auto labelText = [&] {
    char text[32] = "";
    GetWindowTextA(labelWnd, text, sizeof text);
    return std::string(text);
  };

  // With five records the steps run over entries 1 to 4, so -1 from 1 gives 4 and +1 from 4 gives
  // 1. With two records entry 1 is the only stop, and both directions return to it.
  const struct {
    int size, from, step, to;
  } cases[] = {{5, 1, -1, 4}, {5, 4, 1, 1}, {5, 2, 1, 3}, {2, 1, -1, 1}, {2, 1, 1, 1}};
  for (const auto& c : cases) {
    std::vector<cEdVarName> records(static_cast<size_t>(c.size));
    for (int i = 0; i < c.size; ++i) records[static_cast<size_t>(i)].m_strName = "n" + std::to_string(i);
    StandInPage page(records);
    int index = c.from;
    cEdVarName* current = &records[static_cast<size_t>(index)];
    // This fills the working copy but not the control, and counts as the first load.
    page.SetRecord(*current);
    page.name.shown = "edited";  // the user's edit, not stored yet

    // The order inside matters: control to working copy, working copy to the old entry, then the
    // new entry into the working copy and the control. Loading first would lose the edit.
    NavigateRecord(&current, &index, c.step, page, &label);
    EXPECT_EQ(c.to, index) << c.size << " " << c.from;
    EXPECT_EQ(&records[static_cast<size_t>(c.to)], current);
    if (c.to != c.from) {
      EXPECT_EQ("edited", records[static_cast<size_t>(c.from)].m_strName) << "the edit is stored";
    }
    // When the step ends where it began, the entry just stored is loaded again, so the working
    // copy reads "edited" and not "n1".
    EXPECT_EQ(c.to == c.from ? "edited" : "n" + std::to_string(c.to), page.m_Work.m_strName);
    EXPECT_EQ(page.m_Work.m_strName, page.name.shown) << "the controls show the loaded record";
    EXPECT_EQ("No." + std::to_string(c.to), labelText());
    EXPECT_EQ(1, page.paints);
    // One load is the test's own SetRecord above, the other comes from the step.
    EXPECT_EQ(2, page.loads);
    EXPECT_EQ("n0", records[0].m_strName) << "entry 0 is never visited";
  }

  // Without a label nothing is numbered.
  std::vector<cEdVarName> records(3);
  StandInPage page(records);
  int index = 1;
  cEdVarName* current = &records[1];
  SetWindowTextA(labelWnd, "same");
  // The cast gives the null argument a control's type. The step itself must still take place.
  NavigateRecord(&current, &index, 1, page, static_cast<cControl*>(nullptr));
  EXPECT_EQ(2, index);
  EXPECT_EQ("same", labelText());
  DestroyWindow(labelWnd);
}

}  // namespace
