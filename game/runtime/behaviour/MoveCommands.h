// The movement commands: the preparations of their running commands, the time, speed and
// distance rule, the direction codes (objects/DirectionCodes.h) of the details, and the
// executors of the movement kinds.
#pragma once

#include "game/runtime/objects/DirectionCodes.h"

class cChara;
class cRunningCommand;

// By the movement detail's time setting: 1 fixes the speed from the distance and the
// duration, 2 the duration from the distance and the speed. A duration or speed of 0 gives a
// command that runs once: with duration 0 the speed covers the whole distance in that run,
// with speed 0 nothing moves.
void SolveTimeSpeedDistance(const cChara& chara, cRunningCommand& rc);
// The direction code of the input that started a flow (directional list index 0-9).
int DirectionFromInput(int inputDir, int facingRight, int flying);
// The direction code of a movement detail's "方向" for `chara`; inputDir is the flow's.
int DirectionCode(const cChara& chara, int direction, int inputDir);

// The preparations of the command setup table (run when the running command is built;
// `mirror` is set for a flow built facing right).
void PrepareLineMove(cChara& chara, cRunningCommand& rc, int mirror);
void PrepareTimeSpeedDistance(cChara& chara, cRunningCommand& rc, int mirror);
void PrepareCircleMove(cChara& chara, cRunningCommand& rc, int mirror);
void PrepareRushMove(cChara& chara, cRunningCommand& rc, int mirror);
void PrepareHomingMove(cChara& chara, cRunningCommand& rc, int mirror);
// The jump: the take-off velocity of parameter 2's height; the command's time in the
// character's record becomes the time to the top of that jump.
void PrepareJump(cChara& chara, cRunningCommand& rc, int mirror);

// The executors of the movement kinds (MoveExecutors.cpp); the result is always 0.
int ExecLineMove(cChara& chara, cRunningCommand& rc);
int ExecGroundTurnMove(cChara& chara, cRunningCommand& rc);
int ExecCircleMove(cChara& chara, cRunningCommand& rc);
int ExecRushMove(cChara& chara, cRunningCommand& rc);
int ExecHomingMove(cChara& chara, cRunningCommand& rc);
int ExecAvoidMove(cChara& chara, cRunningCommand& rc);
int ExecStopMove(cChara& chara, cRunningCommand& rc);
int ExecTurn(cChara& chara, cRunningCommand& rc);
int ExecJump(cChara& chara, cRunningCommand& rc);
int ExecWarp(cChara& chara, cRunningCommand& rc);
