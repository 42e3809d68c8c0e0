// The game's checks of a stage file before it starts the stage.
#pragma once

#include <string>

class cEdStage;

// The file to play: with `resolve` the newest existing numbered version of the name (0 when
// there is none), else the path as given. 1 when a path was chosen.
int ResolveStagePath(std::string& chosen, const char* path, int resolve);

// A stage or replay file that cannot be played: the text in an error box and as one report-log
// line. The program goes on; the caller goes back where the player was.
void RefusePlayFile(const char* format, ...) __attribute__((format(printf, 1, 2)));

// 1 when the stage file may be read: it does not open, it predates the end marker (174), or it
// ends with the marker. A damaged file is refused ("ステージファイル %s が破損しています！") and
// the result is 0; the file itself is left as it is.
int CheckStageEndMarker(const char* path);

// 1 when the stage has a player character to play; else the box "主人公が配置されていないので
// プレイできません！", one report-log line, and 0. Stage files and replays are refused alike.
int CheckStageHero(const cEdStage& stage);
