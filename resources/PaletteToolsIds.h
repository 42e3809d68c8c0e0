// Ids of the data move dialog and the character group bar (resources/PaletteTools.rc). Their
// controls carry their own numbers, listed by the windows' code.
#pragma once

#define IDD_DATA_MOVE 138
#define IDD_CHARA_GROUP_BAR 271
