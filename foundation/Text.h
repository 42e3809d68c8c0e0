// Text functions over Shift-JIS (code page 932) text and standard strings.
#pragma once

#include <windows.h>

#include <cstdarg>
#include <cstddef>
#include <string>

// Formatted texts and dialog-item texts pass through buffers of this size.
constexpr size_t kTextBufferSize = 5120;

// Null: the string becomes empty and the result is null; else the string takes the text.
const char* AssignCStr(std::string& target, const char* text);
// Formats into a 5120-byte buffer (cut when longer) and assigns the result.
void FormatString(std::string& target, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Formats into a 5120-byte buffer (cut when longer) and appends the result; returns the target.
std::string& FormatAppend(std::string& target, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Cuts the string at its first NUL character (at most 5119 characters are kept); the new length.
int TruncateAtNul(std::string& s);
// The characters of a string; a static empty text for an empty string, never null.
const char* SafeCStr(const std::string& s);
int IsStrEmpty(const std::string& s);
// 1 when the first byte is a lead byte and the second a trail byte of the code page in effect.
int IsDBCSPair(const char* p);
// Characters up to the zero: a double-byte character counts once, "\n" not at all.
int CountChars(const char* text);
// The largest length not above `limit` that does not split a double-byte character.
size_t CharBoundaryBefore(const char* text, size_t limit);
// Reads an item's text through a 5120-byte buffer (the maximum is bounded by it).
void GetDlgItemString(HWND dialog, int id, std::string& target, int maxChars);
void SetDlgItemString(HWND dialog, int id, const std::string& text);
// Appends printf-style formatted text of any length (no fixed buffer).
void AppendFormat(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void AppendFormatV(std::string& out, const char* format, va_list args);
