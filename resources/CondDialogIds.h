// Ids of the condition chooser, the seven condition dialogs and the key-condition dialog
// (resources/CondDialogs.rc). Dialogs share the ids of their common controls.
#pragma once

#define IDD_COND_KIND 170
#define IDD_COMVAR_COND 196
#define IDD_STGVAR_COND 197
#define IDD_KEY_COND 204
#define IDD_CHARAVAR_COND 218
#define IDD_DIST_COND 219
#define IDD_STATUS_COND 269
#define IDD_STATUS_COND2 274
#define IDD_STATUS_COND3 275

// Every dialog here.
#define IDC_COND_OK 1000
#define IDC_COND_CANCEL 1001

// The chooser: one button per condition kind, 1267 (kind 1) to 1273 (kind 7).
#define IDC_CK_COMVAR 1267
#define IDC_CK_STGVAR 1268
#define IDC_CK_CHARAVAR 1269
#define IDC_CK_STATUS 1270
#define IDC_CK_STATUS2 1271
#define IDC_CK_STATUS3 1272
#define IDC_CK_DISTANCE 1273

// The variable conditions (196, 197, 218).
#define IDC_VC_COMMON_INDEX 1045
#define IDC_VC_VALUE 1046
#define IDC_VC_VALUE_SPIN 1047
#define IDC_VC_COMPARE 1048
#define IDC_VC_STAGE_INDEX 1049
#define IDC_VC_RENAME 1050
#define IDC_VC_CHARA_INDEX 1429

// The status condition (269).
#define IDC_SC_LEFT_SOURCE 11175
#define IDC_SC_SUBJECT 1400
#define IDC_SC_ITEM 1401
#define IDC_SC_LEFT_TABLE 11176
#define IDC_SC_INDEX 1402
#define IDC_SC_RENAME 1405
#define IDC_SC_COMPARE 1407
#define IDC_SC_RIGHT_SOURCE 11177
#define IDC_SC_VALUE 1403
#define IDC_SC_VALUE_SPIN 1404
#define IDC_SC_RAND_LOW 1048
#define IDC_SC_RAND_LOW_SPIN 1053
#define IDC_SC_RAND_HIGH 1054
#define IDC_SC_RAND_HIGH_SPIN 1055
#define IDC_SC_RIGHT_SUBJECT 11178
#define IDC_SC_RIGHT_ITEM 1176
#define IDC_SC_RIGHT_TABLE 11179
#define IDC_SC_RIGHT_INDEX 1051
#define IDC_SC_RIGHT_RENAME 1052
#define IDC_SC_PERCENT 1175

// Status conditions 2 and 3 (274, 275).
#define IDC_S2_SUBJECT 11174
#define IDC_S2_ITEM 1173
#define IDC_S2_VALUE 1397
#define IDC_S2_COMPARE 1048

// The distance condition (219).
#define IDC_DC_TARGET 1464
#define IDC_DC_DIRECTION 1049
#define IDC_DC_DISTANCE 1183
#define IDC_DC_DISTANCE_SPIN 1184
#define IDC_DC_COMPARE 1048

// The key condition (204): the nineteen key rows in key order are listed by the dialog.
#define IDC_KC_DIR_NEUTRAL 1089
#define IDC_KC_ACTION_NEUTRAL 1090
#define IDC_KC_LEFT 1091
#define IDC_KC_RIGHT 1092
#define IDC_KC_UP 1093
#define IDC_KC_DOWN 1094
#define IDC_KC_LEFT_UP 1095
#define IDC_KC_LEFT_DOWN 1096
#define IDC_KC_RIGHT_UP 1097
#define IDC_KC_RIGHT_DOWN 1098
#define IDC_KC_Z 1099
#define IDC_KC_X 1100
#define IDC_KC_C 1101
#define IDC_KC_V 1102
#define IDC_KC_A 1103
#define IDC_KC_S 1104
#define IDC_KC_D 1105
#define IDC_KC_F 1106
#define IDC_KC_ANY_DIR 1107
#define IDC_KC_RELATIVE 1108
#define IDC_KC_PRESS_FROM 1038
#define IDC_KC_PRESS_FROM_SPIN 1039
#define IDC_KC_PRESS_TO 1109
#define IDC_KC_PRESS_TO_SPIN 1110
#define IDC_KC_ENDLESS 1111
#define IDC_KC_JUDGE 1112
