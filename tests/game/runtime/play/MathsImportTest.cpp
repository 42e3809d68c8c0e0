// The play's maths come from the static runtime, never from a system library whose results may
// differ from one system to the next (a replay would part from its recording): the game program
// and this test program (which holds the runtime) import no maths function.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace {

// The names every module of `image` imports by name; false when it is not a PE32+ image.
bool ImportedNames(const std::vector<uint8_t>& image, std::vector<std::string>& names) {
  auto at = [&](size_t offset, size_t size) { return offset + size <= image.size() ? &image[offset] : nullptr; };
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(at(0, sizeof(IMAGE_DOS_HEADER)));
  if (!dos || dos->e_magic != IMAGE_DOS_SIGNATURE) return false;
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(at(static_cast<size_t>(dos->e_lfanew), sizeof(IMAGE_NT_HEADERS64)));
  if (!nt || nt->Signature != IMAGE_NT_SIGNATURE || nt->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR64_MAGIC) return false;
  const auto* sections = reinterpret_cast<const IMAGE_SECTION_HEADER*>(
      reinterpret_cast<const uint8_t*>(&nt->OptionalHeader) + nt->FileHeader.SizeOfOptionalHeader);
  auto offsetOf = [&](DWORD rva) -> size_t {
    for (int i = 0; i < nt->FileHeader.NumberOfSections; ++i) {
      const IMAGE_SECTION_HEADER& s = sections[i];
      if (rva >= s.VirtualAddress && rva < s.VirtualAddress + std::max(s.Misc.VirtualSize, s.SizeOfRawData))
        return rva - s.VirtualAddress + s.PointerToRawData;
    }
    return image.size();
  };
  const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (size_t d = offsetOf(dir.VirtualAddress);; d += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
    const auto* desc = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(at(d, sizeof(IMAGE_IMPORT_DESCRIPTOR)));
    if (!desc) return false;
    if (desc->Name == 0) break;
    const DWORD thunks = desc->OriginalFirstThunk ? desc->OriginalFirstThunk : desc->FirstThunk;
    for (size_t t = offsetOf(thunks);; t += sizeof(ULONGLONG)) {
      const auto* thunk = reinterpret_cast<const ULONGLONG*>(at(t, sizeof(ULONGLONG)));
      if (!thunk) return false;
      if (*thunk == 0) break;
      if (*thunk & IMAGE_ORDINAL_FLAG64) continue;
      const size_t name = offsetOf(static_cast<DWORD>(*thunk)) + 2;
      if (name >= image.size()) return false;
      names.emplace_back(reinterpret_cast<const char*>(&image[name]));
    }
  }
  return true;
}

TEST(MathsImportTest, NoMathsFunctionIsImported) {
  std::set<std::string> maths;
  for (const char* name : {"sin", "cos", "tan", "asin", "acos", "atan", "atan2", "sinh", "cosh", "tanh", "exp", "log",
                           "log10", "pow", "hypot", "sqrt", "fmod"}) {
    maths.insert(name);
    maths.insert(std::string(name) + "f");
  }
  char self[MAX_PATH];
  ASSERT_NE(0u, GetModuleFileNameA(nullptr, self, MAX_PATH));
  for (const std::string& program : {test::ProgramFolder() + "\\game.exe", std::string(self)}) {
    std::vector<std::string> names;
    ASSERT_TRUE(ImportedNames(test::ReadFileBytes(program), names)) << program;
    EXPECT_FALSE(names.empty()) << program;
    for (const std::string& name : names) EXPECT_EQ(0u, maths.count(name)) << program << " imports " << name;
  }
}

}  // namespace
