// The dispatch of a running command to the routine of its kind: the executor table (one entry
// per movement-command kind, 37) and the table of the kinds' preparation routines, which run
// when a character's running flows are built.
#pragma once

#include "model/CommandVocabulary.h"

class cChara;
class cRunningCommand;

// One execution of a command for a character; the result is the executor's.
using CommandExecutor = int (*)(cChara& chara, cRunningCommand& cmd);
// The preparation of a built command; `mirror` is set for a flow built facing right.
using CommandSetup = void (*)(cChara& chara, cRunningCommand& cmd, int mirror);

extern const CommandExecutor CommandExecutorTable[kMoveKindCount];
extern const CommandSetup CommandSetupTable[kMoveKindCount];

// The executor of the command's kind for `chara`; kinds outside the table do nothing.
int DispatchCommand(cChara& chara, cRunningCommand& cmd);
// The preparation of the command's kind, where the kind has one.
void SetupCommand(cChara& chara, cRunningCommand& cmd, int mirror);
