// Ids of the status-operation and message command dialogs (resources/StatusMessageDialogs.rc);
// the dialogs' template ids are in CommandDialogIds.h.
#pragma once

// Numbers the controls of the status-operation dialogs for use by code and resource script. Many
// values repeat those of the status conditions in CondDialogIds.h, so an id identifies a control
// only within its own dialog.
#define IDC_SO_LEFT_KIND 11175
#define IDC_SO_LEFT_OWNER 1400
#define IDC_SO_LEFT_STATUS 1401
#define IDC_SO_LEFT_TABLE 11176
#define IDC_SO_LEFT_INDEX 1402
#define IDC_SO_LEFT_RENAME 1405
#define IDC_SO_OPERATOR 1174
#define IDC_SO_SOURCE 11177
#define IDC_SO_VALUE 1403
#define IDC_SO_VALUE_SPIN 1404
#define IDC_SO_RAND_LOW 1048
#define IDC_SO_RAND_LOW_SPIN 1053
#define IDC_SO_RAND_HIGH 1054
#define IDC_SO_RAND_HIGH_SPIN 1055
#define IDC_SO_RIGHT_OWNER 11178
#define IDC_SO_RIGHT_STATUS 1176
#define IDC_SO_RIGHT_TABLE 11179
#define IDC_SO_RIGHT_INDEX 1051
#define IDC_SO_RIGHT_RENAME 1052
#define IDC_SO_PERCENT 1175
#define IDC_SO_PERCENT_MODE 11180
#define IDC_SO_BAR 1398
#define IDC_SO_NOT_INVINCIBLE 1399

// These three equal IDC_S2_SUBJECT, IDC_S2_ITEM and IDC_S2_VALUE of status conditions 2 and 3.
#define IDC_SO2_OWNER 11174
#define IDC_SO2_STATE 1173
#define IDC_SO2_VALUE 1397
