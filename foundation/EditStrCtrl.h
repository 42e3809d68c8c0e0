// A text edit bound to a standard string, with limits on the length, on the length of a line
// and on the number of lines, counted in bytes or in characters.
#pragma once

#include <windows.h>

#include <string>

#include "foundation/Control.h"

struct cEditStrDesc {
  int id = 0;
  std::string* lpStr = nullptr;
  int nMaxLength = 0;      // 0: 4096
  int nMaxLineLength = 0;  // 0: 1024; below 0: no limit
  int nMaxLines = 0;       // 0: 32; below 0: no limit
  int bCharMode = 0;       // 1: lengths count characters (a double-byte character once)
  int nExtra[4] = {0, 0, 0, 0};  // kept for the editor's framework
};

class cEditStrCtrl : public cControl {
 public:
  using Desc = cEditStrDesc;
  static constexpr int kDefaultMaxLength = 4096;
  static constexpr int kDefaultMaxLineLength = 1024;
  static constexpr int kDefaultMaxLines = 32;

  cEditStrCtrl() : cControl(kCtrlTextEdit) {}

  // Binds the control, shows the bound string and applies the limits to it.
  void Attach(cWindow* dialog, const cEditStrDesc& desc);
  void DataToCtrl() override;
  void CtrlToData() override;
  // Enforces the limits while the user types or pastes (ApplyEditLimits).
  void OnChange() override;
  // Reads the text as CtrlToData does, into `out` instead of the bound string.
  void ReadText(std::string& out) const;
  // Shows a text given by the program: the limits apply as to a programmatic change. The bound
  // string follows at the next CtrlToData.
  void SetText(const char* text);

  // The byte count a read of the control keeps at most, plus one.
  int ReadLimit() const { return m_bCharMode ? m_nMaxLength * 2 - 1 : m_nMaxLength; }

  int m_nEditKind = 2;
  std::string* m_lpStr = nullptr;
  int m_nMaxLength = kDefaultMaxLength;
  int m_bCharMode = 0;
  int m_nMaxLineLength = kDefaultMaxLineLength;
  int m_nMaxLines = kDefaultMaxLines;
  int m_bProgrammatic = 0;
  int m_bInChange = 0;
  std::string m_strPrev;
  int m_nPrevSelStart = 0;  // byte offsets into the previous text
  int m_nPrevSelEnd = 0;
  int m_nExtra[4] = {0, 0, 0, 0};
};

// A one-line text edit: `maxLength` bytes (characters with `charMode`) at most.
inline cEditStrDesc InitEditStrDesc(int id, std::string* text, int maxLength, int charMode) {
  cEditStrDesc desc;
  desc.id = id;
  desc.lpStr = text;
  desc.nMaxLength = maxLength + 1;
  desc.nMaxLineLength = charMode ? maxLength : 0;
  desc.nMaxLines = 1;
  desc.bCharMode = charMode;
  return desc;
}

// The limits applied to one change of an edit's text, without the control: the text and
// selection (byte offsets) as they are after the change, and the state before it.
struct cEditLimits {
  int nMaxLineLength = 0;
  int nMaxLines = 0;
  int bCharMode = 0;
  int nMaxLength = 0;  // the whole text, in the lengths' unit; 0: no limit
  int bOneLine = 0;    // the edit has no multi-line style
};
struct cEditState {
  std::string text;
  int selStart = 0;
  int selEnd = 0;
};
// Returns the text and selection to show. `programmatic`: the change came from the program
// (attach), not from typing; `backspaceHeld`: the change came with Backspace down.
// A change by the user that leaves the limits keeps as much of what it put in as fits, cut on
// a whole character (a line break counts as one): a paste is cut at the limit, a key typed
// into a full field does nothing. A one-line edit (one without the multi-line style, whatever
// its limits) takes no control characters from the user (typed or pasted): they are dropped.
cEditState ApplyEditLimits(const cEditLimits& limits, const cEditState& now, const cEditState& previous,
                           bool programmatic, bool backspaceHeld);

// Selection offsets of an edit control: byte offsets in ANSI text here, the control's own unit
// (characters on some systems) there.
int EditUnitsToBytes(const std::string& text, int units);
int BytesToEditUnits(const std::string& text, int bytes);
