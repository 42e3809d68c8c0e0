#include "foundation/EditStrCtrl.h"

#include <algorithm>
#include <vector>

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

// Wraps the lines longer than the limit (the overflow joins the next line, which is measured
// in its turn); whether the result keeps the number of lines and the whole length.
bool Fit(const cEditLimits& limits, cEditState& out) {
  const bool limitLines = limits.nMaxLines > 0;
  const bool charMode = limits.bCharMode != 0;
  if (limits.nMaxLineLength > 0) {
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
  if (limitLines && CountLines(out.text) > limits.nMaxLines) return false;
  return limits.nMaxLength <= 0 || Length(out.text, charMode) <= limits.nMaxLength;
}

// One character of the text at `i` in bytes: a double-byte character and a line break (CR LF)
// are one each.
size_t StepAt(const std::string& text, size_t i) {
  if (IsDBCSPair(text.c_str() + i)) return 2;
  if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') return 2;
  return 1;
}

// The control characters (below a space, and DEL) out of the text; the selection keeps its
// place among the characters that stay.
void DropControlChars(cEditState& state) {
  std::string kept;
  int start = state.selStart, end = state.selEnd;
  for (size_t i = 0; i < state.text.size();) {
    if (IsDBCSPair(state.text.c_str() + i)) {
      kept.append(state.text, i, 2);
      i += 2;
      continue;
    }
    const auto c = static_cast<unsigned char>(state.text[i]);
    if (c < 0x20 || c == 0x7F) {
      if (static_cast<int>(i) < state.selStart) --start;
      if (static_cast<int>(i) < state.selEnd) --end;
    } else {
      kept += state.text[i];
    }
    ++i;
  }
  state.text = kept;
  state.selStart = start;
  state.selEnd = end;
}

// A change whose text leaves the limits: what it put in between the start and the end it shares
// with the text before it is kept as far as the limits allow, cut on a whole character, the
// caret after the part kept. False when not even the change without it fits.
bool CutInsertion(const cEditLimits& limits, const cEditState& now, const cEditState& previous, cEditState& out) {
  const std::string& text = now.text;
  const std::string& before = previous.text;
  size_t start = 0;
  while (start < text.size()) {
    const size_t step = StepAt(text, start);
    if (start + step > before.size() || text.compare(start, step, before, start, step) != 0) break;
    start += step;
  }
  size_t shared = 0;
  while (shared < text.size() - start && shared < before.size() - start &&
         text[text.size() - 1 - shared] == before[before.size() - 1 - shared])
    ++shared;
  std::vector<size_t> ends{start};  // where a kept part of the insertion may end
  while (ends.back() < text.size() - shared) ends.push_back(ends.back() + StepAt(text, ends.back()));
  const std::string tail = text.substr(ends.back());
  const auto keep = [&](size_t k, cEditState& state) {
    state.text = text.substr(0, ends[k]) + tail;
    state.selStart = state.selEnd = static_cast<int>(ends[k]);
    return Fit(limits, state);
  };
  cEditState best;
  if (!keep(0, best)) return false;
  size_t low = 0, high = ends.size() - 1;  // keep(low) fits; the largest that fits is sought
  while (low < high) {
    const size_t mid = (low + high + 1) / 2;
    cEditState state;
    if (keep(mid, state)) {
      low = mid;
      best = state;
    } else {
      high = mid - 1;
    }
  }
  out = best;
  return true;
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

// The whole text of an edit, however long.
std::string WindowText(HWND edit) {
  if (!edit) return std::string();
  const int length = GetWindowTextLengthA(edit);
  std::string text(static_cast<size_t>(std::max(length, 0)) + 1, '\0');
  const int got = GetWindowTextA(edit, &text[0], static_cast<int>(text.size()));
  text.resize(static_cast<size_t>(std::clamp(got, 0, length)));
  return text;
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
  cEditState taken = now;
  if (!programmatic && limits.bOneLine) DropControlChars(taken);
  const bool limitLines = limits.nMaxLines > 0;
  const bool limitLength = limits.nMaxLineLength > 0;
  const bool limitWhole = limits.nMaxLength > 0;
  const bool charMode = limits.bCharMode != 0;
  if (!limitLines && !limitLength && !limitWhole) return taken;

  // Backspace that joins a line to a previous line that is already full: refused.
  if (limitLength && backspaceHeld && taken.selStart == taken.selEnd &&
      taken.text.size() + 2 == previous.text.size() && CountLines(taken.text) < CountLines(previous.text)) {
    const size_t caret = std::min(static_cast<size_t>(std::max(taken.selStart, 0)), previous.text.size());
    const size_t breakAt = caret == 0 ? std::string::npos : previous.text.rfind('\r', caret - 1);
    const size_t lineStart = breakAt == std::string::npos ? 0 : std::min(breakAt + 2, caret);
    if (Length(previous.text.substr(lineStart, caret - lineStart), charMode) >= limits.nMaxLineLength) {
      cEditState out = taken;
      out.text = previous.text;
      return out;
    }
  }

  cEditState out = taken;
  if (!Fit(limits, out)) {
    if (programmatic) {
      // A text given by the program is cut: to one line's length, or to its lines, when it has
      // too many; to the whole length.
      if (limitLines && CountLines(out.text) > limits.nMaxLines)
        out.text = limitLength ? CutToLength(previous.text, limits.nMaxLineLength, charMode)
                               : FirstLines(previous.text, limits.nMaxLines);
      if (limitWhole && Length(out.text, charMode) > limits.nMaxLength)
        out.text = CutToLength(out.text, limits.nMaxLength, charMode);
    } else if (!CutInsertion(limits, taken, previous, out)) {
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
  const HWND edit = GetDlgItem(m_hDlg, m_wId);
  // The whole text: a paste longer than the limits is cut here, on a whole character.
  now.text = WindowText(edit);
  DWORD start = 0, end = 0;
  if (m_hWnd) SendMessageA(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  now.selStart = EditUnitsToBytes(now.text, static_cast<int>(start));
  now.selEnd = EditUnitsToBytes(now.text, static_cast<int>(end));

  // One line or more is the edit's own: its style, not the limits its descriptor gives.
  const int oneLine = edit && !(GetWindowLongA(edit, GWL_STYLE) & ES_MULTILINE) ? 1 : 0;
  const cEditLimits limits{m_nMaxLineLength, m_nMaxLines, m_bCharMode, m_nMaxLength - 1, oneLine};
  const cEditState previous{m_strPrev, m_nPrevSelStart, m_nPrevSelEnd};
  const bool backspace = (GetKeyState(VK_BACK) & 0x8000) != 0;
  const cEditState shown = ApplyEditLimits(limits, now, previous, m_bProgrammatic != 0, backspace);

  const bool textChanged = shown.text != now.text;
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
