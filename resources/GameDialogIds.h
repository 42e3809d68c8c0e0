// Ids of the game program's dialogs (resources/GameDialogs.rc): the name entry and the start-up
// choice of the drawing mode.
#pragma once

#define IDD_GAME_NAME_ENTRY 102
#define IDD_GAME_STARTUP 103

#define IDC_GAME_START 1000      // start-up: "ゲーム開始"; name entry: "OK"
#define IDC_GAME_CANCEL 1001     // start-up: "ゲーム中止"
#define IDC_GAME_DIRECT3D 1002
#define IDC_GAME_DIRECTDRAW 1003
#define IDC_GAME_NAME_EDIT 1003  // name entry
#define IDC_GAME_DONT_ASK 1004
#define IDC_GAME_INI_NOTE 1005
#define IDC_GAME_MODE_GROUP 1006
#define IDC_GAME_NAME_LABEL 1007
#define IDC_GAME_PICTURE 1075
