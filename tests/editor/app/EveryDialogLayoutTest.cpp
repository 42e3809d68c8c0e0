// Every dialog the editor and the game show, from the programs' own resources: each template
// opened as it stands, before any code fills it, measured in its own font. Every text of a static
// or a check box fits its control and no control lies across the frame of a group box. (What the
// code puts in at run time, the entries of the drop-down lists, texts set by a page, the name in
// the game's name box, is measured by the tests that open those dialogs through their classes.)
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "DialogLayout.h"
#include "TestSupport.h"

namespace {

INT_PTR CALLBACK PlainDialog(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

BOOL CALLBACK AddName(HMODULE, LPCSTR, LPSTR name, LONG_PTR names) {
  if (IS_INTRESOURCE(name))
    reinterpret_cast<std::vector<WORD>*>(names)->push_back(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name)));
  return TRUE;
}

// The style word of a DIALOG or DIALOGEX template.
DWORD TemplateStyle(const void* data) {
  const auto* words = static_cast<const WORD*>(data);
  if (words[0] == 1 && words[1] == 0xFFFF) return *reinterpret_cast<const DWORD*>(words + 6);
  return static_cast<const DLGTEMPLATE*>(data)->style;
}

TEST(EveryDialogLayout, EveryTemplateOfTheEditorAndTheGameFits) {
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  // A host for the templates of pages and panels, which are child windows.
  HWND host = CreateWindowExA(0, "STATIC", "host", WS_POPUP, 0, 0, 1200, 900, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(nullptr, host);
  int measured = 0;
  for (const char* program : {"editor.exe", "game.exe"}) {
    const std::string path = test::ProgramFolder() + "\\" + program;
    HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, module) << path;
    std::vector<WORD> names;
    EnumResourceNamesA(module, MAKEINTRESOURCEA(5), AddName, reinterpret_cast<LONG_PTR>(&names));
    EXPECT_FALSE(names.empty()) << program;
    for (WORD name : names) {
      SCOPED_TRACE(std::string(program) + " dialog " + std::to_string(name));
      HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(name), MAKEINTRESOURCEA(5));
      HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
      const void* data = loaded ? LockResource(loaded) : nullptr;
      ASSERT_NE(nullptr, data);
      const bool child = (TemplateStyle(data) & WS_CHILD) != 0;
      HWND dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), static_cast<LPCDLGTEMPLATEA>(data),
                                               child ? host : nullptr, PlainDialog, 0);
      ASSERT_NE(nullptr, dialog);
      EXPECT_EQ(std::vector<std::string>{}, test::LayoutProblems(dialog));
      DestroyWindow(dialog);
      ++measured;
    }
    FreeLibrary(module);
  }
  DestroyWindow(host);
  EXPECT_LT(80, measured) << "the two programs' dialogs";
}

}  // namespace
