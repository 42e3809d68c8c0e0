#include "game/app/SystemIni.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/ReportLog.h"

IniSettings g_IniSettings;

namespace {

constexpr int kMaxLines = 10000;
constexpr size_t kTokenSize = 2048;  // key and value buffers: the 2047 first characters are kept
constexpr int kFreeStagePosition = 8;

int* NumberSetting(IniSettings& s, int position) {
  int* const numbers[] = {&s.Direct3D,     &s.WindowMode,   &s.Bpp,     &s.VSync, &s.D3D_FontCache,
                          &s.DD_FontCache, &s.DD_VideoStretch, &s.ShowFps, nullptr,  &s.English};
  return numbers[position];
}

// The leading decimal integer (optional sign), 0 when there is none.
int LeadingInt(const std::string& text) { return static_cast<int>(std::strtol(text.c_str(), nullptr, 10)); }

constexpr int kBppPosition = 2;
constexpr int kMaxNumber = 99;  // the largest default the editor's key table takes

// The value as the file's line holds it: a CR LF line end leaves its CR at the value's end.
std::string WithoutLineEnd(const std::string& value) {
  return !value.empty() && value.back() == '\r' ? value.substr(0, value.size() - 1) : value;
}

// Nothing but a decimal integer with an optional sign.
bool IsWholeNumber(const std::string& text) {
  const size_t digits = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  if (text.size() == digits) return false;
  for (size_t i = digits; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

// The range of the setting at `position` that `text` lies outside, or null when it lies inside:
// a whole number of 0 to 99 (a colour depth of 0, 8, 16 or 32), a stage path of 2 to 259
// characters (an empty one is none). A path too long for the buffer has its own report.
const char* RangeMissed(int position, const std::string& text) {
  if (position == kFreeStagePosition) return text.size() == 1 ? "a stage path of 2 to 259 characters" : nullptr;
  if (position == kBppPosition) {
    const int bpp = LeadingInt(text);
    return IsWholeNumber(text) && (bpp == 0 || bpp == 8 || bpp == 16 || bpp == 32) ? nullptr : "0, 8, 16 or 32";
  }
  const int number = LeadingInt(text);
  return IsWholeNumber(text) && number >= 0 && number <= kMaxNumber ? nullptr : "a whole number of 0 to 99";
}

void Apply(IniSettings& s, const std::vector<cEdIniKey>& keys, const std::string& key, const std::string& value) {
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i].m_strKey != key) continue;
    if (i > 9) return;  // the first equal name decides, and entries from 10 on set nothing
    const int position = static_cast<int>(i);
    // Reported, then taken as the file gives it.
    const std::string text = WithoutLineEnd(value);
    if (const char* range = RangeMissed(position, text))
      ReportLog("System.ini : %s=%s is out of its range (%s)", key.c_str(), text.c_str(), range);
    if (position == kFreeStagePosition) {
      if (value.size() >= kFreeStageSize)
        RefuseFreeStage(value.c_str());
      else if (value.size() >= 2)
        CopyInto(s.FreeStage, sizeof s.FreeStage, value.c_str());
    } else {
      *NumberSetting(s, position) = LeadingInt(value);
    }
    return;
  }
}

void Keep(std::string& token, char c) {
  if (token.size() < kTokenSize - 1) token.push_back(c);
}

}  // namespace

void RefuseFreeStage(const char* path) { ReportLogEC("「%s」の読み込みに失敗しました！", path); }

void SetIniDefaults(IniSettings& s, const std::vector<cEdIniKey>& keys) {
  std::memset(&s, 0, sizeof s);
  for (int i = 0; i < kIniKeys && static_cast<size_t>(i) < keys.size(); ++i) {
    if (i < kFreeStagePosition) *NumberSetting(s, i) = keys[static_cast<size_t>(i)].m_nDefault;
  }
  if (keys.size() > kFreeStagePosition) {
    const std::string& text = keys[kFreeStagePosition].m_strDefault;
    if (text.size() >= kFreeStageSize)
      RefuseFreeStage(text.c_str());
    else if (!text.empty())
      CopyInto(s.FreeStage, sizeof s.FreeStage, text.c_str());
  }
  s.English = 0;
}

int ReadSystemIni(const char* path, IniSettings& settings, const std::vector<cEdIniKey>& keys) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return 0;
  IniSettings s = settings;
  int result = 1;
  std::string key;
  std::string value;
  for (int line = 0; line < kMaxLines; ++line) {
    key.clear();
    bool hasValue = false;
    bool ended = false;  // the reading ends with `result`
    for (;;) {
      const int c = std::fgetc(f);
      if (c == EOF) {
        result = 0;
        ended = true;
        break;
      }
      if (c == '\0') {
        result = 1;
        ended = true;
        break;
      }
      if (c == '\r' || c == ' ' || c == '\t') continue;
      if (c == '=') {
        hasValue = true;
        break;
      }
      if (c == '\n') break;
      Keep(key, static_cast<char>(c));
    }
    if (ended) break;
    if (!hasValue) {
      if (key == "Exit") break;  // result 1
      continue;
    }
    value.clear();
    bool terminated = false;
    for (;;) {
      const int c = std::fgetc(f);
      if (c == EOF) break;
      if (c == ' ' || c == '\t' || c == '/' || c == '\n' || c == '\0') {
        terminated = true;
        break;
      }
      Keep(value, static_cast<char>(c));
    }
    if (!terminated) {
      result = 0;
      break;
    }
    Apply(s, keys, key, value);
  }
  std::fclose(f);
  if (result) settings = s;
  return result;
}
