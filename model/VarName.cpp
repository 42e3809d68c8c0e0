/*
 * Registers the record's single string with cRecord and starts it out cleared.
 */
#include "model/VarName.h"

cEdVarName::cEdVarName() {
  RegisterFields(kRecordVersion);
  Clear();
}

cEdVarName::cEdVarName(const std::string& name) : cEdVarName() { m_strName = name; }

void cEdVarName::RegisterFields(int) {
  ClearFieldList();
  RegString(&m_strName);
}
