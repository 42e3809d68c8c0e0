/*
 * Turns an animation's frames into steps for the preview player and draws the sample graphic those
 * steps shift. The pages load the shared sequence through SetPreviewAnime, add its current pattern
 * to the sample's start frame and have the picture drawn.
 */
#include "editor/pages/AnimePreview.h"

#include "editor/framework/DibBitmap.h"
#include "editor/framework/EditorState.h"
#include "editor/framework/RecordIcons.h"
#include "model/Chara.h"
#include "model/GraphicSource.h"

const char* const SampleKindLabels[] = {"ブロック", "キャラ", "アイテム", "ショット", "専用bmp", ""};

cEdAnime* g_pEditedAnime = nullptr;

std::vector<AnimeStepList> PreviewTables(const cEdAnime& anime) {
  std::vector<AnimeStepList> tables;
  if (anime.m_vFrames.empty()) return tables;
  AnimeStepList table;
  // One frame with pattern 5 and time 3 gives {5, 18, 0}, followed by the loop entry.
  for (const cEdAnimeFrame& frame : anime.m_vFrames)
    table.push_back(AnimeStep{frame.m_nPattern, frame.m_nTime * kPreviewTicksPerTenth, 0});
  table.push_back(AnimeStep{kAnimeLoop, 0, 0});
  tables.push_back(table);
  return tables;
}

void SetPreviewAnime(cAnime& preview, const cEdAnime& anime) { preview.SetTables(PreviewTables(anime)); }

void SetPreviewAnime(const cEdAnime& anime) { SetPreviewAnime(g_PreviewAnime, anime); }

cSampleRange SampleRangeOf(int kind, int charaExcEntries) {
  cSampleRange range;
  switch (kind) {
    case kGraphicChara:
      break;
    case kGraphicCharaExc:
      // Five entries allow 1 to 4. With one entry or none the maximum is held at 1, so the range
      // never turns upside down.
      range.nNoMax = charaExcEntries - 1 >= 1 ? charaExcEntries - 1 : 1;
      range.nStartMax = 239;
      range.bPickEnabled = 0;
      break;
    default:
      range.bStartEnabled = 0;
      break;
  }
  return range;
}

int FlyingShiftOf(int animeRow, int flyShift) {
  return animeRow == kAnimeFly || animeRow == kAnimeFlyMove ? flyShift : 0;
}

void DrawSamplePreview(cDibBitmap& bitmap, int kind, int number, int frame) {
  bitmap.Clear(RGB(0, 0, 0));
  // A temporary character carries the sample, so the preview uses the same icon drawing as real
  // characters.
  cEdChara chara;
  chara.m_cGraphicSource = static_cast<char>(kind);
  chara.m_sGraphic = static_cast<int16_t>(number);
  chara.m_sGraphicShift = static_cast<int16_t>(frame);
  chara.m_cFaceRight = 0;
  DrawCharaIcon(&bitmap, 0, 0, &chara, 0);
}
