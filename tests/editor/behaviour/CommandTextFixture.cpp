/*
 * Builds sample commands and fills the program's global lists with a few named records for tests
 * that turn commands into text. Each Cmd setter changes the one command the builder holds and
 * returns the builder, so calls chain and a later call overrides an earlier one. SetUp replaces
 * the contents of the database, palette and variable-name lists, and TearDown empties them again.
 * A record's position in its list is the index that commands refer to, so the order of the names
 * is part of what the tests expect.
 */
#include "CommandTextFixture.h"

#include <initializer_list>

#include "editor/model/VarNames.h"
#include "model/Database.h"
#include "model/PaletteFiles.h"
#include "model/Stage.h"

namespace command_text_test {

// The parameter count depends on table and kind together, so both are needed here. Time and
// parallel flag are set to 0 explicitly, which keeps the expected lines independent of the
// defaults of a new command.
Cmd::Cmd(int kind, int table) {
  m_Command.m_cTable = static_cast<char>(table);
  m_Command.m_cKind = static_cast<char>(kind);
  m_Command.m_vnParam.assign(static_cast<size_t>(CommandParamCount(table, kind)), 0);
  m_Command.m_sTime = 0;
  m_Command.m_cParallel = 0;
}

// The time is cut to 16 bits, as the command stores it: INT_MIN becomes 0 and INT_MAX becomes -1.
Cmd& Cmd::Time(int time) {
  m_Command.m_sTime = static_cast<int16_t>(time);
  return *this;
}

Cmd& Cmd::Parallel(int flag) {
  m_Command.m_cParallel = static_cast<char>(flag);
  return *this;
}

// The index must not be negative, because the cast would turn it into a huge size. After NoParams,
// P(6, 1) gives seven parameters, of which the first six are 0.
Cmd& Cmd::P(int index, int value) {
  const size_t at = static_cast<size_t>(index);
  if (m_Command.m_vnParam.size() <= at) m_Command.m_vnParam.resize(at + 1, 0);
  m_Command.m_vnParam[at] = value;
  return *this;
}

Cmd& Cmd::Text(const std::string& text) {
  m_Command.m_strText = text;
  return *this;
}

Cmd& Cmd::NoParams() {
  m_Command.m_vnParam.clear();
  return *this;
}

// The detail is created on first use and then kept, so a second call adds to the earlier changes.
// A kind that has no movement detail gets one as well if a test asks for it.
Cmd& Cmd::Move(const std::function<void(cEdMove&)>& set) {
  if (!m_Command.m_pMove) CreateMove(m_Command.m_pMove);
  set(*m_Command.m_pMove);
  return *this;
}

// Works like Move for the shot detail; a command can be given both.
Cmd& Cmd::Shot(const std::function<void(cEdShot&)>& set) {
  if (!m_Command.m_pShot) CreateShot(m_Command.m_pShot);
  set(*m_Command.m_pShot);
  return *this;
}

namespace {

// The old list is dropped first, so running it for every test does not pile up entries, and the
// first name gets index 0.
template <class Record>
void Names(std::vector<Record>& list, std::initializer_list<const char*> names) {
  list.clear();
  for (const char* name : names) {
    list.emplace_back();
    list.back().m_strName = name;
  }
}

template <class Record>
void Numbered(std::vector<Record>& list, const std::string& stem, int count) {
  list.clear();
  for (int i = 0; i < count; ++i) {
    list.emplace_back();
    list.back().m_strName = stem + std::to_string(i);
  }
}

// Frames get a time and otherwise keep their defaults; an empty list of times leaves the record
// with no frames.
template <class Record>
void Frames(Record& record, std::initializer_list<int> times) {
  record.m_vFrames.clear();
  for (int time : times) {
    record.m_vFrames.emplace_back();
    record.m_vFrames.back().m_nTime = time;
  }
}

}  // namespace

void CommandTextTest::SetUp() {
  cEdDatabase& db = g_Database;
  Names(db.m_vAnimeSet, {"セットA", "セットB"});
  Names(db.m_vAnime, {"なし", "歩く", "長い"});
  // Frames are added after the names because Names rebuilds the list. This entry lasts 3 + 4 + 5 =
  // 12.
  Frames(db.m_vAnime[1], {3, 4, 5});
  // The sum is 11005, above the 9999 at which the text for an anime's time stops.
  Frames(db.m_vAnime[2], {9000, 2000, 5});
  Names(db.m_vSwordType, {"ショートソード", "ロングソード"});
  Names(db.m_vEffect, {"なし", "爆発", "長時間"});
  Frames(db.m_vEffect[0], {});
  Frames(db.m_vEffect[1], {10, 20});
  // Forty frames of 999 make 39960, which does not fit in a signed 16-bit time and wraps to 39960
  // - 65536 = -25576.
  db.m_vEffect[2].m_vFrames.assign(40, cEdEffectFrame());
  for (cEdEffectFrame& frame : db.m_vEffect[2].m_vFrames) frame.m_nTime = 999;
  Names(db.m_vCharaEffect, {"なし", "揺れ"});
  db.m_vCharaEffect[0].m_naParam[0] = 0;
  // The first parameter serves as the effect's duration: 15 for one run, 30 when it runs there and
  // back.
  db.m_vCharaEffect[1].m_naParam[0] = 15;
  Names(db.m_vScrEffect, {"なし", "波"});
  db.m_vScrEffect[0].m_naParam[0] = 0;
  db.m_vScrEffect[1].m_naParam[0] = 20;
  Names(db.m_vPicture, {"なし", "絵1"});
  Names(db.m_vSound, {"なし", "ジャンプ音"});
  Names(db.m_vBgm, {"なし", "曲1"});

  // Ten blocks give the indexes 0 to 9, so a command that names block 12 is past the end.
  Numbered(g_CommonPalette.m_vBlock, "ブロック", 10);
  Numbered(g_CommonPalette.m_vChara, "コモンキャラ", 3);
  Numbered(g_CommonPalette.m_vItem, "コモンアイテム", 3);
  Numbered(g_Stage.m_vPaletteBlock, "ステージブロック", 3);
  Numbered(g_Stage.m_vPaletteChara, "ステージキャラ", 3);
  Numbered(g_Stage.m_vPaletteItem, "ステージアイテム", 3);

  Numbered(g_VarNames, "コモン", 5);
  Numbered(g_Stage.m_vVarName, "ステージ", 5);
}

void CommandTextTest::TearDown() {
  // This empties every list the database hands out, including ones SetUp does not fill. The
  // palettes and variable names below lie outside the database, so a list added for them in SetUp
  // needs its own line here.
  g_Database.ForEachList([](auto& list, const char*) { list.clear(); });
  g_CommonPalette.m_vBlock.clear();
  g_CommonPalette.m_vChara.clear();
  g_CommonPalette.m_vItem.clear();
  g_Stage.m_vPaletteBlock.clear();
  g_Stage.m_vPaletteChara.clear();
  g_Stage.m_vPaletteItem.clear();
  g_VarNames.clear();
  g_Stage.m_vVarName.clear();
}

}  // namespace command_text_test
