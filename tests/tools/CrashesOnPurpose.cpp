// A test program whose one test crashes on purpose: it calls code at 0xDEAD0000, where there is
// none. The program that tests/tools/crashing_test_program_test.sh runs.
#include <gtest/gtest.h>

#include <cstdint>

TEST(CrashesOnPurposeTest, CallsCodeWhereThereIsNone) {
  void (*volatile nowhere)() = reinterpret_cast<void (*)()>(static_cast<uintptr_t>(0xDEAD0000u));
  nowhere();
  ADD_FAILURE() << "the call came back";
}
