// The hero (player 1 is element 0 of Player): the character the player moves. Beside the
// character it reads its player's input state, makes the camera follow it, has a third hit area
// for items and hit sizes from the stage settings, jumps higher the longer the key is held or the
// faster it runs, takes items and runs their commands (queuing what would change its flows while
// they run), and can show its hit areas and its view range.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "game/runtime/objects/Chara.h"
#include "model/Command.h"

class cInputState;
struct DDSURFACEDATA;

// One hit area as the stage settings show it.
struct cHitAreaDisplay {
  int32_t m_nKind = 0;    // 0 hit box, 1 "対キャラ", 2 "対アイテム", 3 "対ショット"
  int32_t m_nMode = 0;    // 0 off, 1 filled, 2 outlined
  int32_t m_nColour = 0;  // palette index 208 + 4 x the chosen colour
  int32_t m_nX = 0, m_nY = 0, m_nWidth = 0, m_nHeight = 0;  // offset from the graphic and size
  int32_t m_nBlink = 0;   // 0-31
};

// What the hero sees ("視界"): the whole screen, or a circle or a square of its view range
// around it or ahead of it.
enum SightKind {
  kSightWholeScreen = 0,
  kSightCircle = 1,
  kSightCircleAhead = 2,
  kSightSquare = 3,
  kSightSquareAhead = 4,
};

// The jump command's height modes.
enum JumpHeightMode { kJumpFixed = 0, kJumpByKey = 1, kJumpBySpeed = 2 };

class cHero : public cChara {
 public:
  cHero() = default;
  cHero(const cHero& other);
  cHero& operator=(const cHero& other);
  ~cHero() override = default;

  void ScaleHitAreas(int scale) override;
  void UpdateHitAreasX() override;
  void UpdateHitAreasY() override;
  void Assign(const cChara& other) override;
  // The camera follows the hero unless the axis scrolls on its own; then the hero is held in
  // the scroll limits (flying) or the stage (walking).
  int ClampX() override;
  int ClampY() override;
  int MoveX() override;
  // 7 when a walking hero fell out of the stage, else the step's contact code.
  int MoveY() override;
  int UpdateFlows(int dying) override;
  void Jump(cRunningCommand* cmd) override;

  using cChara::Init;
  void Init(int serial, const cEdChara& record, double x, double y, int cloneIndex);
  void SetFlightMode(int mode, int rescale);
  void BuildHitDisplay();
  // The screen rectangle; whole pixels against a view that scrolls on its own.
  void UpdateScreenRect();
  void ScreenRect(int32_t out[4]) const;
  // An item's commands for the hero: 0, 2 when the hero died, or the first non-zero result.
  int RunItemCommands(const std::vector<cEdCommand>& commands);
  // The item just taken shown above the hero.
  void ShowItemGain(int kind, int number, int pattern);
  // The hero and the hit areas the stage shows (changes nothing); then the frame of both.
  void Draw(DDSURFACEDATA* target, int paused) const;
  void AdvanceDrawn(int paused);
  void DrawViewMask(DDSURFACEDATA* target) const;
  int IsNotTouching(int itemSerial) const;
  void RemoveTouching(int itemSerial);
  void SaveStandCell() { m_pPrevStandCell = m_pStandCell; }
  void SaveFacing() { m_nLastFacing = m_bFacingRight; }

  void Visit(cPlayStateVisitor& visitor) const;

  // The hero's own fields (PlayFields.h); the queued item commands count by their records.
  template <class F>
  static void Fields(F&& f) {
    f(kNotPlay, "m_pInput", &cHero::m_pInput);  // its player's input state, hashed as the input
    f(kPlay, "m_ItemArea", &cHero::m_ItemArea);
    f(kNotPlay, "m_HitDisplay", &cHero::m_HitDisplay);  // how the drawing shows the hit areas (set-up)
    f(kPlay, "m_lstTouchingItems", &cHero::m_lstTouchingItems);
    f(kPlay, "m_nRiseCount", &cHero::m_nRiseCount);
    f(kPlay, "m_bCanJump", &cHero::m_bCanJump);
    f(kPlay, "m_bJumpDone", &cHero::m_bJumpDone);
    f(kPlay, "m_nLastFacing", &cHero::m_nLastFacing);
    f(kPlay, "m_vQueuedCommands", &cHero::m_vQueuedCommands);
    f(kPlay, "m_nFrameCounter", &cHero::m_nFrameCounter);
    f(kPlay, "m_pPrevStandCell", &cHero::m_pPrevStandCell);
    f(kPlay, "m_nActionKind", &cHero::m_nActionKind);
    f(kPlay, "m_dActionValue", &cHero::m_dActionValue);
    f(kPlay, "m_nActionTimer", &cHero::m_nActionTimer);
    f(kPlay, "m_nItemCooldown", &cHero::m_nItemCooldown);
    f(kPlay, "m_bNoJump", &cHero::m_bNoJump);
    f(kPlay, "m_bJumpReady", &cHero::m_bJumpReady);
    f(kPlay, "m_bDirInputBlocked", &cHero::m_bDirInputBlocked);
    f(kPlay, "m_bButtonInputBlocked", &cHero::m_bButtonInputBlocked);
  }

  cInputState* m_pInput = nullptr;
  cHitArea m_ItemArea;  // "対アイテム"
  std::vector<cHitAreaDisplay> m_HitDisplay;
  std::list<int32_t> m_lstTouchingItems;
  int32_t m_nRiseCount = 0;
  int32_t m_bCanJump = 1;
  int32_t m_bJumpDone = 0;
  int32_t m_nLastFacing = 0;
  std::vector<cEdCommand> m_vQueuedCommands;
  int32_t m_nFrameCounter = 0;
  cMapCell* m_pPrevStandCell = nullptr;

  // The speed-changing block in force: its action, value and the sub-steps it still acts.
  int32_t m_nActionKind = 0;
  double m_dActionValue = 0;
  int32_t m_nActionTimer = 0;
  // Sub-steps before a block item can be taken again.
  int32_t m_nItemCooldown = 0;
  int32_t m_bNoJump = 0;     // standing on a "ジャンプ禁止" block
  int32_t m_bJumpReady = 0;  // a jump may start from the air
  // Set by the hero's flows, cleared when its flow pass starts: the play frame then ignores
  // the player's directions or buttons.
  int32_t m_bDirInputBlocked = 0;
  int32_t m_bButtonInputBlocked = 0;
};

constexpr int P1 = 0;

// Player 1 of the stage scene's heroes, or null before the stage has one (or without a scene).
cHero* FirstPlayer();
