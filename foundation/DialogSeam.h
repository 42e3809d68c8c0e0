// The one seam through which tests answer modal boxes and common dialogs.
//
// A shipped program never installs an answerer, so it always shows the real boxes. A test
// installs one to drive code that asks the user something to its end without a person.
#pragma once

#include <windows.h>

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
