// Worker threads: start, wait, suspend and the orderly exit with its fallback.
#include <gtest/gtest.h>

#include <atomic>

#include "foundation/Thread.h"

namespace {

std::atomic<int> s_Loops{0};

unsigned __stdcall PumpUntilQuit(void*) {
  MSG msg;
  PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // makes the queue
  for (;;) {
    ++s_Loops;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message == WM_QUIT) return 7;
    Sleep(1);
  }
}

unsigned __stdcall IgnoreEverything(void*) {
  for (;;) Sleep(1);
}

unsigned __stdcall Finish(void* arg) {
  Sleep(20);
  *static_cast<int*>(arg) = 1;
  return 0;
}

TEST(Thread, WaitReturnsWhenTheThreadHasEnded) {
  cThread t;
  int done = 0;
  ASSERT_EQ(1, t.Start(Finish, &done));
  EXPECT_NE(nullptr, t.m_hThread);
  EXPECT_NE(0u, t.m_dwThreadId);
  t.Wait();
  EXPECT_EQ(1, done);
  EXPECT_EQ(nullptr, t.m_hThread);
}

TEST(Thread, ExitEndsAThreadThatReadsItsQueue) {
  cThread t;
  ASSERT_EQ(1, t.Start(PumpUntilQuit, nullptr));
  HANDLE copy;
  DuplicateHandle(GetCurrentProcess(), t.m_hThread, GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS);
  while (s_Loops == 0) Sleep(1);
  t.Exit();
  EXPECT_EQ(nullptr, t.m_hThread);
  DWORD code = 0;
  GetExitCodeThread(copy, &code);
  EXPECT_EQ(7u, code) << "the thread ended by itself";
  CloseHandle(copy);
}

TEST(Thread, ExitResumesASuspendedThreadFirst) {
  cThread t;
  s_Loops = 0;
  ASSERT_EQ(1, t.Start(PumpUntilQuit, nullptr));
  while (s_Loops == 0) Sleep(1);
  EXPECT_EQ(1, t.Suspend());
  EXPECT_EQ(1, t.Suspend());
  HANDLE copy;
  DuplicateHandle(GetCurrentProcess(), t.m_hThread, GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS);
  t.Exit();
  DWORD code = 0;
  GetExitCodeThread(copy, &code);
  EXPECT_EQ(7u, code);
  CloseHandle(copy);
}

TEST(Thread, ExitTerminatesAThreadThatIgnoresQuit) {
  cThread t;
  ASSERT_EQ(1, t.Start(IgnoreEverything, nullptr));
  DWORD start = GetTickCount();
  t.Exit();
  DWORD took = GetTickCount() - start;
  EXPECT_EQ(nullptr, t.m_hThread);
  EXPECT_GE(took, 150u) << "about 200 polls of 1 ms before termination";
  EXPECT_LT(took, 5000u);
}

TEST(Thread, IdleHolderOperationsDoNothing) {
  cThread t;
  t.Exit();
  t.Wait();
  EXPECT_EQ(1, t.Suspend());
  EXPECT_EQ(1, t.Resume());
  EXPECT_EQ(nullptr, t.m_hThread);
}

}  // namespace
