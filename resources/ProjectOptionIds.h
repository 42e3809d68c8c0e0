// Ids of the project options sheet's pages (ProjectOptions.rc).
#pragma once

#define IDD_PRJ_OPTION_GENERAL 193
#define IDD_PRJ_OPTION_INHERIT 146
#define IDC_PRJ_OPTION_ICON_GENERAL 1075  // hidden at initialisation, as on every settings page
#define IDC_PRJ_OPTION_ICON_INHERIT 1075
#define IDC_PRJ_DEF_BLOCK 1430
#define IDC_PRJ_DEF_CHARA 1431
#define IDC_PRJ_DEF_ITEM 1432
#define IDC_PRJ_GAME_BROWSE 1371
#define IDC_PRJ_GAME_PATH 1372
#define IDC_PRJ_GAME_AUTO 1373
#define IDC_PRJ_OLD_STAGE_FILE 1436
