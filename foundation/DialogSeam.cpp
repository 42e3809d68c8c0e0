/*
 * Keeps two program-wide answerer slots, one for message boxes and one for file dialogs, behind a
 * single mutex. The Answer functions copy a slot under the lock and call the copy after releasing
 * it; with an empty slot they return false and leave the result untouched. The scoped classes fill
 * a slot for their lifetime with a wrapper that records the request before passing it on.
 */
#include "foundation/DialogSeam.h"

#include <cstring>
#include <mutex>
#include <utility>

namespace {
std::mutex s_Mutex;
BoxAnswerer s_BoxAnswerer;
FileDialogAnswerer s_FileDialogAnswerer;

std::string TextOf(const char* text) { return text ? text : ""; }
}  // namespace

void SetBoxAnswerer(BoxAnswerer answerer) {
  std::lock_guard<std::mutex> lock(s_Mutex);
  s_BoxAnswerer = std::move(answerer);
}

bool AnswerBox(const char* text, const char* caption, UINT type, int& result) {
  BoxAnswerer answerer;
  {
    // The lock ends before the call because the mutex is not recursive: an answerer that raises
    // another box or changes the slot would otherwise block on it.
    std::lock_guard<std::mutex> lock(s_Mutex);
    answerer = s_BoxAnswerer;
  }
  if (!answerer) return false;
  result = answerer(text ? text : "", caption ? caption : "", type);
  return true;
}

cScopedBoxAnswerer::cScopedBoxAnswerer(int answer)
    : cScopedBoxAnswerer(BoxAnswerer([answer](const char*, const char*, UINT) { return answer; })) {}

cScopedBoxAnswerer::cScopedBoxAnswerer(BoxAnswerer answerer) {
  // The wrapper writes through this object's address, so the object must outlive its installation.
  SetBoxAnswerer([this, answerer](const char* text, const char* caption, UINT type) {
    ++m_nCount;
    m_LastText = text;
    m_LastCaption = caption;
    return answerer(text, caption, type);
  });
}

cScopedBoxAnswerer::~cScopedBoxAnswerer() { SetBoxAnswerer(nullptr); }

void SetFileDialogAnswerer(FileDialogAnswerer answerer) {
  std::lock_guard<std::mutex> lock(s_Mutex);
  s_FileDialogAnswerer = std::move(answerer);
}

bool AnswerFileDialog(OPENFILENAMEA& request, int save, int& result) {
  FileDialogAnswerer answerer;
  {
    std::lock_guard<std::mutex> lock(s_Mutex);
    answerer = s_FileDialogAnswerer;
  }
  if (!answerer) return false;
  std::string answer;
  result = answerer(request, save, answer) ? 1 : 0;
  if (result) {
    // The answer and the empty part that ends the list.
    if (!request.lpstrFile || answer.size() + 2 > request.nMaxFile) {
      // An answer of 10 bytes needs nMaxFile of at least 12; below that the buffer stays as it
      // was.
      result = 0;
    } else {
      // Copied by size, since an answer naming several files has '\0' inside it.
      std::memcpy(request.lpstrFile, answer.data(), answer.size());
      request.lpstrFile[answer.size()] = '\0';
      request.lpstrFile[answer.size() + 1] = '\0';
    }
  }
  return true;
}

cScopedFileDialogAnswerer::cScopedFileDialogAnswerer(FileDialogAnswerer answerer) {
  SetFileDialogAnswerer([this, answerer](const OPENFILENAMEA& request, int save, std::string& answer) {
    ++m_nCount;
    m_bLastSave = save;
    m_dwLastFlags = request.Flags;
    m_LastTitle = TextOf(request.lpstrTitle);
    m_LastFolder = TextOf(request.lpstrInitialDir);
    m_LastExtension = TextOf(request.lpstrDefExt);
    m_LastName = TextOf(request.lpstrFile);
    return answerer(request, save, answer);
  });
}

cScopedFileDialogAnswerer::cScopedFileDialogAnswerer(const std::string& answer)
    : cScopedFileDialogAnswerer(FileDialogAnswerer([answer](const OPENFILENAMEA&, int, std::string& out) {
        out = answer;
        return 1;
      })) {}

cScopedFileDialogAnswerer::~cScopedFileDialogAnswerer() { SetFileDialogAnswerer(nullptr); }
