// What the player is told when a save of the player's own files fails (a file or folder that
// cannot be written: read-only, full, taken away). The file keeps what it held, and the screen
// that saved does not go on as after a good save: it shows one line in the game's own style (the
// 16-dot font in a menu window) until the player decides or cancels there. The failure itself is
// in the report log (the record layer's "Write failed" line).
#pragma once

#include <cstdint>

// The player's files a screen saves.
enum class PlayerSave {
  Ranking,    // a ranking registration: user_data\story, challenge or free\<stage>.rkg
  Story,      // a story slot: user_data\story\StoryNN.dat
  Challenge,  // the challenge progress: user_data\challenge\Challenge.dat
  Options,    // the options: user_data\Option.dat
};

// The outcome of a save of `what`: `saved` 0 raises the notice of that save. Returns `saved`.
int NoteSave(PlayerSave what, int saved);
// Whether a notice is up, and which.
bool SaveNoticeUp();
PlayerSave SaveNoticeKind();
// Its line: Japanese, or English with the English option (SetSaveNoticeEnglish).
const char* SaveNoticeText(PlayerSave what);
void SetSaveNoticeEnglish(int english);
// Where a screen shows the notice: at its bottom, below the menus, lists and the ranking display
// (which ends at y 416); a screen whose bottom is taken gives another row.
constexpr int kSaveNoticeY = 436;
// Draws the notice that is up onto the back buffer, centred on the screen with its text's top at
// `y`; nothing when none is up.
void DrawSaveNotice(int y = kSaveNoticeY);
// A screen that shows the notice takes it down when the player decides or cancels there
// (`buttons` of the front-end input: bit 0 decide, bit 1 cancel), before it acts on the press.
void SaveNoticeSeen(uint16_t buttons);
void ClearSaveNotice();
