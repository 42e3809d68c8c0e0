// The name of one variable: the element of a stage's variable-name list and of the project's
// common variable-name file. One string, no scalars.
#pragma once

#include <string>

#include "foundation/Record.h"

class cEdVarName : public cRecord {
 public:
  std::string m_strName;

  cEdVarName();
  explicit cEdVarName(const std::string& name);
  void RegisterFields(int version) override;
};
