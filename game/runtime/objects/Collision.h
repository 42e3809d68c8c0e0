// Block collision of the logic sub-steps: the probes after a horizontal or vertical move, how an
// object is pushed out of a block, landing and head bumps (cChara::Land, cChara::HeadBump), the
// objects blocks destroy, the walls the screen edges make while the screen scrolls on its own or
// the hero flies, the block actions and block items under the hero, and whether an object may
// be placed somewhere. The probe results are 0 (nothing, or handled) or 2 (the object is
// destroyed: the caller kills it).
#pragma once

#include "game/runtime/objects/CharaSearch.h"

class cHero;

constexpr int kDestroyedByBlock = 2;

// Cell indexes of the block map.
int ProbeEdge(cChara& obj, int x1, int y1, int x2, int y2);
int FindLandingCell(cChara& obj);
int CornerCell(int left, int top, int right, int bottom, int faction);

int ProbeLeft(cChara& obj);
int ProbeRight(cChara& obj);
int ProbeUp(cChara& obj);
int ProbeDown(cChara& obj);
int CollideX(cChara& obj);
int CollideXBoth(cChara& obj);
int CollideY(cChara& obj);
int CollideYBoth(cChara& obj);
// The probes of both sides after a character's moves and its block characters: CollideXBoth,
// then CollideYBoth.
void CollideBothSides(cChara& obj);
// Both of a side pair of contact flags set: the character is squeezed between two blocks.
int Squeezed(const cChara& c);

int HoldHeroInScreenX(cHero& hero);
int HoldHeroInScreenY(cHero& hero);
int ApplyBlockAction(cHero& hero);
int AcquireBlockItem(cHero& hero);

int TouchesBlockCorner(cStageObject& obj);
// 1 when the object may not be placed where it stands: a corner cell holds a block that stops it,
// or a block character (that has appeared and is not dead, other than the object) overlaps its
// hit box (touching edges overlap).
int IsPlacementBlocked(cStageObject& obj);
