/*
 * Checks the index, lets the user edit a copy of the name, and on OK stores it in g_VarNames and
 * saves the whole list.
 */
#include "editor/app/VarRename.h"

#include <windows.h>

#include <string>

#include "editor/app/StringInputDialog.h"
#include "editor/app/VarNames.h"
#include "editor/framework/RecordFiles.h"
#include "foundation/MessageBoxes.h"

int RenameCommonVariable(cWindow* parent, cModelessManager* manager, int index, const cControl* anchor) {
  if (index <= 0 || static_cast<size_t>(index) >= g_VarNames.size()) {
    MessageBeep(MB_OK);
    return 0;
  }
  // A copy, so cancelling leaves the list untouched.
  std::string name = g_VarNames[static_cast<size_t>(index)].m_strName;
  if (!InputString(parent, manager, &name, 12, 1, "変数名の入力", anchor, 0)) return 0;
  g_VarNames[static_cast<size_t>(index)].m_strName = name;
  // A failed save still returns 1, because the name in memory has changed.
  if (!SaveListFile(g_VarNames, kVarNamesFile)) ErrorBoxF("%s の保存に失敗しました！", kVarNamesFile);
  return 1;
}
