// Starting one stage file for play with a fresh play state: the file request of the main window,
// the stage named on the command line at start-up, and the stage scene's restart of a free play.
#pragma once

// 1 while a one-stage test play started at start-up runs (the program's start-up sets it before
// it starts the stage named on its command line).
extern int g_bStageTestPlay;

// Resets the play state, loads the stage file into the stage being played and its play copy
// (with `resolveNewest` the newest numbered version of the file's stage), and prepares the play
// state for it: world and stage 1, the lives of free play (unlimited in a one-stage test play or
// when free play has unlimited lives), the stage base of the path made relative to the program
// folder. A one-stage test play plays that stage alone, never its group. 0 when the stage could
// not be started, after a message: a path of 260 bytes or more or a replay file ("リプレイファイル
// %s が読み込めません！" with the path relative to the program folder; the play state untouched in
// both), or a file that could not be loaded (the play state already reset).
int StartStageFile(const char* path, int resolveNewest);
