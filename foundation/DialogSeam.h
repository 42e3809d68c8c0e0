// The one seam through which tests answer modal boxes and common dialogs.
//
// A shipped program never installs an answerer, so it always shows the real boxes. A test
// installs one to drive code that asks the user something to its end without a person.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <functional>
#include <string>

// Answers a message box: returns the button id the user would have pressed.
using BoxAnswerer = std::function<int(const char* text, const char* caption, UINT type)>;

void SetBoxAnswerer(BoxAnswerer answerer);  // an empty function removes it
bool AnswerBox(const char* text, const char* caption, UINT type, int& result);

// Scoped installation for tests; also keeps the texts of the boxes it answered.
class cScopedBoxAnswerer {
 public:
  explicit cScopedBoxAnswerer(int answer = IDOK);
  explicit cScopedBoxAnswerer(BoxAnswerer answerer);
  ~cScopedBoxAnswerer();
  cScopedBoxAnswerer(const cScopedBoxAnswerer&) = delete;
  cScopedBoxAnswerer& operator=(const cScopedBoxAnswerer&) = delete;

  int Count() const { return m_nCount; }
  const std::string& LastText() const { return m_LastText; }
  const std::string& LastCaption() const { return m_LastCaption; }

 private:
  int m_nCount = 0;
  std::string m_LastText;
  std::string m_LastCaption;
};

// Answers an open or save file dialog instead of the user: reads the request (flags, folder,
// title, the name buffer's content) and fills `answer` with what the dialog would leave in the
// name buffer (for several files the folder and the names, each ended by '\0'). Returns 1 for
// a chosen file, 0 for a cancelled dialog.
using FileDialogAnswerer = std::function<int(const OPENFILENAMEA& request, int save, std::string& answer)>;

void SetFileDialogAnswerer(FileDialogAnswerer answerer);  // an empty function removes it
// With an answerer installed: asks it, copies its answer into the request's name buffer (a
// buffer too small for it fails the dialog, as the real one does) and returns true.
bool AnswerFileDialog(OPENFILENAMEA& request, int save, int& result);

// Scoped installation for tests; keeps what the last request asked.
class cScopedFileDialogAnswerer {
 public:
  explicit cScopedFileDialogAnswerer(FileDialogAnswerer answerer);
  // Chooses `answer` (a path, or a folder and names separated by '\0').
  explicit cScopedFileDialogAnswerer(const std::string& answer);
  ~cScopedFileDialogAnswerer();
  cScopedFileDialogAnswerer(const cScopedFileDialogAnswerer&) = delete;
  cScopedFileDialogAnswerer& operator=(const cScopedFileDialogAnswerer&) = delete;

  int Count() const { return m_nCount; }
  int LastSave() const { return m_bLastSave; }
  DWORD LastFlags() const { return m_dwLastFlags; }
  const std::string& LastTitle() const { return m_LastTitle; }
  const std::string& LastFolder() const { return m_LastFolder; }
  const std::string& LastExtension() const { return m_LastExtension; }
  // The name buffer as the dialog found it.
  const std::string& LastName() const { return m_LastName; }

 private:
  int m_nCount = 0;
  int m_bLastSave = 0;
  DWORD m_dwLastFlags = 0;
  std::string m_LastTitle;
  std::string m_LastFolder;
  std::string m_LastExtension;
  std::string m_LastName;
};
