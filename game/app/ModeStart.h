// The play state at the start of the title's story and challenge modes.
#pragma once

class cSaveData;

// The lives a play of game kind `kind` starts with: unlimited when the mode has unlimited
// lives, otherwise the mode's initial lives to start with, one of them in play.
void SetModeLives(cSaveData& state, int kind);

// The new-game state of a play that starts now: its ranking name (proposed when a result is
// registered with a name entry) is the options' "ランキング登録名" until the player enters another.
void ResetPlayState(cSaveData& state);

// A new story: the new-game state, the world map's start cell, lap 0, and the story's lives
// (unlimited when the story mode has unlimited lives; otherwise the initial lives to start
// with, one of them in play).
void StartNewStory();

// Challenge mode: the progress of user_data\challenge\Challenge.dat with the challenge lives
// rule; without a readable file the new-game state with one cleared result per challenge world
// (the lives stay 0: the stage select gives them when a stage starts).
void StartChallenge();
