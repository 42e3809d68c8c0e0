/*
 * Finds the table of variable names, renames one entry through the text box and saves the common
 * names. AskVariableName changes memory only; saving is a separate call for the caller to make.
 */
#include "editor/framework/VarRename.h"

#include <windows.h>

#include "editor/framework/EditorState.h"
#include "editor/framework/RecordFiles.h"
#include "editor/framework/StringInputDialog.h"
#include "editor/model/VarNames.h"
#include "foundation/MessageBoxes.h"
#include "model/SaveFailure.h"
#include "model/Stage.h"

std::vector<cEdVarName>* VarNameTable(int table) {
  if (table == kVarTableCommon) return &g_VarNames;
  if (table == kVarTableStage) return &g_Stage.m_vVarName;
  return nullptr;
}

int AskVariableName(cWindow* owner, std::vector<cEdVarName>& names, int number, const cControl* anchor) {
  // A table of 3 entries accepts 1 and 2; an empty one accepts nothing.
  if (number <= 0 || number >= static_cast<int>(names.size())) {
    MessageBeep(MB_OK);
    return kRenameBeeped;
  }
  // The box edits a copy, so the table entry changes only after OK.
  std::string name = names[static_cast<size_t>(number)].m_strName;
  if (!InputString(owner, &g_ModelessManager, &name, 12, 1, "変数名の入力", anchor, 0)) return kRenameCancelled;
  names[static_cast<size_t>(number)].m_strName = name;
  return kRenameDone;
}

int SaveCommonVarNames() {
  if (SaveListFile(g_VarNames, kVarNamesFile)) return 1;
  ErrorBox(SaveFailureText(kVarNamesFile).c_str());
  return 0;
}
