// The main window's side of the replay requests: the save dialog with the proposed name, the
// save of a buffer with its start state, and the load of a chosen replay into buffer 0, the
// stage and the play state.
#pragma once

// Asks for the replay file to save (out: 260 bytes), proposing the next free numbered name of
// the stage base in user_data\rplq. A proposed name that exists already is replaced only after
// a question. 1 when a file was chosen.
int ChooseReplaySavePath(char* path, const char* stageBase);
// Buffer 0 with g_StartState or buffer 1 with g_PrevStartState into `path`; 0 on failure.
int SaveReplayBuffer(int buffer, const char* path);
// Buffer 0, g_Stage, g_StageSettings and g_PlayState from the file; 0 on failure.
int LoadReplayFile(const char* path);
