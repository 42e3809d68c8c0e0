#include "foundation/DialogSeam.h"

#include <mutex>
#include <utility>

namespace {
std::mutex s_Mutex;
BoxAnswerer s_BoxAnswerer;
}  // namespace

void SetBoxAnswerer(BoxAnswerer answerer) {
  std::lock_guard<std::mutex> lock(s_Mutex);
  s_BoxAnswerer = std::move(answerer);
}

bool AnswerBox(const char* text, const char* caption, UINT type, int& result) {
  BoxAnswerer answerer;
  {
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
  SetBoxAnswerer([this, answerer](const char* text, const char* caption, UINT type) {
    ++m_nCount;
    m_LastText = text;
    m_LastCaption = caption;
    return answerer(text, caption, type);
  });
}

cScopedBoxAnswerer::~cScopedBoxAnswerer() { SetBoxAnswerer(nullptr); }
