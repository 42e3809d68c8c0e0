// What the two animation pages and the animation-pattern dialog share: the preview sequence
// built from an animation's frames, the animation the next pattern dialog edits, the sample
// graphic's kinds and ranges, and the preview picture.
#pragma once

#include <vector>

#include "foundation/Anime.h"
#include "model/AnimeRecords.h"

class cDibBitmap;

// Ticks of the idle procedure (60 a second) per tenth of a second of display time.
constexpr int kPreviewTicksPerTenth = 6;

// The sample kinds of combo 1254, by value, ended by an empty string.
extern const char* const SampleKindLabels[];

// The animation the next pattern dialog edits.
extern cEdAnime* g_pEditedAnime;

// One table: {pattern, display time x 6 ticks, 0} per frame, then the loop entry back to the
// first frame. An animation without frames gives no table at all: its preview shows the sample
// still (pattern 0) instead of stepping onto the loop entry.
std::vector<AnimeStepList> PreviewTables(const cEdAnime& anime);
// Loads the animation's frames into the preview sequence and restarts it at the first frame.
void SetPreviewAnime(cAnime& preview, const cEdAnime& anime);
void SetPreviewAnime(const cEdAnime& anime);

// The limits the sample controls take for a kind.
struct cSampleRange {
  int nNoMin = 1;
  int nNoMax = 119;
  int nStartMin = 0;
  int nStartMax = 19;
  int bStartEnabled = 1;
  int bPickEnabled = 1;
};
// The ranges by the kind shown: characters 1..119 and frames 0..19; dedicated bitmaps the
// entries shown on their page (1..entries - 1, held at 1..1 while there is none) and frames
// 0..239, no picker; blocks, items and shots 1..119 with the start frame disabled.
cSampleRange SampleRangeOf(int kind, int charaExcEntries);

// The flying frame offset a set's animation is drawn with: 飛行 and 飛行移動 only.
int FlyingShiftOf(int animeRow, int flyShift);

// The preview picture: the sample graphic at `frame` drawn as the stage editor draws a
// character's icon, into the bitmap (cleared first).
void DrawSamplePreview(cDibBitmap& bitmap, int kind, int number, int frame);
