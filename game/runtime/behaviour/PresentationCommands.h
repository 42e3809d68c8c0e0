// The flow commands that show something over the play: the game wait, messages, effects,
// character and screen effects, pictures and the screen colour; and the waits they start, in
// which play stands still on the game thread while the pause loop runs on thPause.
#pragma once

class cChara;
class cRunningCommand;
class cThread;
class cStagePlay;
struct cSparkRect;

// A nested loop is given the play it waits in (the stage scene's play in the game).
using PauseLoopProc = int (*)(cStagePlay& play);
// Runs `loop` on `thread` (given a message queue first) while the game thread blocks until it
// has ended. With `post`, WM_APP is posted to the new thread until it takes it. Memory that runs
// out inside the loop (std::bad_alloc) ends the loop and is thrown again here, on the game
// thread, whose frame ends the stage for it as for a failure of its own.
void RunNestedLoop(cThread& thread, PauseLoopProc loop, cStagePlay& scene, bool post);
// The wait of a command: the pause loop (already set up with SetPauseLoop) runs on thPause
// (RunNestedLoop); `post` as the message command does.
void RunPauseThread(cStagePlay& scene, bool post);
// The loop run on thPause (the stage scene's pause loop in the game); tests put their own in.
void SetPauseLoopProc(PauseLoopProc proc);  // null: the play's own (cStagePlay::RunPauseLoop)

// ゲームウエイト: play stands still for the run time.
int ExecGameWait(cChara& chara, cRunningCommand& cmd);
// メッセージ; `open` chains it to a message of the same flow shown just before (no opening
// animation, no notice sound, no key guard).
int ExecMessage(cChara& chara, cRunningCommand& cmd, int open);
// The executor table's entry: the open flag of the running flow.
int ExecFlowMessage(cChara& chara, cRunningCommand& cmd);
// The item command's entry: the scene's item-command flag, set afterwards, so that only the
// first message of an item opens with its animation.
int ExecItemMessage(cChara& chara, cRunningCommand& cmd);

// The stage position of the top-left corner of a width x height object for the five position
// kinds of the effect and picture commands; another kind leaves x and y as they are.
void PlaceByPositionKind(double* x, double* y, int width, int height, const cChara* chara, int kind, int cellX,
                         int cellY, int dx, int dy);

// エフェクトの実行 (effect 0 empties the list of effect instances).
int ExecEffect(cChara& chara, cRunningCommand& cmd);
// キャラエフェクトの実行 and 画面エフェクトの実行.
int ExecCharaEffect(cChara& chara, cRunningCommand& cmd);
int ExecScreenEffect(cChara& chara, cRunningCommand& cmd);
// ピクチャーの表示 (picture 0 erases all pictures or the one of the ID).
int ExecPicture(cChara& chara, cRunningCommand& cmd);
// 画面の色を変更.
int ExecScreenColour(cChara& chara, cRunningCommand& cmd);

// The icon of a taken item rising over the hero (graphic kind, number and frame).
void ShowItemIcon(int graphicKind, int number, int extra);
// The 1UP icon of an extra life rising over the hero.
void ShowExtraLife();
// A hit spark of effect n where the two areas overlap.
void AddHitSpark(int n, const cSparkRect& a, const cSparkRect& b, int scale);
