#include "editor/app/VarNames.h"

std::vector<cEdVarName> g_VarNames;
const char* const kVarNamesFile = "data\\GValInfo.dat";

cEdVarName::cEdVarName() {
  RegisterFields(kRecordVersion);
  Clear();
}

cEdVarName::cEdVarName(const std::string& name) : cEdVarName() { m_strName = name; }

void cEdVarName::RegisterFields(int) {
  ClearFieldList();
  RegString(&m_strName);
}
