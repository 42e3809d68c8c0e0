// The entry of every test program. Before the tests run, the program puts itself into a job object
// that ends every process of the job when its last handle closes: the programs a test starts, and
// the programs those start (a test play's game.exe started by the editor), end with the test
// program however it ends, also when ctest kills it at its time limit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>

namespace {

// The job's handle stays open, unshared, until the process ends: the system closes it then.
void KeepStartedProgramsWithThisProcess() {
  HANDLE job = CreateJobObjectA(nullptr, nullptr);
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (!job || !SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
    std::fprintf(stderr, "test program: no job object for the programs it starts (error %lu)\n", GetLastError());
    return;
  }
  // A test program started by a test is already in its parent's job, which ends it as well.
  AssignProcessToJobObject(job, GetCurrentProcess());
}

}  // namespace

int main(int argc, char** argv) {
  KeepStartedProgramsWithThisProcess();
  testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
