/*
 * Turns a file picked in a dialog into a project-relative path shown in a box.
 */
#include "editor/framework/FileChoice.h"

#include "foundation/Control.h"
#include "foundation/FileDialogs.h"
#include "foundation/Paths.h"

int ChooseFileIntoBox(HWND owner, const cFileChoice& choice, cControl& box) {
  char path[MAX_PATH] = "";
  if (!OpenFileDialog(owner, path, sizeof path, choice.folder, choice.title, choice.filter, choice.extension, 0,
                      nullptr))
    return 0;
  // Converts path in place, before the box is touched.
  if (!MakeRelativePath(path)) return 0;
  box.SetText(path);
  return 1;
}
