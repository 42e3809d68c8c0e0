// The play's generator: the C library's sequence, restarted by a seed, apart from the C
// library's own generator.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/runtime/play/PlayRandom.h"

namespace {

TEST(PlayRandomTest, SeedOneGivesTheCLibrarySequenceAndReseedingRestartsIt) {
  const int expected[] = {41, 18467, 6334, 26500, 19169};
  cPlayRandom random;
  for (int round = 0; round < 2; ++round) {
    random.Seed(1);
    for (int value : expected) EXPECT_EQ(value, random.Next()) << "round " << round;
  }
  g_PlayRandom.Seed(1);
  EXPECT_EQ(41, g_PlayRandom.Next());
}

TEST(PlayRandomTest, TheCLibrarysRandInBetweenDoesNotDisturbIt) {
  cPlayRandom random;
  random.Seed(1);
  srand(1);
  EXPECT_EQ(41, random.Next());
  for (int i = 0; i < 10; ++i) rand();
  srand(12345);
  EXPECT_EQ(18467, random.Next());
  rand();
  EXPECT_EQ(6334, random.Next());
}

}  // namespace
