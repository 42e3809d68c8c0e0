#include "game/app/RankingPanel.h"

#include <algorithm>

#include "foundation/CheckedAt.h"
#include "foundation/DigitText.h"
#include "foundation/Text.h"
#include "game/app/FrameDriver.h"
#include "game/app/GameObjects.h"
#include "game/app/StageFileStart.h"
#include "game/app/SystemIni.h"
#include "game/graphics/Blit.h"
#include "model/Stage.h"
#include "model/SystemData.h"

namespace {

constexpr int kCell = 16;               // the 16-dot font's character cell
constexpr int kPanelWidth = kRankingPanelWidth - 2;  // the genre panel's window, inside its frame
constexpr int kPanelHeight = kRankingPanelHeight - 2;
constexpr int kPanelTop = 3;            // the heading's gap below the frame's top
constexpr int kHeadingX = 8;            // ... and from its left side
constexpr int kSignInset = 2;           // the sign's gap from the frame's left side
constexpr int kNameColumn = 64;         // the genre panel's columns
constexpr int kClearTimeColumn = 144;
constexpr int kHintCentre = 136;
constexpr int kClearTimeDigits = 8;     // "mm:ss.hh" in the result panel
constexpr int kSignX = 16, kSignY = 48;  // the sign's cell in bmp\Accessory.bmp

cFont& PanelFont() { return g_Fonts[kFont16]; }

// The genre's label: System data text 5 + genre.
const std::string& GenreLabel(int genre) { return CheckedAt(g_SystemData.m_vTerms, kTermGenreScore + genre); }

// The font's a-z symbol pictures switched off for a text that must show letters, when the
// symbol-image option has them on.
class cLettersShown {
 public:
  cLettersShown() : m_bSymbols(g_SystemData.m_bSymbolImages != 0) {
    if (m_bSymbols) PanelFont().m_bLower = 0;
  }
  ~cLettersShown() {
    if (m_bSymbols) PanelFont().m_bLower = 1;
  }
  cLettersShown(const cLettersShown&) = delete;
  cLettersShown& operator=(const cLettersShown&) = delete;

 private:
  bool m_bSymbols;
};

void DrawClearTime(DDSURFACEDATA* surface, int x, int y, int hundredths) {
  std::string time;
  FormatClearTime(time, hundredths);
  PanelFont().DrawF(surface, x, y, "%s", time.c_str());
}

void DrawSign(DDSURFACEDATA* surface, int x, int y) {
  DDBlt(surface, x, y, kCell, kCell, &g_SysSurfaces[kSysAccessory], kSignX, kSignY, 1);
}

// The play's result value of a genre (sums over the run through a stage group).
int ResultValue(int genre) {
  const cSaveData& play = g_PlayState;
  const int values[kRankingGenreCount] = {play.m_nRunScore, play.m_nSumTime, play.m_nSumClearTime, play.m_nSumHP,
                                          play.m_nSumSP};
  return values[genre];
}

bool ResultRowShown(int genre) {
  if (!CheckedAt(g_Stage.m_vRankingFlag, genre)) return false;
  if (g_bStageTestPlay) return true;
  const cEdFlagSet& kind = CheckedAt(g_SystemData.m_vRanking, g_FrameDriver.m_nGameKind);
  return CheckedAt(kind.m_bbGenres, genre) != 0;
}

}  // namespace

void FormatClearTime(std::string& out, int hundredths) {
  std::string minutes, seconds, rest;
  FormatDigits(minutes, hundredths / 6000, 2, 1, 0);
  FormatDigits(seconds, hundredths / 100 % 60, 2, 1, 0);
  FormatDigits(rest, hundredths % 100, 2, 1, 0);
  FormatString(out, "%s:%s.%s", minutes.c_str(), seconds.c_str(), rest.c_str());
}

void cRankingTable::Draw(DDSURFACEDATA* surface, int x, int y, int genre, int highlight) {
  CheckedAt(m_vGenres, genre).Draw(surface, x, y, genre, highlight);
}

void cRankingGenre::Draw(DDSURFACEDATA* surface, int x, int y, int genre, int highlight) {
  cFont& font = PanelFont();
  font.DrawWindow(surface, x + 1, y + 1, kPanelWidth, kPanelHeight);
  // The heading and the rows below it inside the frame, clear of its lines.
  y += kPanelTop;
  const std::string& label = GenreLabel(genre);
  if (g_IniSettings.English) {
    cLettersShown letters;
    font.DrawF(surface, x + kHeadingX, y, "Ranking     %s", label.c_str());
  } else {
    font.DrawF(surface, x + kHeadingX, y, "ランキング    %s", label.c_str());
  }
  // Values are right-aligned on the first entry's digit count (a genre without entries has no
  // rows to align).
  const int width = m_vEntries.empty() ? 1 : CountDigits(m_vEntries.front().m_nValue);
  const int count = static_cast<int>(m_vEntries.size());
  for (int i = 0; i < count; ++i) {
    const cRankingEntry& entry = m_vEntries[static_cast<size_t>(i)];
    if (!entry.m_bUsed) continue;
    const int row = y + kCell * (i + 1);
    font.DrawF(surface, x + kCell, row, "%d", i + 1);
    {
      cLettersShown letters;
      font.DrawF(surface, x + kNameColumn, row, "%s", entry.m_strName.c_str());
    }
    if (genre == kGenreClearTime) {
      DrawClearTime(surface, x + kClearTimeColumn, row, entry.m_nValue);
    } else {
      font.DrawF(surface, x + kCell * (9 + width - CountDigits(entry.m_nValue)), row, "%d", entry.m_nValue);
    }
  }
  if (g_SystemData.CountModeFlags(g_FrameDriver.m_nGameKind) >= 2) {
    const std::string& hint = CheckedAt(g_SystemData.m_vTerms, kTermHintGenre);
    font.Draw(surface, x + kHintCentre - kCell / 2 * CountChars(hint.c_str()), y + kCell + kCell * count,
              hint.c_str());
  }
  if (highlight != -1) DrawSign(surface, x + kSignInset, y + kCell * (highlight + 1));
}

void DrawResultPanel(DDSURFACEDATA* surface, int x, int y, const std::vector<int>& positions) {
  bool shown[kRankingGenreCount] = {};
  int rowY[kRankingGenreCount] = {};
  int rows = 0, labelWidth = 1, valueWidth = 1;
  for (int genre = 0; genre < kRankingGenreCount; ++genre) {
    shown[genre] = ResultRowShown(genre);
    if (!shown[genre]) continue;
    rowY[genre] = y + kCell * rows++;
    labelWidth = std::max(labelWidth, CountChars(GenreLabel(genre).c_str()));
    valueWidth = std::max(valueWidth, genre == kGenreClearTime ? kClearTimeDigits : CountDigits(ResultValue(genre)));
  }
  if (rows == 0) return;
  cFont& font = PanelFont();
  font.DrawWindow(surface, x, y, kCell * (valueWidth + labelWidth + 3), kCell * rows);
  for (int genre = 0; genre < kRankingGenreCount; ++genre) {
    if (!shown[genre]) continue;
    font.DrawF(surface, x + kCell, rowY[genre], "%s", GenreLabel(genre).c_str());
    const int valueX = x + kCell * (labelWidth + 2);
    if (genre == kGenreClearTime) {
      DrawClearTime(surface, valueX, rowY[genre], ResultValue(genre));
    } else {
      font.DrawF(surface, valueX, rowY[genre], "%d", ResultValue(genre));
    }
  }
  // A result that entered a ranking always has its row: the stage only asks the genres it shows.
  for (size_t genre = 0; genre < positions.size() && genre < kRankingGenreCount; ++genre)
    if (positions[genre] != -1 && shown[genre]) DrawSign(surface, x, rowY[genre]);
}
