// The stage commands of the flows (and of items): the stage clear, the background switch, a
// sound and the stage music.
#pragma once

class cChara;
class cRunningCommand;

// Sets the next stage and, with a warp, the world-map position; 1 (the stage is cleared).
int ExecStageClear(cChara& chara, cRunningCommand& cmd);
// Shows, hides or toggles background [0] (1-based); nothing for a background the stage lacks.
int ExecBackground(cChara& chara, cRunningCommand& cmd);
// Sound [0] of the sound database, unless the character is off screen and the command says so.
int ExecSound(cChara& chara, cRunningCommand& cmd);
// Stage music [0] with loop [1]; 0 stops the music.
int ExecBgm(cChara& chara, cRunningCommand& cmd);
