// The hit pass's rule for the body contact of two characters of different faction lists, given
// once: the pass (scene/HitPass.cpp), the owner's filing of a resting character that may touch
// another (objects/StageResting.cpp) and the index of the resting characters (RestingCharas.h)
// all ask BodiesMeet. A contact of bodies fires "キャラに当たった時" on both and hurts the one the
// other's body power or impact hurts; of two bodies that touch, the pass meets the pair when both
// take part and the contact can change something on one of them.
#pragma once

#include <cstdint>

// One character's side of a contact (cChara::ContactSide).
struct cContactSide {
  // It takes part in the contact of bodies: with "画面外ではダメージを受けない" on it is on the
  // screen, it is no block character, it appears and it is neither dead nor dying.
  uint8_t takesPart = 0;
  // A contact with it can change something: a flow of "キャラに当たった時" may start on it, or
  // its body hurts the other ("体当たりの威力" or "体当たりの衝撃").
  uint8_t changes = 0;

  bool operator==(const cContactSide& other) const {
    return takesPart == other.takesPart && changes == other.changes;
  }
};

// Whether the hit pass meets two characters whose bodies touch.
constexpr bool BodiesMeet(const cContactSide& a, const cContactSide& b) {
  return a.takesPart && b.takesPart && (a.changes || b.changes);
}
