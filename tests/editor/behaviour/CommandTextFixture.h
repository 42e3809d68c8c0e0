// A small project for the command-text tests: named database entries, palettes and variable
// names, and a builder of commands.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/Command.h"

namespace command_text_test {

// Builds a command of one kind with its parameters sized to the kind (all 0), time 0, not parallel.
class Cmd {
 public:
  explicit Cmd(int kind, int table = kTableMove);
  Cmd& Time(int time);
  Cmd& Parallel(int flag = 1);
  // Sets parameter `index`, growing the parameters when the kind has fewer.
  Cmd& P(int index, int value);
  Cmd& Text(const std::string& text);
  Cmd& NoParams();
  Cmd& Move(const std::function<void(cEdMove&)>& set);
  Cmd& Shot(const std::function<void(cEdShot&)>& set);
  operator const cEdCommand&() const { return m_Command; }
  const cEdCommand& Get() const { return m_Command; }

 private:
  cEdCommand m_Command;
};

// Installs the project below for each test and restores empty globals afterwards:
// - databases: AnimeSet "セットA", "セットB"; Anime "なし", "歩く" (3+4+5), "長い" (9000+2000+5);
//   SwordType "ショートソード", "ロングソード"; Effect "なし", "爆発" (10+20), "長時間" (40 x 999);
//   CharaEffect "なし", "揺れ" (first parameter 15); ScrEffect "なし", "波" (20); Picture "なし", "絵1";
//   Sound "なし", "ジャンプ音"; Bgm "なし", "曲1";
// - common palette: ten blocks "ブロック0".."ブロック9", characters and items "コモンキャラN" / "コモンアイテムN" (3 each);
// - stage palette: "ステージブロックN", "ステージキャラN", "ステージアイテムN" (3 each);
// - variable names: common "コモン0".."コモン4", stage "ステージ0".."ステージ4".
class CommandTextTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace command_text_test
