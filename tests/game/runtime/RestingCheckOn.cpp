// The test programs that play stages link this: every appearance walk of their plays checks the
// characters it passed over (cRestingCheck), and the test during which one should have been
// visited fails, naming it.
#include <gtest/gtest.h>

#include "game/runtime/objects/RestingCheck.h"

namespace {

// The first few of a test, so that one missed change does not fill the log.
void FailTheTest(const char* what) {
  static const testing::TestInfo* test = nullptr;
  static int reported = 0;
  const testing::TestInfo* now = testing::UnitTest::GetInstance()->current_test_info();
  if (now != test) {
    test = now;
    reported = 0;
  }
  if (reported++ < 3) ADD_FAILURE() << "a walk passed over a character it should have visited: " << what;
}

const bool g_bInstalled = (cRestingCheck::Install(FailTheTest), true);

}  // namespace
