// A test program of one test that passes and one, run only when asked, that fails: the program
// whose end tests/tools/held_at_its_end_test.sh holds back.
#include <gtest/gtest.h>

TEST(HeldAtItsEndTest, Passes) { SUCCEED(); }

TEST(HeldAtItsEndTest, DISABLED_Fails) { ADD_FAILURE() << "the failure asked for"; }
