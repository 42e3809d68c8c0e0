// Starting one stage file for play: from the open-file request of the main window and from the
// stage named at start-up.
#pragma once

// Loads the file (its newest numbered version is found by the caller) into the stage being
// played and its play copy; 1 when the stage is ready. The messages of a failure were shown.
int StartStageFile(const char* path, int atStartUp);
