// The commands that fire or summon from the commanding character: the firing loops (shots, and
// block, character and item summons) and the executors of the shot, sword and summon commands.
#pragma once

#include <list>

class cChara;
class cEdShot;
class cRunningCommand;
class cShotObject;

// The direction code of the detail's "方向" for the user: 0 forward, 1 backward, 4 and 5 the
// same pair on the vertical codes, 12 the direction of the input that started the running
// flow, anything else as given.
int ResolveFiringDirection(int direction, const cChara& user, int inputDir);

// One firing: the detail's clones, each handed to its formation.
void FireShots(std::list<cShotObject>& shots, cChara& user, cRunningCommand& cmd, const cEdShot& detail);
void FireBlockSummons(cChara& user, cRunningCommand& cmd, const cEdShot& detail);
void FireCharaSummons(cChara& user, cRunningCommand& cmd, const cEdShot& detail);
void FireItemSummons(cChara& user, cRunningCommand& cmd, const cEdShot& detail);

// The executors: fire at the first step and then every 0.1 s while the command runs; the sword
// once per run.
int ExecShot(cChara& chara, cRunningCommand& cmd);
int ExecSword(cChara& chara, cRunningCommand& cmd);
int ExecBlockSummon(cChara& chara, cRunningCommand& cmd);
int ExecCharaSummon(cChara& chara, cRunningCommand& cmd);
int ExecItemSummon(cChara& chara, cRunningCommand& cmd);
