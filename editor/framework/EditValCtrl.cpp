/*
 * Filters what reaches a numeric edit box and converts between its text and numbers. Subclassing
 * spreads its state over three places: a window property names the control, the control keeps the
 * earlier window procedure, and the window runs one of the two filters. EditValProc finds the
 * control through the property on each message, so attaching, copying and releasing a control must
 * keep the three in step. Composed input-method text is mapped to ASCII and sent back as WM_CHAR,
 * so it meets the same check as typed keys.
 */
#include "editor/framework/EditValCtrl.h"

#include <imm.h>

#include <climits>
#include <cstring>

#include "foundation/DigitText.h"
#include "foundation/Text.h"

namespace {
struct TypeLimits {
  long long maximum;
  long long minimum;
};
// Indexed by the type codes 0 to 5 of ValueType. The real types, 6 and 7, have no row, so the
// bounds checks below answer -1 for them.
constexpr TypeLimits kTypeLimits[] = {
    {127, -128}, {255, 0}, {32767, -32768}, {65535, 0}, {INT_MAX, INT_MIN}, {4294967295LL, 0},
};

// The full-width characters the input method composes into a number (Shift-JIS) and the
// ASCII characters they stand for.
struct FullWidth {
  unsigned char lead;
  unsigned char trail;
  char ascii;
};
constexpr FullWidth kFullWidth[] = {
    {0x82, 0x50, '1'}, {0x82, 0x51, '2'}, {0x82, 0x52, '3'}, {0x82, 0x53, '4'},
    {0x82, 0x54, '5'}, {0x82, 0x55, '6'}, {0x82, 0x56, '7'}, {0x82, 0x57, '8'},
    {0x82, 0x58, '9'}, {0x82, 0x4F, '0'}, {0x81, 0x7C, '-'}, {0x81, 0x44, '.'},
};

// The composed text is read into this many bytes at most (one kept for the terminator).
constexpr int kCompositionBufferSize = 1024;
}  // namespace

long long ValueTypeMax(int code) {
  if (code < 0 || code >= static_cast<int>(std::size(kTypeLimits))) return -1;
  return kTypeLimits[code].maximum;
}

long long ValueTypeMin(int code) {
  if (code < 0 || code >= static_cast<int>(std::size(kTypeLimits))) return -1;
  return kTypeLimits[code].minimum;
}

// Prints ten decimals and counts what is left after the trailing zeros, the whole digits and the
// point: 2.5 prints as "2.5000000000", 12 characters with 9 zeros, so 12 - 9 - (1 + 1) = 1.
int DecimalPlaces(double step) {
  char text[512];
  snprintf(text, sizeof text, "%.10f", step);
  const int length = static_cast<int>(strlen(text));
  int zeros = 0;
  while (zeros < 10 && zeros < length && text[length - 1 - zeros] == '0') ++zeros;
  const int places = length - zeros - (DigitCount(static_cast<int>(step)) + 1);
  return places < 0 ? 0 : places;
}

// Null gives an empty text. A minus counts as first when nothing has been kept before it: "a-5"
// gives "-5", while "5-3" gives "53".
std::string FilterNumberText(const char* text) {
  std::string out;
  for (const char* p = text; p && *p; ++p) {
    if (IsDBCSPair(p)) {
      ++p;
      continue;
    }
    const char c = *p;
    if ((c == '-' && out.empty()) || c == '.' || (c >= '0' && c <= '9')) out += c;
  }
  return out;
}

bool HasDigit(const std::string& text) {
  for (char c : text)
    if (c >= '0' && c <= '9') return true;
  return false;
}

long long ParseIntSaturated(const char* text) {
  const char* p = text;
  const bool negative = *p == '-';
  if (negative) ++p;
  long long n = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    n = n * 10 + (*p - '0');
    // Held one above INT_MAX after each digit, so n cannot overflow however long the text is, and
    // negating it still reaches INT_MIN exactly. A positive result is brought down to INT_MAX at
    // the end.
    if (n > static_cast<long long>(INT_MAX) + 1) n = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) n = -n;
  if (n > INT_MAX) n = INT_MAX;
  return n;
}

std::string MapFullWidthInput(const char* text, int length) {
  std::string out;
  for (int i = 0; i < length && text[i]; ++i) {
    // The length test keeps the pair check from starting on the last byte. Single-byte characters
    // match no pair and are dropped, ASCII digits too.
    if (i + 1 < length && IsDBCSPair(text + i)) {
      const auto lead = static_cast<unsigned char>(text[i]);
      const auto trail = static_cast<unsigned char>(text[i + 1]);
      for (const FullWidth& f : kFullWidth)
        if (f.lead == lead && f.trail == trail) out += f.ascii;
      ++i;
    }
  }
  return out;
}

// Codes 1 to 39 include the control characters an edit needs, such as backspace (8) and Ctrl+V
// (22). They also include the space and some punctuation, which FilterNumberText drops when the
// text is read.
bool IsEditValChar(WPARAM code, int real) {
  if (code == '.') return real != 0;
  return code == '-' || (code >= '0' && code <= '9') || (code >= 1 && code <= 39);
}

namespace {
bool IsEditValProc(WNDPROC procedure) { return procedure == &EditValWndProc || procedure == &EditValRealWndProc; }

WNDPROC CurrentProc(HWND window) { return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC)); }

// The filter shared by both procedures: typed characters, composed input-method text and the
// end of the window.
LRESULT EditValProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, int real) {
  auto* control = static_cast<cControl*>(GetPropA(hWnd, kEditValProperty));
  WNDPROC previous = control ? control->m_lpPrevProc : nullptr;
  if (!previous) return DefWindowProcA(hWnd, message, wParam, lParam);
  switch (message) {
    case WM_DESTROY:
      // Unhooked before the message is passed on; the local copy of the procedure stays usable
      // after the control's field is cleared.
      SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
      RemovePropA(hWnd, kEditValProperty);
      control->m_lpPrevProc = nullptr;  // a later window of the same item is subclassed anew
      return CallWindowProcA(previous, hWnd, message, wParam, lParam);
    case WM_CHAR:
      if (!IsEditValChar(wParam, real)) return 0;
      break;
    case WM_IME_COMPOSITION: {
      HIMC context = ImmGetContext(hWnd);
      // Without a result string the composition is still in progress, so the previous procedure
      // handles it.
      if (!(lParam & GCS_RESULTSTR)) {
        ImmReleaseContext(hWnd, context);
        break;
      }
      char text[kCompositionBufferSize] = {};
      LONG length = context ? ImmGetCompositionStringA(context, GCS_RESULTSTR, text, sizeof text - 1) : 0;
      // Negative lengths are error codes of the input method and count as no text.
      if (length < 0) length = 0;
      if (length > kCompositionBufferSize - 1) length = kCompositionBufferSize - 1;
      // Sent to this same window, so a full-width point is still refused by an integer edit.
      for (char c : MapFullWidthInput(text, static_cast<int>(length)))
        SendMessageA(hWnd, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 1);
      ImmReleaseContext(hWnd, context);
      // Not passed on, or the edit would insert the full-width text as well.
      return 0;
    }
    default:
      break;
  }
  return CallWindowProcA(previous, hWnd, message, wParam, lParam);
}
}  // namespace

void SubclassEditVal(cControl& control, WNDPROC procedure) {
  HWND edit = control.m_hWnd;
  if (!edit) return;
  // Read before the property is overwritten, because the earlier owner holds the saved procedure
  // needed below.
  auto* before = static_cast<cControl*>(GetPropA(edit, kEditValProperty));
  SetPropA(edit, kEditValProperty, &control);
  const WNDPROC current = CurrentProc(edit);
  if (IsEditValProc(current)) {
    // Subclassed already (by this control, a copy of it or another control of the same item):
    // the saved procedure is the one found then; the filter becomes the one of this control.
    if (before && before != &control) control.m_lpPrevProc = before->m_lpPrevProc;
    // Only the filter is swapped. Saving the current procedure here would make a filter its own
    // predecessor, and it would call itself without end.
    if (current != procedure) SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
    return;
  }
  control.m_lpPrevProc =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
}

// The window procedure stays as it is, since it finds its control through the property. The copy
// must already hold the saved procedure, or EditValProc falls back to DefWindowProcA.
void TakeOverEditVal(const cControl& source, cControl& copy) {
  if (copy.m_hWnd && IsWindow(copy.m_hWnd) && GetPropA(copy.m_hWnd, kEditValProperty) == &source)
    SetPropA(copy.m_hWnd, kEditValProperty, &copy);
}

void ReleaseEditVal(cControl& control) {
  HWND edit = control.m_hWnd;
  // After TakeOverEditVal the property names the copy, so destroying the source leaves the edit
  // subclassed.
  if (!edit || !IsWindow(edit) || GetPropA(edit, kEditValProperty) != &control) return;
  // Restored only while one of the two filters is the current procedure; otherwise a subclass
  // installed later would be cut off.
  if (control.m_lpPrevProc && IsEditValProc(CurrentProc(edit)))
    SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(control.m_lpPrevProc));
  RemovePropA(edit, kEditValProperty);
}

LRESULT CALLBACK EditValWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return EditValProc(hWnd, message, wParam, lParam, 0);
}

LRESULT CALLBACK EditValRealWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return EditValProc(hWnd, message, wParam, lParam, 1);
}
