// The ranking and result panels of the front-end screens and the stage: the genre panel of
// g_RankingTable (cRankingTable::Draw and cRankingGenre::Draw, declared with the records), the
// stage-clear result panel, and the clear-time text they show. Everything is drawn with the
// 16-dot font and the sign of bmp\Accessory.bmp.
#pragma once

#include <string>
#include <vector>

#include "game/model/Ranking.h"

struct DDSURFACEDATA;

// The genre panel's extent from its anchor, frame included: the surfaces that hold it are this
// size.
constexpr int kRankingPanelWidth = 272, kRankingPanelHeight = 358;

// The stage-clear result panel at (x, y): one row per result the stage shows and the game kind
// ranks (the stage's flags alone in a command-line test play), label and value, with the sign
// beside each result whose list position in `positions` (one per genre) is not -1. Nothing at
// all when no row is shown.
void DrawResultPanel(DDSURFACEDATA* surface, int x, int y, const std::vector<int>& positions);

// A clear time in hundredths of a second as minutes:seconds.hundredths, each part at least two
// digits with zeros in front ("02:03.45").
void FormatClearTime(std::string& out, int hundredths);
