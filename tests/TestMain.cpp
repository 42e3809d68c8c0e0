// The entry of every test program. Before the tests run, the program puts itself into a job object
// that ends every process of the job when its last handle closes: the programs a test starts, and
// the programs those start (a test play's game.exe started by the editor), end with the test
// program however it ends, also when ctest kills it at its time limit.
// After its tests the program ends at once with their result (EndWithResult).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>
#include <process.h>
#include <tlhelp32.h>

#include <cstdio>

namespace {

// The job's handle stays open, unshared, until the process ends: the system closes it then.
HANDLE KeepStartedProgramsWithThisProcess() {
  HANDLE job = CreateJobObjectA(nullptr, nullptr);
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (!job || !SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
    std::fprintf(stderr, "test program: no job object for the programs it starts (error %lu)\n", GetLastError());
    return nullptr;
  }
  // A test program started by a test is already in its parent's job, which ends it as well.
  AssignProcessToJobObject(job, GetCurrentProcess());
  return job;
}

// At a normal end the program ends the job's other processes itself and lifts the job's kill:
// closed with the ending process, the job would kill that process too, and its exit code would be
// the kill's instead of the tests' result.
void EndStartedPrograms(HANDLE job) {
  if (!job) return;
  const DWORD self = GetCurrentProcessId();
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = snapshot != INVALID_HANDLE_VALUE && Process32First(snapshot, &entry); more;
       more = Process32Next(snapshot, &entry)) {
    if (entry.th32ProcessID == self) continue;
    // IsProcessInJob needs the full query right: with the limited one it fails (access denied),
    // and a test play's game would outlive its test.
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE | SYNCHRONIZE, FALSE,
                                 entry.th32ProcessID);
    if (!process) continue;
    BOOL inJob = FALSE;
    if (IsProcessInJob(process, job, &inJob) && inJob) {
      TerminateProcess(process, 99);
      WaitForSingleObject(process, 5000);
    }
    CloseHandle(process);
  }
  if (snapshot != INVALID_HANDLE_VALUE) CloseHandle(snapshot);
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
  SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
}

// Ends the process with the tests' result once the program's own end has run (_cexit: the
// functions given to atexit, the destructors of its globals, its output written out). Wine's normal
// exit tells its server that the process is gone before the process has left: the host libraries'
// exit code still runs, and the server kills (SIGKILL) a process that has not left half a second
// later. On a busy machine that exit takes longer, and a program whose tests all passed ended with
// the kill's code (137) instead of theirs. Ended by TerminateProcess, the process leaves at once and
// the server learns of its end only as it leaves.
[[noreturn]] void EndWithResult(int result) {
  _cexit();
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(result));
  ExitProcess(static_cast<UINT>(result));  // not reached: TerminateProcess does not return for itself
}

}  // namespace

int main(int argc, char** argv) {
  HANDLE job = KeepStartedProgramsWithThisProcess();
  testing::InitGoogleMock(&argc, argv);
  const int result = RUN_ALL_TESTS();
  EndStartedPrograms(job);
  EndWithResult(result);
}
