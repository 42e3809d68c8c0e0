// Renaming a variable from the "_" button beside a variable combo: the condition dialogs, the
// message and code command dialogs and the world map's event dialog share this step.
#pragma once

#include <string>
#include <vector>

#include "editor/framework/ComboCtrl.h"
#include "editor/framework/SelectionLabels.h"
#include "model/VarName.h"

class cWindow;
class cControl;

// The variable tables of the pickers.
enum VarTable { kVarTableCommon = 0, kVarTableStage = 1 };

// What a rename did.
enum RenameResult { kRenameBeeped = -1, kRenameCancelled = 0, kRenameDone = 1 };

// The names of a table: the project's common names or the open stage's; null for another value.
std::vector<cEdVarName>* VarNameTable(int table);

// Asks for the new name of variable `number` of `names` (entry 0 is no variable): "変数名の入力",
// at most 12 characters, the box placed on `anchor`. No variable chosen (0, or a number the
// table does not hold): MessageBeep(MB_OK) and nothing else. After OK the name is stored.
int AskVariableName(cWindow* owner, std::vector<cEdVarName>& names, int number, const cControl* anchor);

// Saves the common names to data\GValInfo.dat at once; a failure says so in an error box naming
// the file, and the names stay in memory for the save at shutdown. 1 when saved.
int SaveCommonVarNames();

// The step of a "_" button: the variable selected in `combo` (bound with offset 1) is renamed
// in the table; after OK the combo's labels are rebuilt ("007 name" per variable) into
// `labels` and given to the combo, and the common names are saved at once when `saveCommon`
// is set and the table is the common one.
template <class T>
int RenameComboVariable(cWindow* owner, cComboCtrl<T>& combo, int table, std::vector<std::string>& labels,
                        int saveCommon) {
  std::vector<cEdVarName>* names = VarNameTable(table);
  if (!names) return kRenameCancelled;
  const int result = AskVariableName(owner, *names, combo.GetSelData(), &combo);
  if (result != kRenameDone) return result;
  MakeNameLabels(labels, *names);
  combo.SetLabelVector(&labels);
  if (saveCommon && table == kVarTableCommon) SaveCommonVarNames();
  return result;
}
