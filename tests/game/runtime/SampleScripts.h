// Key scripts that play the sample project's three stages to their ends as a player would: each
// frame a script reads where the hero stands (and what moves around him: the moving block, a
// turret in his way, the boss and its fireballs) and gives the keys of the next frame. A route of
// legs takes the hero from the start to the goal (stage 3: to the boss, fought until it falls):
// walks, jumps from a take-off point steered to a landing, waits for the moving block, every item
// of the stage on the way. The keys follow what the scene shows, not a timeline (only the shots'
// rhythm counts frames), so a script clears its stage whatever the attempt's seed draws.
#pragma once

#include <string>
#include <vector>

class cStageScene;

namespace bench {

class cSampleScript {
 public:
  // `stage`: 1, 2 or 3.
  explicit cSampleScript(int stage);

  // The keys to hold in the next frame: the route's while `scene` plays, none otherwise (its
  // banners, a pause, the clear).
  std::vector<int> NextKeys(const cStageScene& scene);
  // The leg the script is on and where the hero stands, for a failure's message.
  std::string Where(const cStageScene& scene) const;

  // One leg of a route; x and to in pixels of the stage proper.
  struct cLeg {
    enum Kind {
      kWalk,        // walk until the hero's left edge reaches x
      kJump,        // walk to the take-off x, jump (the key held `hold` frames), steer to `to`; ends on landing
      kShootDown,   // stand and shoot until no character named `name` stands between x and to
      kBoardMover,  // wait at the pit for the moving block's turn at x, then jump onto it
      kRideMover,   // ride on the moving block until it passes x, then jump off toward `to`
      kBoss,        // fight the boss until it falls
    };
    Kind kind;
    double x;
    double to;
    int hold;
    const char* name;
    const char* what;
  };

 private:
  std::vector<int> LegKeys(const cStageScene& scene);
  // The keys of a jump from where the hero stands, steered to `to`; true when it has landed.
  bool JumpKeys(const cStageScene& scene, double to, int hold, std::vector<int>& keys);
  bool DodgeKeys(const cStageScene& scene, std::vector<int>& keys);
  std::vector<int> BossKeys(const cStageScene& scene);

  std::vector<cLeg> m_Legs;
  size_t m_nLeg = 0;
  bool m_bLeft = false;     // the hero has left the ground in the current jump
  int m_nHeld = 0;          // frames the jump key has been held in it
  bool m_bJumpKey = false;  // the jump key was down in the last frame given
  int m_nFrames = 0;        // frames given while the scene played
  double m_dWatchedX = 1e9;  // the moving block's or the boss's left edge in the frame before (1e9: unseen)
  int m_nRetreat = 0;       // frames left of a retreat from the boss's charge
};

}  // namespace bench
