// An item's effect commands: the table that runs each kind for a character (the kinds mirror the
// flow commands of the same names, and the flow change is the items' own), the taking of an item
// and the taking of a palette item.
#pragma once

#include <vector>

#include "model/CommandVocabulary.h"

class cChara;
class cEdCommand;
class cEdItem;
class cItemObject;

using ItemCommand = int (*)(cChara& chara, const cEdCommand& command);
// By FlowCommandKind; the stage clear returns 1, every other kind 0.
extern const ItemCommand ItemCommandTable[kFlowKindCount];

// The bounds on the flows the flow change gives a character. Flows that take an item whose flow
// change adds them again would otherwise multiply without end: each added flow takes the item
// once more, so a 常時 flow doing so grew elevenfold a frame at 10 sub-steps. A character holds at
// most kMaxHeldFlows running flows (more than the 999 the editor gives one), and flow changes
// issued in one frame add at most kMaxFlowsAddedInFrame, each flow counted with the flows nested
// in its commands at every depth, which the change copies with it (flows removed and added again
// by every run cost as much as new ones).
constexpr int kMaxHeldFlows = 1000;
constexpr int kMaxFlowsAddedInFrame = 1000;

// The flow change ("追加", "変更", "削除" of the command's flows by flow ID). While the hero's own
// triggers or flows are being worked through (and `deferred` is 0), it is queued on the hero and
// runs after the hero's flow pass. A change that would add flows past a bound above (counted for
// the frame when it is issued, for the character's flows when it is made) is not made at all;
// the first such change of a stage attempt writes a report-log line.
int ChangeHeroFlows(cChara& chara, const cEdCommand& command, int deferred);

// The commands of an item for `chara`, in order: 2 as soon as its HP is gone, the first non-zero
// result of a command (1 the stage is cleared), else 0.
int RunItemCommands(cChara& chara, const std::vector<cEdCommand>& commands);

// `chara` takes `item`: its display above the hero, its sound and its commands. 0 when there is
// no item, it has no graphic, cannot be taken or has not appeared; else the commands' result.
int AcquireItem(cItemObject* item, cChara& chara);
// The same for an item of `record` that has appeared, without an item object: a palette item
// taken by a command or a block is not copied whole for each take, nor are its commands (a
// palette's records do not change during play).
int AcquireItemRecord(const cEdItem& record, cChara& chara);
