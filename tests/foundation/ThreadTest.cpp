// Worker threads: start, wait, suspend and the orderly exit with its fallback.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "TestSupport.h"
#include "WindowFixture.h"
#include "foundation/ReportLog.h"
#include "foundation/Thread.h"

namespace {

// Counts the turns of PumpUntilQuit. It first goes up after the worker has made its queue, so a
// nonzero count tells a test that the thread can receive messages.
std::atomic<int> s_Loops{0};

unsigned __stdcall PumpUntilQuit(void*) {
  MSG msg;
  // Posting to a thread without a queue fails, so the queue has to exist before s_Loops lets the
  // test go on to Exit.
  PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // makes the queue
  for (;;) {
    ++s_Loops;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message == WM_QUIT) return 7;
    Sleep(1);
  }
}

// Neither returns nor looks at its queue, so nothing short of termination ends it.
unsigned __stdcall IgnoreEverything(void*) {
  for (;;) Sleep(1);
}

// The delay keeps the thread running while the test reaches Wait; a Wait that returned early would
// find the flag still 0.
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
  // Exit clears m_hThread, so a second handle is needed to read the exit code afterwards. The 7
  // can only come from the worker's own return.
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
  // Suspended twice on purpose: whatever the number of Suspend calls, Exit must get the thread
  // running again, or it could not read its quit message and return 7.
  EXPECT_EQ(1, t.Suspend());
  HANDLE copy;
  DuplicateHandle(GetCurrentProcess(), t.m_hThread, GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS);
  t.Exit();
  DWORD code = 0;
  GetExitCodeThread(copy, &code);
  EXPECT_EQ(7u, code);
  CloseHandle(copy);
}

TEST(Thread, ExitTerminatesAThreadThatIgnoresQuitAsTheLoggedLastResort) {
  test::TempDir dir;
  InitReportLog(dir.File("report.txt").c_str());
  cThread t;
  ASSERT_EQ(1, t.Start(IgnoreEverything, nullptr));
  // Taken before Exit, because the log line checked below names the thread by this id.
  const unsigned id = t.m_dwThreadId;
  DWORD start = GetTickCount();
  EXPECT_FALSE(t.Exit());
  DWORD took = GetTickCount() - start;
  EXPECT_EQ(nullptr, t.m_hThread);
  // The 100 ms of slack allow for the coarse steps of GetTickCount; the 3000 ms above leave room
  // for a busy machine.
  EXPECT_GE(took, cThread::kExitWaitMs - 100) << "asked and waited for before termination";
  EXPECT_LT(took, cThread::kExitWaitMs + 3000);
  const auto lines = test::ReadLines(dir.File("report.txt"));
  ASSERT_EQ(1u, lines.size());
  EXPECT_EQ("Thread " + std::to_string(id) + " did not end; terminated", lines[0]);
}

// A worker that asks the main thread something (SendMessage) before it looks at its queue: the
// main thread waiting in Exit must answer, or the worker could never see its quit message.
std::atomic<HWND> s_AskedWindow{nullptr};
// SendMessage blocks until the thread that owns the window handles the message. That is the test's
// thread, which by then is inside Exit.
unsigned __stdcall AskTheMainThreadThenQuit(void*) {
  Sleep(30);
  SendMessageA(s_AskedWindow, WM_USER + 1, 0, 0);
  MSG msg;
  for (;;) {
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message == WM_QUIT) return 3;
    Sleep(1);
  }
}

TEST(Thread, ExitServesAWorkerWaitingInSendMessage) {
  test::MainWindowStandIn window;
  s_AskedWindow = window.Handle();
  PostMessageA(window.Handle(), WM_CLOSE, 0, 0);  // a posted message of the caller's own loop
  cThread t;
  ASSERT_EQ(1, t.Start(AskTheMainThreadThenQuit, nullptr));
  const DWORD start = GetTickCount();
  EXPECT_TRUE(t.Exit()) << "ended by itself, not terminated";
  // Staying below the full wait shows that the worker was answered, not waited out.
  EXPECT_LT(GetTickCount() - start, cThread::kExitWaitMs);
  EXPECT_EQ(1, window.TakeCloseRequests()) << "posted messages stay for the caller's loop";
}

// The child program's part of the test below: a program-wide holder whose thread never reads
// its queue and keeps using the heap, still running when the program returns from its entry.
cThread s_LeftRunning;
// The volatile pointer keeps the malloc and free pair from being optimized away. A thread stopped
// in the middle of either may hold the heap's lock, which can block whatever uses the heap later.
unsigned __stdcall BusyWithTheHeap(void*) {
  for (;;) {
    void* volatile block = malloc(64);
    free(block);
  }
}

// The DISABLED_ prefix keeps this out of normal runs, and without the variable set by the parent
// test it stops at once. It returns without Exit or Wait, so the static holder is destroyed while
// its thread still runs.
TEST(ThreadAtProgramEnd, DISABLED_ChildLeavesAThreadRunning) {
  const char* report = getenv("TARVIX_THREAD_END_REPORT");
  ASSERT_NE(nullptr, report);
  InitReportLog(report);
  ASSERT_EQ(1, s_LeftRunning.Start(BusyWithTheHeap, nullptr));
}

TEST(ThreadAtProgramEnd, AThreadThatIgnoresQuitDoesNotHangTheExit) {
  test::TempDir dir;
  const std::string report = dir.File("report.txt");
  // The child gets a copy of this environment when it is created, so the variable is set before
  // CreateProcessA and can be removed right after it.
  SetEnvironmentVariableA("TARVIX_THREAD_END_REPORT", report.c_str());
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, sizeof self);
  std::string commandLine = std::string("\"") + self +
                            "\" --gtest_also_run_disabled_tests --gtest_filter=ThreadAtProgramEnd.DISABLED_*";
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  ASSERT_TRUE(CreateProcessA(self, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  SetEnvironmentVariableA("TARVIX_THREAD_END_REPORT", nullptr);
  const DWORD waited = WaitForSingleObject(pi.hProcess, 30000);
  DWORD code = 1;
  GetExitCodeProcess(pi.hProcess, &code);
  // Ending the child and closing the handles come before the ASSERT, which leaves the test at once
  // when it fails and would otherwise leave a hung child behind.
  if (waited != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 9);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  ASSERT_EQ(WAIT_OBJECT_0, waited) << "the program's end hung";
  EXPECT_EQ(0u, code);
  const auto lines = test::ReadLines(report);
  ASSERT_EQ(1u, lines.size());
  EXPECT_NE(std::string::npos, lines[0].find("did not end; left to the end of the program")) << lines[0];
}

// A holder that was never started has no thread to wait for, so Exit and Wait must return at once,
// and Suspend and Resume still report 1.
TEST(Thread, IdleHolderOperationsDoNothing) {
  cThread t;
  t.Exit();
  t.Wait();
  EXPECT_EQ(1, t.Suspend());
  EXPECT_EQ(1, t.Resume());
  EXPECT_EQ(nullptr, t.m_hThread);
}

}  // namespace
