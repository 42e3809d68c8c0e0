// The play's memo of cosines gives what the runtime's cosine gives, bit for bit: for many angles
// asked again and again (their slots taken over by others between), and for an angle kept under
// one x87 control word and asked under another (another rounding gives another cosine).
#include "game/runtime/play/CosineMemo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

uint64_t Bits(double x) {
  uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

void SetX87ControlWord(uint16_t word) { __asm__ __volatile__("fldcw %0" : : "m"(word)); }

TEST(CosineMemoTest, GivesTheRuntimesCosineBitForBit) {
  constexpr double kPi = 3.14159265358979323846;
  std::vector<double> angles = {0.0, -0.0, 1.0, -1.0, kPi / 2, kPi, 1e-300, 1e300, 4e-320,
                                std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
  // The angles of the circling moves (phase / n + offset degrees, in radians) and random ones.
  for (int n : {1, 3, 10})
    for (double phase = 0; phase < 360.0 * n; phase += 0.9 * n)
      for (double offset : {0.0, 90.0, 270.0}) angles.push_back(kPi / 180 * (phase / n + offset));
  std::mt19937_64 random(20261218);
  std::uniform_real_distribution<double> wide(-1e4, 1e4);
  for (int i = 0; i < 20000; ++i) angles.push_back(wide(random));
  cCosineMemo memo;
  size_t differ = 0;
  for (int pass = 0; pass < 3; ++pass)
    for (double angle : angles) differ += Bits(memo.Cos(angle)) != Bits(std::cos(angle));
  EXPECT_EQ(0u, differ) << "of " << 3 * angles.size();
}

TEST(CosineMemoTest, AnAngleKeptUnderOneControlWordIsComputedAgainUnderAnother) {
  const uint16_t word = cCosineMemo::X87ControlWord();
  const uint16_t towardsZero = static_cast<uint16_t>(word | 0xC00u);  // rounding control: towards zero
  std::vector<double> angles;
  for (int i = 1; i <= 64; ++i) angles.push_back(0.37 * i);
  std::vector<uint64_t> full, rounded;
  for (double angle : angles) full.push_back(Bits(std::cos(angle)));
  SetX87ControlWord(towardsZero);
  for (double angle : angles) rounded.push_back(Bits(std::cos(angle)));
  SetX87ControlWord(word);
  ASSERT_NE(full, rounded) << "the rounding changes the runtime's cosine";
  cCosineMemo memo;
  std::vector<uint64_t> keptFull, askedRounded, askedFull;
  for (double angle : angles) keptFull.push_back(Bits(memo.Cos(angle)));
  SetX87ControlWord(towardsZero);
  for (double angle : angles) askedRounded.push_back(Bits(memo.Cos(angle)));
  SetX87ControlWord(word);
  for (double angle : angles) askedFull.push_back(Bits(memo.Cos(angle)));
  EXPECT_EQ(full, keptFull);
  EXPECT_EQ(rounded, askedRounded);
  EXPECT_EQ(full, askedFull);
}

}  // namespace
