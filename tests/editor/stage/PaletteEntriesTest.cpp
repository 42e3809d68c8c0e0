// The entry operations of the palette windows without a window: cut and insert across the
// common and stage palettes, the source correction of a paste, deletion with the selection and
// the copy source following, the entry count and the rows it takes.
#include <gtest/gtest.h>

#include <string>

#include "editor/stage/PaletteEntries.h"
#include "editor/stage/StageDocument.h"
#include "model/Inheritance.h"
#include "model/PaletteFiles.h"
#include "model/PrjOption.h"
#include "model/Stage.h"

namespace {

class PaletteEntriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_PrjOption.SetDefault();
    g_CommonPalette.SetDefault();
    g_StageDocument.Reset();
    g_Stage.SetDefault();
    g_Stage.SetSize(20, 15, 0, 0);
    // Four named blocks in each palette: "c0".."c3" and "s0".."s3".
    Fill(g_CommonPalette.m_vBlock, "c");
    Fill(g_Stage.m_vPaletteBlock, "s");
  }
  static void Fill(std::vector<cEdBlock>& list, const char* prefix) {
    list.assign(4, g_PrjOption.m_DefBlock);
    for (size_t i = 0; i < list.size(); ++i) {
      list[i].m_strName = prefix + std::to_string(i);
      list[i].m_sGraphic = static_cast<int16_t>(i + 1);
    }
  }
  static std::string Names(const std::vector<cEdBlock>& list) {
    std::string names;
    for (const cEdBlock& b : list) names += b.m_strName + " ";
    return names;
  }
  static void Copy(const cPaletteEntries& palette, int i, int cut) {
    palette.CopyToBuffer(i);
    cStageDocument& doc = g_StageDocument;
    doc.m_bCopyValid = 1;
    doc.m_bCopyCut = cut;
    doc.m_nCopySource = i;
    doc.m_nCopyPalette = palette.m_nPaletteKind;
  }

  cPaletteEntries m_Common{kCommonPalette, 0};
  cPaletteEntries m_Stage{kStagePalette, 0};
  cStageDocument& m_Doc = g_StageDocument;
};

TEST_F(PaletteEntriesTest, CutAndInsertMovesAnEntryFromCommonToStage) {
  Copy(m_Common, 2, 1);
  m_Stage.InsertCopied(1);
  EXPECT_EQ("s0 c2 s1 s2 s3 ", Names(g_Stage.m_vPaletteBlock));
  EXPECT_EQ("c0 c1 c3 ", Names(g_CommonPalette.m_vBlock));
  EXPECT_EQ(0, m_Doc.m_bCopyValid);
  EXPECT_EQ(0, m_Doc.m_bCopyCut);
  // Within one palette the cut entry's shifted place is the one deleted.
  Copy(m_Stage, 3, 1);
  m_Stage.InsertCopied(0);
  EXPECT_EQ("s2 s0 c2 s1 s3 ", Names(g_Stage.m_vPaletteBlock));
}

TEST_F(PaletteEntriesTest, ACopyStaysValidForAnotherInsert) {
  Copy(m_Common, 1, 0);
  m_Common.InsertCopied(999);
  m_Common.InsertCopied(999);
  EXPECT_EQ("c0 c1 c2 c3 c1 c1 ", Names(g_CommonPalette.m_vBlock));
  EXPECT_EQ(1, m_Doc.m_bCopyValid);
  // An insertion before the source moves the source with its entry.
  m_Common.InsertNewEntry(0);
  EXPECT_EQ(2, m_Doc.m_nCopySource);
}

TEST_F(PaletteEntriesTest, PasteCorrectsTheInheritanceSource) {
  struct cCase {
    int palette, source, expected;
  } const cases[] = {
      {kStagePalette, kPaletteStage, kPaletteNone},
      {kStagePalette, kPaletteCommon, kPaletteCommon},
      {kCommonPalette, kPaletteCommon, kPaletteNone},
      {kCommonPalette, kPaletteStage, kPaletteNone},
  };
  for (const cCase& c : cases) {
    SCOPED_TRACE(c.palette * 10 + c.source);
    g_Stage.m_vPaletteBlock[3].m_cInheritSource = static_cast<char>(c.source);
    g_Stage.m_vPaletteBlock[3].m_sInheritIndex = 1;
    Copy(m_Stage, 3, 0);
    const cPaletteEntries target(c.palette, 0);
    target.PasteEntry(50);  // past the end: the last entry
    const std::vector<cEdBlock>& list = c.palette == kStagePalette ? g_Stage.m_vPaletteBlock : g_CommonPalette.m_vBlock;
    EXPECT_EQ("s3", list.back().m_strName);
    EXPECT_EQ(c.expected, list.back().m_cInheritSource);
    Fill(g_CommonPalette.m_vBlock, "c");
  }
}

TEST_F(PaletteEntriesTest, DeletingMovesTheSelectionAndTheCopySource) {
  m_Stage.Select(2);
  EXPECT_EQ("s2", m_Doc.m_vBlockPattern[0].m_strName);
  m_Stage.DeleteEntry(2);
  EXPECT_EQ(0, m_Doc.m_nSelectEntry);
  EXPECT_EQ("s0", m_Doc.m_vBlockPattern[0].m_strName);
  // An entry above the selection and the copy source shifts both down.
  m_Stage.Select(2);  // "s3" now
  Copy(m_Stage, 2, 0);
  m_Stage.DeleteEntry(1);
  EXPECT_EQ(1, m_Doc.m_nSelectEntry);
  EXPECT_EQ(1, m_Doc.m_nCopySource);
  EXPECT_EQ("s3", m_Doc.m_vBlockPattern[0].m_strName);
  // Deleting the copied entry empties the buffer; an index past the end changes nothing.
  m_Stage.DeleteEntry(1);
  EXPECT_EQ(0, m_Doc.m_bCopyValid);
  m_Stage.DeleteEntry(10);
  EXPECT_EQ("s0 ", Names(g_Stage.m_vPaletteBlock));
  // The common palette's selection is not this palette's.
  m_Common.Select(3);
  m_Stage.DeleteEntry(0);
  EXPECT_EQ(3, m_Doc.m_nSelectEntry);
}

TEST_F(PaletteEntriesTest, PickingAStageEntryGivesTheProjectsPlacedInheritance) {
  m_Stage.Select(2);
  const cEdBlock& pen = m_Doc.m_vBlockPattern[0];
  EXPECT_EQ(g_PrjOption.DefInheritPalette(InheritStagePlaced, 0), pen.m_cInheritSource);
  EXPECT_EQ(2, pen.m_sInheritIndex);
  EXPECT_EQ(1, m_Doc.m_nPatternWidth);
  EXPECT_EQ(1, m_Doc.m_nPatternHeight);
}

TEST_F(PaletteEntriesTest, EntryCountAndRows) {
  m_Common.SetEntryCount(1);
  EXPECT_EQ(2, m_Common.EntryCount());
  EXPECT_EQ(1, m_Doc.m_bCommonPaletteModified);
  m_Stage.SetEntryCount(999);
  EXPECT_EQ(1000, m_Stage.EntryCount());
  EXPECT_EQ(g_PrjOption.DefInheritPalette(InheritNewStageEntry, 0), g_Stage.m_vPaletteBlock[999].m_cInheritSource);
  EXPECT_EQ(1, m_Doc.m_bStageModified);
  const int rows[][2] = {{0, 1}, {1, 1}, {8, 1}, {9, 2}, {16, 2}, {17, 3}, {1000, 125}};
  for (const auto& r : rows) EXPECT_EQ(r[1], cPaletteEntries::Rows(r[0])) << r[0];
}

}  // namespace
