// Writing the generator's output: whole files written at once, folders made as needed. Any
// failure ends the generator with a message and a non-zero exit code, so the build stops.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Makes the folder and its parents (backslash-separated, relative to the current folder).
void MakeFolders(const std::string& folder);
// Writes the bytes to `path`, making its folder first.
void WriteOutputFile(const std::string& path, const std::vector<uint8_t>& bytes);
void WriteOutputFile(const std::string& path, const std::string& text);
// Ends the generator: the message goes to the standard error stream.
[[noreturn]] void Fail(const std::string& message);
// Stops with a message naming `what` unless `ok`.
void Require(bool ok, const std::string& what);

// Little-endian and big-endian byte appenders for the file formats written here.
void PutLE16(std::vector<uint8_t>& out, uint32_t v);
void PutLE32(std::vector<uint8_t>& out, uint32_t v);
void PutBE16(std::vector<uint8_t>& out, uint32_t v);
void PutBE32(std::vector<uint8_t>& out, uint32_t v);
void PutText(std::vector<uint8_t>& out, const char* text);
