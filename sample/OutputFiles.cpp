/*
 * Writes finished byte buffers to disk and supplies the appenders that build them. Errors are not
 * returned: they end in Fail, which prints the message and exits with code 1, so callers go on
 * only after success.
 */
#include "sample/OutputFiles.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

void Fail(const std::string& message) {
  std::fprintf(stderr, "sample project: %s\n", message.c_str());
  std::fflush(stderr);
  std::exit(1);
}

void Require(bool ok, const std::string& what) {
  if (!ok) Fail(what);
}

void MakeFolders(const std::string& folder) {
  // Runs one past the last character so that the end counts as a separator: a\b makes a, then a\b.
  for (size_t i = 0; i <= folder.size(); ++i) {
    if (i != folder.size() && folder[i] != '\\') continue;
    const std::string part = folder.substr(0, i);
    // A leading backslash gives an empty part and a drive gives one such as C:, neither of which
    // can be created.
    if (part.empty() || part.back() == ':') continue;
    if (!CreateDirectoryA(part.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
      Fail("cannot make the folder " + part);
  }
}

void WriteOutputFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  const size_t slash = path.rfind('\\');
  if (slash != std::string::npos) MakeFolders(path.substr(0, slash));
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) Fail("cannot write " + path);
  // An empty buffer skips fwrite, since its data pointer may be null, and still leaves an empty
  // file.
  const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first so that the file is closed in any case; it also flushes the buffer, so a
  // late write error shows up here.
  if (std::fclose(f) != 0 || !written) Fail("cannot write " + path);
}

// The file is opened in binary mode, so line feeds stay single bytes.
void WriteOutputFile(const std::string& path, const std::string& text) {
  WriteOutputFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Bits above the low 16 are dropped.
void PutLE16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutLE32(std::vector<uint8_t>& out, uint32_t v) {
  PutLE16(out, v & 0xFFFF);
  PutLE16(out, v >> 16);
}
void PutBE16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}
void PutBE32(std::vector<uint8_t>& out, uint32_t v) {
  PutBE16(out, v >> 16);
  PutBE16(out, v & 0xFFFF);
}
// The terminating zero is not written, so a four-letter chunk name takes exactly four bytes.
void PutText(std::vector<uint8_t>& out, const char* text) {
  while (*text) out.push_back(static_cast<uint8_t>(*text++));
}
