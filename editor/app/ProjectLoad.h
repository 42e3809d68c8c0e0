// The project load of the editor's start: the common variable names, the databases, the system
// data, common palette, project options and world map, a default stage in data\stgq, the GDI
// palettes and the editor's bitmaps; then the stage that was open when the editor last closed.
#pragma once

#include <string>

class cEdSystemData;

// The databases are read as a program's start reads them (LoadDatabasesAtStart, which also
// removes what earlier saves left in data\database\ when it settled the set). 1 when everything
// loaded; 0 at the first failure, after one box naming what failed; when that box also said
// `failureText` (the start's own words for a project it cannot open), `failureShown` is set. When
// another program was using the databases, the box said only that (`failureShown` set) and `busy`
// is set: nothing of the project was read, and nothing is wrong with it.
int LoadProject(const char* failureText = nullptr, bool* failureShown = nullptr, bool* busy = nullptr);
// When data\stgq holds no Default.stgq_NNN, copies the newest one of default\stgq there (never
// over a file). Nothing found in either place is no error.
void CopyDefaultStage();
// The 24/32-bit transparent colour of the bitmaps from the system data, which keeps it as red,
// green, blue.
void ApplyTransparentColour(const cEdSystemData& systemData);
// Opens the stage file the configuration remembers. 1 when it was opened; otherwise no stage is
// open (a file that cannot be read leaves a new 32 x 32 stage).
int ReopenLastStage(const std::string& path);
