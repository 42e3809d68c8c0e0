// The item page's sound combo: its labels and the preview of a chosen entry (kept apart from the
// record pages, whose name functions share names with the selection-label ones).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// "なし", then "%02d %s" for every Sound database entry.
void MakeItemSoundLabels(std::vector<std::string>& labels);
// Plays the Sound database entry (nothing for entry 0).
void PlayItemSound(HWND notifyWnd, int entry);
