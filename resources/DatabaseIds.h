// Resource ids of the database window: its ten page templates, the animation-pattern dialog and
// their controls. Shared by the editor's code and its resource script.
#pragma once

// Page templates, in the window's page order.
#define IDD_DB_ANIME_SET 212
#define IDD_DB_ANIME 226
#define IDD_DB_CHARA_EXC_BMP 141
#define IDD_DB_SWORD_TYPE 222
#define IDD_DB_EFFECT 211
#define IDD_DB_CHARA_EFFECT 210
#define IDD_DB_SCR_EFFECT 235
#define IDD_DB_PICTURE 237
#define IDD_DB_SOUND 199
#define IDD_DB_BGM 220
// The animation-pattern dialog.
#define IDD_ANIME_PATTERN 221

// The main list of each page.
#define IDC_DB_ANIME_SET_LIST 1159
#define IDC_DB_ANIME_LIST 1160
#define IDC_DB_CHARA_EXC_BMP_LIST 1054
#define IDC_DB_SWORD_TYPE_LIST 1207
#define IDC_DB_EFFECT_LIST 1158
#define IDC_DB_CHARA_EFFECT_LIST 1157
#define IDC_DB_SCR_EFFECT_LIST 1224
#define IDC_DB_PICTURE_LIST 1232
#define IDC_DB_SOUND_LIST 1057
#define IDC_DB_BGM_LIST 1198

// Controls every page has.
#define IDC_DB_DRAWING 1006
#define IDC_DB_NEW 1066
#define IDC_DB_CLEAR 1056
#define IDC_DB_COUNT 11071
#define IDC_DB_NAME 1002
// The file controls.
#define IDC_DB_NAME_IS_FILE 14390
#define IDC_DB_PATH 1003
#define IDC_DB_BROWSE 1055

// The animation-set page (its animation list is IDC_DB_ANIME_LIST).
#define IDC_AS_FLY_SHIFT 1201
#define IDC_AS_FLY_SHIFT_SPIN 1202
#define IDC_AS_INVINCIBLE_SHIFT 1199
#define IDC_AS_INVINCIBLE_SHIFT_SPIN 1200
#define IDC_AS_BLOCK_SHIFT 1263
#define IDC_AS_BLOCK_SHIFT_SPIN 1264
#define IDC_AS_EDIT 1067
// The sample and preview controls of both animation pages.
#define IDC_SAMPLE_KIND 1254
#define IDC_SAMPLE_NO 1036
#define IDC_SAMPLE_NO_SPIN 1037
#define IDC_SAMPLE_PICK 1446
#define IDC_SAMPLE_START 1038
#define IDC_SAMPLE_START_SPIN 1039
#define IDC_ANIME_PREVIEW 1070
// The animation page's pattern button.
#define IDC_ANIME_EDIT_PATTERN 1226

// The animation-pattern dialog.
#define IDC_AP_FRAMES 1206
#define IDC_AP_INSERT 1066
#define IDC_AP_DELETE 1067
#define IDC_AP_RUN_COMMAND 1201
#define IDC_AP_PATTERN 1202
#define IDC_AP_PATTERN_SPIN 1203
#define IDC_AP_TIME 1204
#define IDC_AP_TIME_SPIN 1205
#define IDC_AP_OK 1000
#define IDC_AP_CANCEL 1001
#include "DbPageIds.h"
