// Start-up and shutdown of the game program: from the created, hidden main window to a running
// system (project data, System.ini, display, palette, fonts, input, options, music and sound, a
// stage to test at once), and back.
#pragma once

#include <windows.h>

// True when the system is ready; false after a failure whose message, if any, was shown. The
// caller then runs UnInitGame.
bool InitGame(const char* commandLine, int showCommand);
// Releases what start-up set up; safe after a partial start-up.
void UnInitGame();

// The sound list of start-up: g_SoundSets empty, one set for each System data sound (0-16) and
// each Sound database entry (16 + n), and g_SoundDefs beside them (one buffer, the file's path).
void MakeSoundDefinitions();

// The twelve folders' and files' start-up paths (relative to the project folder).
constexpr const char* kSystemIniPath = "System.ini";
