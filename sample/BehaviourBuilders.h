// Small builders for the sample's behaviour records: commands of either table with their
// parameters and details, conditions, key conditions and flows.
#pragma once

#include <initializer_list>
#include <string>

#include "model/Flow.h"

namespace sample {

// A command of the movement table (kind MoveCommandKind) with its generic parameters (the rest 0).
cEdCommand MoveCommand(int kind, std::initializer_list<int32_t> params = {}, int16_t time = 0);
// A command of the flow table (items' commands).
cEdCommand ItemCommand(int kind, std::initializer_list<int32_t> params = {});
// A movement command with a movement detail: direction code, speed (tenths of a dot per frame)
// and run time (tenths of a second).
cEdCommand LineMove(int direction, int speed, int16_t time);
// A firing or sword command with a shot detail of graphic `graphic`, speed and power.
cEdCommand ShotCommand(int kind, int graphic, int speed, int power);
// A code command running one line of the expression language.
cEdCommand CodeCommand(int table, const std::string& code);
// "ステータスの操作": `subject` 0 self, 2 system; `field` the status; operator 1 "＋".
cEdCommand AddStatus(int table, int subject, int field, int amount);

// A condition on a character variable (kind 3) or a stage variable (kind 2): variable == value.
cEdCond VarEquals(int kind, int number, int value);
// "ステータス条件3": the owner is in situation `index` ("ブロックに乗っている" is 2).
cEdCond Situation(int index);
// "距離条件": the hero within `distance` blocks (circle).
cEdCond HeroWithin(int distance);

// A key condition: the keys pressed (held as long as wanted); `any` judges "one of them".
cEdKeyCond KeysPressed(std::initializer_list<int> keys, bool any);

cEdFlow MakeFlow(const std::string& memo, int trigger, std::initializer_list<cEdCommand> commands);

}  // namespace sample
