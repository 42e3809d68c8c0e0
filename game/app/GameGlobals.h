// Program-wide state of the game program.
#pragma once

// 1 when the editor's test play started the game (it shows its window with SW_SHOW).
extern int g_bLaunchedByEditor;
