// The numeric edit: an edit box bound to a short, int, double, char or unsigned char field,
// often with an up-down (spin) button beside it.
//
// It filters what can be typed (full-width digits from the input method included), holds the
// value inside the page's range and its type's limits, rounds real numbers to the decimals of
// their step and lets its spin step the value. Every value of the range can be typed digit by
// digit: a number above the range is held at its maximum at once, one below it (the first digits
// of 150 in 20 ... 200, "-" and "-7" in 0 ... 100) stays as typed until the edit is left, and
// what the field takes is always within the range. Text it cannot show as a plain number (a
// real number being typed, a lone "-" or "-0") is kept and shown as typed. What an enabled edit
// shows is what it stores (a value held within the range is the value the user accepts); a
// disabled edit that still shows its field as it showed it stores nothing, so the field keeps
// bytes the page did not let the user change (a stored value outside the range, a real number
// with more decimals).
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

#include "foundation/Control.h"

// The window property under which a subclassed numeric edit finds its control.
constexpr const char* kEditValProperty = "CTRL_EDITVAL_CLASS";

// Field type codes: 0 char, 1 unsigned char, 2 short, 3 unsigned short, 4 int, 5 unsigned int,
// 6 float, 7 double; -1 any other.
template <class T>
constexpr int ValueType() {
  if constexpr (std::is_same_v<T, char>) return 0;
  else if constexpr (std::is_same_v<T, unsigned char>) return 1;
  else if constexpr (std::is_same_v<T, short>) return 2;
  else if constexpr (std::is_same_v<T, unsigned short>) return 3;
  else if constexpr (std::is_same_v<T, int>) return 4;
  else if constexpr (std::is_same_v<T, unsigned int>) return 5;
  else if constexpr (std::is_same_v<T, float>) return 6;
  else if constexpr (std::is_same_v<T, double>) return 7;
  else return -1;
}

// The limits of a type code (-1 for the real types and unknown codes).
long long ValueTypeMax(int code);
long long ValueTypeMin(int code);
// Decimals shown for a step: 1 gives 0, 0.1 gives 1, 0.05 gives 2, 2.5 gives 1.
int DecimalPlaces(double step);
// What can belong to a number: double-byte characters removed whole, "-" only first, every
// ".", the digits.
std::string FilterNumberText(const char* text);
// Whether a filtered text holds a digit (a lone "-" or "." is no number).
bool HasDigit(const std::string& text);
// The leading integer of a filtered text ("-", digits up to the first other character), held
// at the 32-bit limits instead of wrapping.
long long ParseIntSaturated(const char* text);
// The characters a composed input-method result stands for: the full-width digits, minus and
// point become their ASCII counterparts; everything else is dropped. At most `length` bytes
// of `text` are read.
std::string MapFullWidthInput(const char* text, int length);
// The characters a numeric edit lets through: "-", the digits and the codes 1 to 39; "." only
// into a real-number edit.
bool IsEditValChar(WPARAM code, int real);
// Subclasses the control's edit once with the window procedure of its kind (the property names
// the control): the integer edits share one procedure, the real-number edits have their own.
void SubclassEditVal(cControl& control, WNDPROC procedure);
// Gives a copy of a control the subclassing of its source: when the window property names
// `source`, it names `copy` from now on (a holder vector that grows destroys the source).
void TakeOverEditVal(const cControl& source, cControl& copy);
// Undoes the subclassing when the window property still names the control that goes away.
void ReleaseEditVal(cControl& control);
// The typing filter of the integer edits (8-bit, 16-bit and 32-bit fields).
LRESULT CALLBACK EditValWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// The typing filter of the real-number edits: the same, the decimal point let through.
LRESULT CALLBACK EditValRealWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// The up-down partner of a numeric edit: its id, the edit it steps, the field, the step and the
// range, and whether the range reaches below zero.
template <class T>
struct cSpinDesc {
  WORD id = 0;
  HWND hBuddy = nullptr;
  T* lpData = nullptr;
  T step{};
  T minimum{};
  T maximum{};
  int bNegative = 0;
};

template <class T>
cSpinDesc<T> InitSpinDesc(int id, HWND buddy, T* data, std::common_type_t<T> step, std::common_type_t<T> minimum,
                          std::common_type_t<T> maximum, int negative) {
  cSpinDesc<T> desc;
  desc.id = static_cast<WORD>(id);
  desc.hBuddy = buddy;
  desc.lpData = data;
  desc.step = step;
  desc.minimum = minimum;
  desc.maximum = maximum;
  desc.bNegative = negative;
  return desc;
}

// The up-down control beside a numeric edit: attached by its edit, never registered with the
// dialog (the edit handles its notifications). The value never lives in the up-down: every
// click reaches the edit as UDN_DELTAPOS.
template <class T>
class cSpinCtrl : public cControl {
 public:
  using Desc = cSpinDesc<T>;
  cSpinCtrl() : cControl(kCtrlSpin) {}

  void Attach(cWindow* dialog, const Desc& desc) {
    cControl::Attach(dialog, desc.id);
    m_lpData = desc.lpData;
    m_hBuddy = desc.hBuddy;
    m_Step = desc.step;
    m_bNegative = desc.bNegative;
    SetRange(desc.minimum, desc.maximum);
  }
  // The range goes to the up-down in 32 bits: bytes sign-extended, real numbers truncated
  // toward zero.
  void SetRange(T minimum, T maximum) {
    m_Min = minimum;
    m_Max = maximum;
    if (m_hWnd)
      SendMessageA(m_hWnd, UDM_SETRANGE32, static_cast<WPARAM>(Bound(minimum)), static_cast<LPARAM>(Bound(maximum)));
  }

  // A range value in 32 bits; a real number beyond them is held at their limits.
  static int Bound(T v) {
    if constexpr (std::is_floating_point_v<T>) {
      if (v >= 2147483647.0) return 2147483647;
      if (v <= -2147483648.0) return -2147483647 - 1;
    }
    return static_cast<int>(v);
  }

  T* m_lpData = nullptr;
  HWND m_hBuddy = nullptr;
  T m_Step{};
  T m_Min{};
  T m_Max{};
  int m_bNegative = 0;
};

template <class T>
struct cEditValDesc {
  WORD id = 0;
  T* lpData = nullptr;
  T minimum{};
  T maximum{};
  WORD spinId = 0;  // 0: no spin
  T step{};
};

template <class T>
cEditValDesc<T> InitEditValDesc(int id, T* data, std::common_type_t<T> minimum, std::common_type_t<T> maximum,
                                int spinId, std::common_type_t<T> step) {
  cEditValDesc<T> desc;
  desc.id = static_cast<WORD>(id);
  desc.lpData = data;
  desc.minimum = minimum;
  desc.maximum = maximum;
  desc.spinId = static_cast<WORD>(spinId);
  desc.step = step;
  return desc;
}

template <class T>
class cEditValCtrl : public cControl {
 public:
  using Desc = cEditValDesc<T>;
  static constexpr bool kReal = std::is_floating_point_v<T>;

  cEditValCtrl() : cControl(kCtrlValueEdit) {}
  ~cEditValCtrl() override { ReleaseEditVal(*this); }
  // Field by field, the up-down member included; an attached copy takes over the edit's
  // subclassing from its source, so a holder vector may grow after its edits were attached.
  cEditValCtrl(const cEditValCtrl& other) : cControl(other) {
    CopyFields(other);
    TakeOverEditVal(other, *this);
  }
  cEditValCtrl& operator=(const cEditValCtrl& other) {
    if (this != &other) {
      cControl::operator=(other);
      CopyFields(other);
      TakeOverEditVal(other, *this);
    }
    return *this;
  }

  void Attach(cWindow* dialog, const Desc& desc) {
    cControl::Attach(dialog, desc.id);
    ClearStyle(ES_NUMBER);  // the minus sign and the point must be typable
    m_lpData = desc.lpData;
    m_Min = desc.minimum;
    m_Max = desc.maximum;
    m_Step = desc.step;
    m_nDecimals = DecimalPlaces(static_cast<double>(desc.step));
    if (desc.spinId) {
      m_Spin.Attach(dialog, InitSpinDesc<T>(desc.spinId, m_hWnd, desc.lpData, desc.step, desc.minimum, desc.maximum,
                                            IsNegative(desc.minimum)));
      m_Spin.ClearStyle(UDS_SETBUDDYINT);  // the up-down never writes into the edit itself
    }
    m_nValueType = TypeCode();
    m_bFloat = (m_nValueType == 6 || m_nValueType == 7) ? 1 : 0;
    SubclassEditVal(*this, kReal ? &EditValRealWndProc : &EditValWndProc);
    if (m_lpData) ShowData();
  }

  void SetValue(T v) {
    m_bEmpty = 0;
    ShowValue(v, 1);
  }

  // Clamps to the page's range and shows: nothing while the edit is empty; a real number
  // formatted when forced or clamped, else as typed; an integer as typed ("-", "-0") or
  // formatted, a value held at an end of the range as that end.
  void ShowValue(T v, int force) { ShowWithin(v, force, true); }

  // Shows the value again after its range or the page's rules changed: held at both ends of the
  // range, but only at the maximum while the user types in the edit (it has the focus), as
  // typing itself is; an empty edit stays empty.
  void Reshow() {
    const bool typing = m_hWnd && GetFocus() == m_hWnd;
    const T v = ReadTyped();
    if (m_bEmpty) return;
    ShowWithin(v, typing ? 0 : 1, !typing);
  }

  // The value the edit stands for, within the page's range (an empty text stands for the
  // minimum, or 0 when the range holds it); refreshes the kept text and the empty flag.
  T ReadValue() { return Within(ReadTyped()); }

  // The edit's text as a value within the type's limits, not yet the page's range (a lone "-"
  // reads 0); refreshes the kept text and the empty flag.
  T ReadTyped() {
    char buffer[1024] = "";
    if (m_hWnd) GetWindowTextA(m_hWnd, buffer, sizeof buffer);
    const T blank = m_Min > 0 ? m_Min : T(0);
    if (!buffer[0]) {
      m_strKept.clear();
      m_bEmpty = 1;
      return blank;
    }
    const std::string text = FilterNumberText(buffer);
    T v{};
    if constexpr (kReal) {
      const double typed = atof(text.c_str());
      v = static_cast<T>(atof(FormatReal(typed).c_str()));  // rounded to the decimals
      m_strKept = text;
    } else {
      const long long n = ParseIntSaturated(text.c_str());
      m_strKept.clear();
      if (text == "-")
        m_strKept = "-";
      else if (!text.empty() && text[0] == '-' && ParseIntSaturated(text.c_str() + 1) == n)
        m_strKept = "-" + std::to_string(n);
      if (n > ValueTypeMax(m_nValueType)) {
        v = TypeMax(m_nValueType);
        m_strKept.clear();
      } else if (n < ValueTypeMin(m_nValueType)) {
        v = TypeMin(m_nValueType);
        m_strKept.clear();
      } else {
        v = static_cast<T>(n);
      }
    }
    if (text.empty()) {
      m_bEmpty = 1;
      return blank;
    }
    m_bEmpty = 0;
    return v;
  }

  // Whether the text is a number (it has a digit) that the range holds as it stands.
  bool HoldsNumberInRange() {
    char buffer[1024] = "";
    if (m_hWnd) GetWindowTextA(m_hWnd, buffer, sizeof buffer);
    if (!HasDigit(FilterNumberText(buffer))) return false;
    const T v = ReadTyped();
    return !m_bEmpty && v >= m_Min && v <= m_Max;
  }

  void SetRange(T minimum, T maximum) {
    m_Min = minimum;
    m_Max = maximum;
    if (m_Spin.m_hWnd) m_Spin.SetRange(minimum, maximum);
  }

  void Enable(int enable) override {
    cControl::Enable(enable);
    m_Spin.Enable(enable);
  }
  void DataToCtrl() override {
    if (m_lpData) ShowData();
  }
  // The value shown; a disabled edit that still shows the field as it showed it from the field
  // leaves the field as it is.
  void CtrlToData() override {
    if (!m_lpData) return;
    if (!IsEnabled() && ShowsFieldAsLoaded()) return;
    *m_lpData = ReadValue();
  }

  // After every change of the text: the filtered value, held at the maximum (a number below the
  // minimum may be the start of one within the range, so it waits for the leave), the caret
  // where it was.
  void OnChange() override {
    ReadTyped();
    if (m_bBusy) return;
    m_bBusy = 1;
    DWORD start = 0, end = 0;
    if (m_hWnd) SendMessageA(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const T v = ReadTyped();
    if (!m_bEmpty) ShowWithin(v, 0, false);
    if (m_hWnd) SendMessageA(m_hWnd, EM_SETSEL, start, end);
    m_bBusy = 0;
  }

  // Leaving the edit brings its text into the range.
  void OnKillFocus() override {
    if (m_bBusy) return;
    m_bBusy = 1;
    const T v = ReadTyped();
    if (m_bEmpty) {
      m_bEmpty = 0;
      m_strKept.clear();
      SetValue(m_Min > 0 ? m_Min : T(0));
    } else {
      SetValue(v);
    }
    m_bBusy = 0;
  }

  // The spin's UDN_DELTAPOS: one step per click, the sum taken in the field's type: at the
  // type's limit it wraps before the range applies (an 8-bit field at 127 goes on at its
  // minimum).
  int OnNotify(WPARAM wParam, LPARAM lParam) override {
    if (!m_Spin.m_wId || wParam != m_Spin.m_wId || !lParam) return 0;
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->code != static_cast<UINT>(UDN_DELTAPOS)) return 0;
    const int delta = reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta;
    T v{};
    if constexpr (kReal) {
      v = static_cast<T>(ReadValue() + m_Step * delta);
    } else {
      // Summed wide and brought back into T, so the wrap is the type's and never undefined.
      const long long sum = static_cast<long long>(ReadValue()) + static_cast<long long>(m_Step) * delta;
      v = static_cast<T>(static_cast<std::make_unsigned_t<T>>(static_cast<unsigned long long>(sum)));
    }
    m_bEmpty = 0;
    m_strKept.clear();
    SetValue(v);
    return 1;
  }

  static int TypeCode() { return ValueType<T>(); }
  static int IsNegative(T v) {
    if constexpr (std::is_signed_v<T>)
      return v < T(0) ? 1 : 0;
    else
      return 0;
  }
  static T TypeMax(int code) { return static_cast<T>(ValueTypeMax(code)); }
  static T TypeMin(int code) { return static_cast<T>(ValueTypeMin(code)); }

  T* m_lpData = nullptr;
  cSpinCtrl<T> m_Spin;
  T m_Min{};
  T m_Max{};
  T m_Step{};
  int m_nValueType = ValueType<T>();
  int m_bFloat = kReal ? 1 : 0;
  int m_nDecimals = 0;
  int m_bEmpty = 0;
  std::string m_strKept;
  // The field's value when the edit last showed it, and the text it showed for it.
  int m_bLoaded = 0;
  T m_Loaded{};
  std::string m_strLoadedText;

 private:
  void CopyFields(const cEditValCtrl& other) {
    m_lpData = other.m_lpData;
    m_Spin = other.m_Spin;
    m_Min = other.m_Min;
    m_Max = other.m_Max;
    m_Step = other.m_Step;
    m_nValueType = other.m_nValueType;
    m_bFloat = other.m_bFloat;
    m_nDecimals = other.m_nDecimals;
    m_bEmpty = other.m_bEmpty;
    m_strKept = other.m_strKept;
    m_bLoaded = other.m_bLoaded;
    m_Loaded = other.m_Loaded;
    m_strLoadedText = other.m_strLoadedText;
  }
  std::string ShownText() const {
    char shown[1024] = "";
    if (m_hWnd) GetWindowTextA(m_hWnd, shown, sizeof shown);
    return shown;
  }
  // Shows the field and notes what it held and how it was shown.
  void ShowData() {
    SetValue(*m_lpData);
    m_Loaded = *m_lpData;
    m_strLoadedText = ShownText();
    m_bLoaded = 1;
  }
  bool ShowsFieldAsLoaded() const {
    return m_bLoaded && std::memcmp(m_lpData, &m_Loaded, sizeof(T)) == 0 && ShownText() == m_strLoadedText;
  }
  T Within(T v) const {
    if (v < m_Min) return m_Min;
    if (v > m_Max) return m_Max;
    return v;
  }
  // Shows the value held at the maximum, and at the minimum too with `lower`; a value held at an
  // end shows that end, not the kept text.
  void ShowWithin(T v, int force, bool lower) {
    bool clamped = false;
    if (lower && v < m_Min) {
      v = m_Min;
      clamped = true;
    } else if (v > m_Max) {
      v = m_Max;
      clamped = true;
    }
    if (m_bEmpty) return;
    if (clamped) m_strKept.clear();
    if constexpr (kReal) {
      if (force || clamped)
        ShowText(FormatReal(static_cast<double>(v)));
      else if (!m_strKept.empty())
        ShowText(m_strKept);
    } else {
      ShowText(m_strKept.empty() ? std::to_string(static_cast<long long>(v)) : m_strKept);
    }
  }
  std::string FormatReal(double v) const {
    char text[512];
    snprintf(text, sizeof text, "%.*f", m_nDecimals, v);
    return text;
  }
  // A text already shown is not set again (that would move the caret to the start).
  void ShowText(const std::string& text) {
    if (!m_hWnd) return;
    char shown[1024] = "";
    GetWindowTextA(m_hWnd, shown, sizeof shown);
    if (text != shown) ::SetWindowTextA(m_hWnd, text.c_str());
  }
};
