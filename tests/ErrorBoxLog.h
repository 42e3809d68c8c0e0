// Answers the message boxes shown while it lives and keeps their texts in order; every one must
// be an error box ("エラー", an OK button).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/DialogSeam.h"

namespace test {

class cErrorBoxLog {
 public:
  cErrorBoxLog()
      : m_Answerer(BoxAnswerer([this](const char* text, const char* caption, UINT type) {
          m_vText.push_back(text);
          EXPECT_STREQ("エラー", caption) << text;
          EXPECT_EQ(static_cast<UINT>(MB_OK), type & 0xF) << text;
          return IDOK;
        })) {}
  const std::vector<std::string>& Texts() const { return m_vText; }

 private:
  std::vector<std::string> m_vText;
  cScopedBoxAnswerer m_Answerer;
};

}  // namespace test
