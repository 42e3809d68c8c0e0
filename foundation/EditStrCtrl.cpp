#include "foundation/EditStrCtrl.h"

#include <algorithm>

#include "foundation/Text.h"

namespace {
constexpr const char* kLineBreak = "\r\n";

int Length(const std::string& text, bool charMode) {
  return charMode ? CountChars(text.c_str()) : static_cast<int>(text.size());
}

int CountLines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1; }

int CharSize(const char* p) { return IsDBCSPair(p) ? 2 : 1; }

// The longest start of `text` (in bytes) whose length fits `limit`, never splitting a double-byte
// character, and at least one character so that wrapping always moves on.
size_t FitPrefix(const std::string& text, int limit, bool charMode) {
  size_t bytes = 0;
  int length = 0;
  while (bytes < text.size()) {
    const int step = CharSize(text.c_str() + bytes);
    const int grow = charMode ? 1 : step;
    if (length + grow > limit) break;
    bytes += static_cast<size_t>(step);
    length += grow;
  }
  if (bytes == 0 && !text.empty()) bytes = static_cast<size_t>(CharSize(text.c_str()));
  return std::min(bytes, text.size());
}

// Keeps the start of the text whose whole length fits `limit`.
std::string CutToLength(const std::string& text, int limit, bool charMode) {
  size_t bytes = 0;
  int length = 0;
  while (bytes < text.size()) {
    const int step = CharSize(text.c_str() + bytes);
    const int grow = charMode ? (text[bytes] == '\n' ? 0 : 1) : step;
    if (length + grow > limit) break;
    bytes += static_cast<size_t>(step);
    length += grow;
  }
  return text.substr(0, bytes);
}

std::string FirstLines(const std::string& text, int lines) {
  size_t pos = 0;
  for (int i = 0; i < lines; ++i) {
    pos = text.find('\n', pos);
    if (pos == std::string::npos) return text;
    ++pos;
  }
  // Drop the break that ended the last kept line.
  size_t end = pos - 1;
  if (end > 0 && text[end - 1] == '\r') --end;
  return text.substr(0, end);
}

void ShiftAfterInsert(int& sel, size_t at) {
  if (sel >= static_cast<int>(at)) sel += 2;
}

void ShiftAfterErase(int& sel, size_t at) {
  if (sel >= static_cast<int>(at) + 2)
    sel -= 2;
  else if (sel > static_cast<int>(at))
    sel = static_cast<int>(at);
}

void KeepOffLineFeed(const std::string& text, int& sel) {
  sel = std::clamp(sel, 0, static_cast<int>(text.size()));
  const size_t i = static_cast<size_t>(sel);
  if (i > 0 && i < text.size() && text[i] == '\n' && text[i - 1] == '\r') ++sel;
}

// 1 when the edit controls of this system count selection offsets in characters rather than in
// bytes of the ANSI text; asked once of a hidden edit control.
bool EditCountsCharacters() {
  static int s_nCharacters = -1;
  if (s_nCharacters < 0) {
    s_nCharacters = 0;
    HWND probe = CreateWindowExA(0, "EDIT", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleA(nullptr),
                                 nullptr);
    if (probe) {
      SetWindowTextA(probe, "\x82\xa0");  // one double-byte character
      SendMessageA(probe, EM_SETSEL, 0, -1);
      DWORD start = 0, end = 0;
      SendMessageA(probe, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
      s_nCharacters = (end == 1) ? 1 : 0;
      DestroyWindow(probe);
    }
  }
  return s_nCharacters == 1;
}
}  // namespace

int EditUnitsToBytes(const std::string& text, int units) {
  if (units <= 0) return 0;
  if (!EditCountsCharacters()) return std::min(units, static_cast<int>(text.size()));
  size_t bytes = 0;
  for (int i = 0; i < units && bytes < text.size(); ++i) bytes += static_cast<size_t>(CharSize(text.c_str() + bytes));
  return static_cast<int>(std::min(bytes, text.size()));
}

int BytesToEditUnits(const std::string& text, int bytes) {
  if (bytes <= 0) return 0;
  if (!EditCountsCharacters()) return bytes;
  int units = 0;
  size_t i = 0;
  while (i < text.size() && i < static_cast<size_t>(bytes)) {
    i += static_cast<size_t>(CharSize(text.c_str() + i));
    ++units;
  }
  return units;
}

cEditState ApplyEditLimits(const cEditLimits& limits, const cEditState& now, const cEditState& previous,
                           bool programmatic, bool backspaceHeld) {
  cEditState out = now;
  const bool limitLines = limits.nMaxLines > 0;
  const bool limitLength = limits.nMaxLineLength > 0;
  const bool charMode = limits.bCharMode != 0;
  if (!limitLines && !limitLength) return out;

  // Backspace that joins a line to a previous line that is already full: refused.
  if (limitLength && backspaceHeld && out.selStart == out.selEnd && out.text.size() + 2 == previous.text.size() &&
      CountLines(out.text) < CountLines(previous.text)) {
    const size_t caret = std::min(static_cast<size_t>(std::max(out.selStart, 0)), previous.text.size());
    const size_t breakAt = caret == 0 ? std::string::npos : previous.text.rfind('\r', caret - 1);
    const size_t lineStart = breakAt == std::string::npos ? 0 : std::min(breakAt + 2, caret);
    if (Length(previous.text.substr(lineStart, caret - lineStart), charMode) >= limits.nMaxLineLength) {
      out.text = previous.text;
      return out;
    }
  }

  // Wrapping: a line longer than the limit breaks there; the overflow joins the next line,
  // which is measured in its turn.
  if (limitLength) {
    size_t pos = 0;
    for (int line = 0; !limitLines || line < limits.nMaxLines; ++line) {
      size_t lineEnd = out.text.find(kLineBreak, pos);
      if (lineEnd == std::string::npos) lineEnd = out.text.size();
      if (Length(out.text.substr(pos, lineEnd - pos), charMode) > limits.nMaxLineLength) {
        const size_t insertAt = pos + FitPrefix(out.text.substr(pos, lineEnd - pos), limits.nMaxLineLength, charMode);
        out.text.insert(insertAt, kLineBreak);
        ShiftAfterInsert(out.selStart, insertAt);
        ShiftAfterInsert(out.selEnd, insertAt);
        const size_t next = out.text.find(kLineBreak, insertAt + 2);
        if (next != std::string::npos) {
          out.text.erase(next, 2);
          ShiftAfterErase(out.selStart, next);
          ShiftAfterErase(out.selEnd, next);
        }
        lineEnd = insertAt;
      }
      if (lineEnd >= out.text.size()) break;
      pos = lineEnd + 2;
    }
  }

  // Too many lines: a text given by the program is cut, a change by the user is undone.
  if (limitLines && CountLines(out.text) > limits.nMaxLines) {
    if (programmatic) {
      out.text = limitLength ? CutToLength(previous.text, limits.nMaxLineLength, charMode)
                             : FirstLines(previous.text, limits.nMaxLines);
    } else {
      out = previous;
    }
  }

  KeepOffLineFeed(out.text, out.selStart);
  KeepOffLineFeed(out.text, out.selEnd);
  return out;
}

void cEditStrCtrl::Attach(cWindow* dialog, const cEditStrDesc& desc) {
  m_nEditKind = 2;
  cControl::Attach(dialog, desc.id);
  m_lpStr = desc.lpStr;
  m_nMaxLength = desc.nMaxLength ? desc.nMaxLength : kDefaultMaxLength;
  m_nMaxLineLength = desc.nMaxLineLength ? desc.nMaxLineLength : kDefaultMaxLineLength;
  m_nMaxLines = desc.nMaxLines ? desc.nMaxLines : kDefaultMaxLines;
  m_bCharMode = desc.bCharMode;
  std::copy(std::begin(desc.nExtra), std::end(desc.nExtra), std::begin(m_nExtra));
  DataToCtrl();
}

void cEditStrCtrl::DataToCtrl() {
  // Shown by the program: the limits apply as to a text given at attach, never as an undo.
  const std::string text = m_lpStr ? *m_lpStr : std::string();
  m_strPrev = text;
  m_nPrevSelStart = m_nPrevSelEnd = 0;
  m_bProgrammatic = 1;
  ++m_bInChange;
  SetDlgItemString(m_hDlg, m_wId, text);
  --m_bInChange;
  OnChange();
  m_bProgrammatic = 0;
}

void cEditStrCtrl::CtrlToData() {
  if (m_lpStr) GetDlgItemString(m_hDlg, m_wId, *m_lpStr, ReadLimit());
}

void cEditStrCtrl::ReadText(std::string& out) const { GetDlgItemString(m_hDlg, m_wId, out, ReadLimit()); }

void cEditStrCtrl::SetText(const char* text) {
  const std::string shown = text ? text : "";
  ++m_bInChange;
  SetDlgItemString(m_hDlg, m_wId, shown);
  --m_bInChange;
  m_strPrev = shown;
  m_bProgrammatic = 1;
  OnChange();
  m_bProgrammatic = 0;
}

void cEditStrCtrl::OnChange() {
  if (m_bInChange || !m_hDlg) return;
  ++m_bInChange;
  cEditState now;
  GetDlgItemString(m_hDlg, m_wId, now.text, ReadLimit());
  DWORD start = 0, end = 0;
  if (m_hWnd) SendMessageA(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  now.selStart = EditUnitsToBytes(now.text, static_cast<int>(start));
  now.selEnd = EditUnitsToBytes(now.text, static_cast<int>(end));

  const cEditLimits limits{m_nMaxLineLength, m_nMaxLines, m_bCharMode};
  const cEditState previous{m_strPrev, m_nPrevSelStart, m_nPrevSelEnd};
  const bool backspace = (GetKeyState(VK_BACK) & 0x8000) != 0;
  const cEditState shown = ApplyEditLimits(limits, now, previous, m_bProgrammatic != 0, backspace);

  // The read keeps at most the read limit: a longer text in the control is cut by showing it.
  const bool textChanged =
      shown.text != now.text || (m_hWnd && GetWindowTextLengthA(m_hWnd) != static_cast<int>(now.text.size()));
  if (textChanged) SetDlgItemString(m_hDlg, m_wId, shown.text);
  if (!m_bProgrammatic && m_hWnd &&
      (textChanged || shown.selStart != now.selStart || shown.selEnd != now.selEnd))
    SendMessageA(m_hWnd, EM_SETSEL, static_cast<WPARAM>(BytesToEditUnits(shown.text, shown.selStart)),
                 static_cast<LPARAM>(BytesToEditUnits(shown.text, shown.selEnd)));
  m_strPrev = shown.text;
  m_nPrevSelStart = shown.selStart;
  m_nPrevSelEnd = shown.selEnd;
  --m_bInChange;
}
