// The six formations that place the objects of one firing (直進A, 直進B, 拡散, 落雷, 爆発, 包囲)
// with their placement routines, the aim angle toward the user's target and the creation of
// one object: a shot, or a summoned block, character or item.
//
// Angles are degrees: angle a stands for the velocity (-v cos a, -v sin a), y growing downward,
// so 0 points left, 90 up, 180 right and 270 down.
#pragma once

#include <cstdint>
#include <list>
#include <memory>

class cChara;
class cEdShot;
class cRunningCommand;
class cShotObject;

// What one formation call reads and writes; owned by the firing loop.
struct cFiringState {
  int16_t m_sCloneIndex = 0;
  double m_dSpeed = 0;      // pixels per frame
  int32_t m_nAngle = 0;     // degrees added to the direction's angle
  int32_t m_nRangeHbl = 0;  // "飛距離(hbl)" of this clone
  int32_t m_nTimeTenths = 0;  // "存在時間(1/10s)" of this clone
  double m_dVelX = 0;       // pixels per frame
  double m_dVelY = 0;
  int32_t m_nX = 0;         // the next object's box, top-left corner (world pixels)
  int32_t m_nY = 0;
  int32_t m_nBaseX = 0;
  int32_t m_nBaseY = 0;
  int32_t m_nStepX = 0;
  int32_t m_nStepY = 0;
  int32_t m_nRowStepX = 0;
  int32_t m_nRowStepY = 0;
  int32_t m_nWidth = 0;
  int32_t m_nHeight = 0;
  int32_t m_nShiftX = 0;
  int32_t m_nShiftY = 0;
  int32_t m_nDir = 0;       // 2, 3 or 6-11
};

// The angle of a direction code (2 left 0, 3 right 180, 6 up 90, 7 down 270, the diagonals
// 45/315/135/225); every other code 0.
int DirectionAngle(int code);
// True for the codes the placements know (2, 3, 6-11).
bool IsPlaceableDirection(int code);

using FormationRoutine = void (*)(std::list<cShotObject>* shots, cChara* user, cRunningCommand* cmd,
                                  const cEdShot* detail, cFiringState* state);
constexpr int kFormations = 6;
extern const FormationRoutine FirePatternTable[kFormations];

void FormationStraightA(std::list<cShotObject>* shots, cChara* user, cRunningCommand* cmd, const cEdShot* detail,
                        cFiringState* state);
void FormationStraightB(std::list<cShotObject>* shots, cChara* user, cRunningCommand* cmd, const cEdShot* detail,
                        cFiringState* state);
void FormationSpread(std::list<cShotObject>* shots, cChara* user, cRunningCommand* cmd, const cEdShot* detail,
                     cFiringState* state);
void FormationThunder(std::list<cShotObject>* shots, cChara* user, cRunningCommand* cmd, const cEdShot* detail,
                      cFiringState* state);
void FormationBurst(std::list<cShotObject>* shots, cChara* user, cRunningCommand* cmd, const cEdShot* detail,
                    cFiringState* state);
void FormationSurround(std::list<cShotObject>* shots, cChara* user, cRunningCommand* cmd, const cEdShot* detail,
                       cFiringState* state);

// The placements: each sets m_nBaseX, m_nBaseY (shift included); the straight and 落雷 ones also
// the steps and the velocity.
void PlaceStraightA(cFiringState& state, const cEdShot& detail, const cChara& user);
void PlaceStraightAAngled(cFiringState& state, const cEdShot& detail, const cChara& user);
void PlaceStraightB(cFiringState& state, const cEdShot& detail, const cChara& user);
void PlaceStraightBAngled(cFiringState& state, const cEdShot& detail, const cChara& user);
void PlaceSpread(cFiringState& state, const cEdShot& detail, const cChara& user);
void PlaceSpreadAngled(cFiringState& state, const cEdShot& detail, const cChara& user);
void PlaceAtUserCentre(cFiringState& state, const cEdShot& detail, const cChara& user);
void PlaceThunder(cFiringState& state, const cEdShot& detail, const cChara& user, const cChara& target);
void PlaceThunderAngled(cFiringState& state, const cEdShot& detail, const cChara& user, const cChara& target);
// The first box next to the user's graphic in the direction of `angle` (no shift).
void PlaceAtAngle(cFiringState& state, const cChara& user, int angle);

// The angle from the world point (x, y) toward the user's target; may replace m_dSpeed.
int ComputeAimAngle(double x, double y, const cChara& user, const cEdShot& detail, cFiringState& state);
// The detail the shots of a firing hold: the command's own, shared, when `detail` is it (as the
// firing commands give it), else a copy of `detail`.
std::shared_ptr<const cEdShot> SharedDetail(const cRunningCommand& cmd, const cEdShot& detail);
// Creates one object at (m_nX, m_nY) by the kind of the running command's record. False when the
// stage's bound on that kind refused it (StageObjects.h): the formation makes no more.
bool FireOneObject(std::list<cShotObject>* shots, cFiringState& state, cChara& user, cRunningCommand& cmd,
                   const cEdShot& detail);
// The 対象 of 落雷 and 包囲: 0 the user's target, 1 the hero, 2 the user; null when there is none.
cChara* FormationTarget(const cChara& user, int which);
