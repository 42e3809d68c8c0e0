/*
 * Holds at most one notice of a failed save and draws it until a button takes it down. NoteSave
 * raises it from a save's result, DrawSaveNotice picks the line for its kind and language, and
 * SaveNoticeSeen clears it.
 */
#include "game/model/SaveNotice.h"

#include <atomic>

#include "foundation/Text.h"
#include "game/model/SystemBitmaps.h"
#include "game/model/SystemTextMenu.h"

namespace {

constexpr int kCentreX = 320;
constexpr uint16_t kDecideOrCancel = 3;

// The notice up (-1: none); the game thread and the ranking loop's thread take turns with it.
std::atomic<int> s_nNotice{-1};
std::atomic<int> s_bEnglish{0};

}  // namespace

int NoteSave(PlayerSave what, int saved) {
  // A good save leaves an earlier notice up, while a later failure replaces it.
  if (!saved) s_nNotice = static_cast<int>(what);
  return saved;
}

bool SaveNoticeUp() { return s_nNotice.load() >= 0; }

// Meaningful only while a notice is up, since -1 matches no kind.
PlayerSave SaveNoticeKind() { return static_cast<PlayerSave>(s_nNotice.load()); }

const char* SaveNoticeText(PlayerSave what) {
  const bool english = s_bEnglish.load() != 0;
  switch (what) {
    case PlayerSave::Ranking:
      return english ? "The ranking could not be saved!" : "ランキングを保存できませんでした！";
    case PlayerSave::Story:
      return english ? "The game could not be saved!" : "セーブできませんでした！";
    case PlayerSave::Challenge:
      return english ? "The challenge record could not be saved!" : "チャレンジの記録を保存できませんでした！";
    case PlayerSave::Options:
      return english ? "The options could not be saved!" : "オプションを保存できませんでした！";
  }
  // Reached for a value outside the enumeration; callers get an empty text, not null.
  return "";
}

void SetSaveNoticeEnglish(int english) { s_bEnglish = english ? 1 : 0; }

void DrawSaveNotice(int y) {
  if (!SaveNoticeUp()) return;
  const char* text = SaveNoticeText(SaveNoticeKind());
  // Letters stay letters in an English line, whatever the symbol-image option makes of a-z.
  cFont& font = g_Fonts[kFont16];
  const int lower = font.m_bLower;
  if (s_bEnglish.load()) font.m_bLower = 0;
  // Eight dots per character is half of a 16-dot cell: ten characters start at 320 - 80 = 240.
  DrawTextBox(kCentreX - 8 * CountChars(text), y, text);
  // The font is shared, so its setting is put back for the next text.
  font.m_bLower = lower;
}

void SaveNoticeSeen(uint16_t buttons) {
  if (buttons & kDecideOrCancel) ClearSaveNotice();
}

void ClearSaveNotice() { s_nNotice = -1; }
