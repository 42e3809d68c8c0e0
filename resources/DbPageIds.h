// Ids of the database pages' own controls and of the effect-frame and sword-position dialogs
// (resources/Database.rc, resources/DbPageDialogs.rc).
#pragma once

// The dedicated character bitmap page.
#define IDC_CEB_GIANT 14391
#define IDC_CEB_GIANT_SIZE 1266

// The effect page and its frame dialog ("アニメ").
#define IDC_EF_WIDTH 11210
#define IDC_EF_WIDTH_SPIN 11212
#define IDC_EF_HEIGHT 11211
#define IDC_EF_HEIGHT_SPIN 11166
#define IDC_EF_ENLARGE 1225
#define IDC_EF_FRAMES 1206
#define IDC_EF_INSERT 1227
#define IDC_EF_EDIT 1228
#define IDC_EF_DELETE 1229
#define IDD_EFFECT_FRAME 236
#define IDC_EFF_CELL 1202
#define IDC_EFF_CELL_SPIN 1203
#define IDC_EFF_TIME 1204
#define IDC_EFF_TIME_SPIN 1205

// The sword-type page and its position dialog ("ソードの位置").
#define IDC_ST_LEFT 1208
#define IDC_ST_LEFT_BROWSE 1209
#define IDC_ST_RIGHT 1210
#define IDC_ST_RIGHT_BROWSE 1211
#define IDC_ST_POSITIONS 1215
#define IDC_ST_INSERT 1214
#define IDC_ST_EDIT 1212
#define IDC_ST_DELETE 1213
#define IDD_SWORD_POS 223
#define IDC_SP_DIRECTION 1128
#define IDC_SP_OFFSET_X 1040
#define IDC_SP_OFFSET_X_SPIN 1045
#define IDC_SP_MIRROR_X 1053
#define IDC_SP_OFFSET_Y 1048
#define IDC_SP_OFFSET_Y_SPIN 1049
#define IDC_SP_MIRROR_Y 1055
#define IDC_SP_WIDTH 11210
#define IDC_SP_WIDTH_SPIN 11212
#define IDC_SP_HEIGHT 11211
#define IDC_SP_HEIGHT_SPIN 11166
#define IDC_SP_SRC_X 1216
#define IDC_SP_SRC_X_SPIN 1217
#define IDC_SP_SRC_Y 1218
#define IDC_SP_SRC_Y_SPIN 1219
#define IDC_SP_TIME 1113
#define IDC_SP_TIME_SPIN 1114

// The character-effect and screen-effect pages.
#define IDC_KE_KIND 1040
#define IDC_KE_PARAM1 1160
#define IDC_KE_PARAM1_SPIN 1163
#define IDC_KE_PARAM2 1161
#define IDC_KE_PARAM2_SPIN 1164
#define IDC_KE_PARAM3 1162
#define IDC_KE_PARAM3_SPIN 1057
#define IDC_KE_PARAM4 1169
#define IDC_KE_PARAM4_SPIN 1058
#define IDC_KE_PARAM5 1171
#define IDC_KE_PARAM5_SPIN 1059
#define IDC_KE_CAPTION1 1165
#define IDC_KE_CAPTION2 1166
#define IDC_KE_CAPTION3 1167
#define IDC_KE_CAPTION4 1168
#define IDC_KE_CAPTION5 1170
#define IDC_KE_NOTE 1455
#define IDC_KE_COLOUR 1185

// "再生" of the sound and BGM pages.
#define IDC_DB_PLAY 1309
