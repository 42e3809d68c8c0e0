/*
 * Carries text between C strings, std::string and dialog items, and steps through double-byte
 * text. FormatString and FormatAppend work in a fixed stack buffer, while AppendFormat measures
 * the result first and so takes any length. CountChars and CharBoundaryBefore both rely on
 * IsDBCSPair, whose answer follows the C runtime's current multibyte code page.
 */
#include "foundation/Text.h"

#include <mbctype.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "foundation/ReportLog.h"

const char* AssignCStr(std::string& target, const char* text) {
  if (!text) {
    target.clear();
    return nullptr;
  }
  target = text;
  // The pointer belongs to `target` and holds only until that string is next changed.
  return target.c_str();
}

void FormatString(std::string& target, const char* format, ...) {
  char buffer[kTextBufferSize];
  va_list args;
  va_start(args, format);
  FormatIntoV(buffer, sizeof buffer, format, args);
  va_end(args);
  target = buffer;
}

std::string& FormatAppend(std::string& target, const char* format, ...) {
  char buffer[kTextBufferSize];
  va_list args;
  va_start(args, format);
  FormatIntoV(buffer, sizeof buffer, format, args);
  va_end(args);
  target += buffer;
  return target;
}

int TruncateAtNul(std::string& s) {
  char buffer[kTextBufferSize];
  CopyInto(buffer, sizeof buffer, s.c_str());
  s = buffer;
  return static_cast<int>(s.size());
}

const char* SafeCStr(const std::string& s) {
  static const char empty[1] = "";
  return s.empty() ? empty : s.c_str();
}

int IsStrEmpty(const std::string& s) { return s.empty() ? 1 : 0; }

int IsDBCSPair(const char* p) {
  // Once the first byte is known not to be the zero, reading the second stays inside the text.
  if (!p || !p[0]) return 0;
  return _ismbblead(static_cast<unsigned char>(p[0])) && _ismbbtrail(static_cast<unsigned char>(p[1])) ? 1 : 0;
}

int CountChars(const char* text) {
  if (!text) return 0;
  int count = 0;
  for (const char* p = text; *p; ++p) {
    if (IsDBCSPair(p)) {
      // Steps over the lead byte; the loop's own increment passes the trail byte.
      ++p;
      ++count;
    } else if (*p != '\n') {
      ++count;
    }
  }
  return count;
}

size_t CharBoundaryBefore(const char* text, size_t limit) {
  size_t i = 0;
  while (i < limit && text[i]) {
    size_t step = IsDBCSPair(text + i) ? 2 : 1;
    // A pair that would cross the limit is left out whole: "a" and a double-byte character with
    // limit 2 give 1.
    if (i + step > limit) break;
    i += step;
  }
  return i;
}

void GetDlgItemString(HWND dialog, int id, std::string& target, int maxChars) {
  char buffer[kTextBufferSize];
  // Zero or a negative maximum means the whole buffer.
  if (maxChars <= 0 || maxChars > static_cast<int>(sizeof buffer)) maxChars = sizeof buffer;
  buffer[0] = '\0';
  GetDlgItemTextA(dialog, id, buffer, maxChars);
  buffer[sizeof buffer - 1] = '\0';
  target = buffer;
}

void SetDlgItemString(HWND dialog, int id, const std::string& text) { SetDlgItemTextA(dialog, id, SafeCStr(text)); }

void AppendFormatV(std::string& out, const char* format, va_list args) {
  char small[256];
  va_list copy;
  // vsnprintf uses up the list it is given, so each pass works on a copy and `args` stays fit for
  // the second.
  va_copy(copy, args);
  int n = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (n < 0) return;
  // The count leaves out the closing zero: 255 characters fit here, 256 need the second pass.
  if (static_cast<size_t>(n) < sizeof small) {
    out.append(small, static_cast<size_t>(n));
    return;
  }
  std::string whole(static_cast<size_t>(n) + 1, '\0');
  va_copy(copy, args);
  n = std::vsnprintf(&whole[0], whole.size(), format, copy);
  va_end(copy);
  if (n < 0) return;
  whole.resize(static_cast<size_t>(n) < whole.size() ? static_cast<size_t>(n) : whole.size() - 1);
  out += whole;
}

void AppendFormat(std::string& out, const char* format, ...) {
  va_list args;
  va_start(args, format);
  AppendFormatV(out, format, args);
  va_end(args);
}
