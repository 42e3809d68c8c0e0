// Resource ids of the item data window's two pages, the flow command panel and the
// flow-operation dialog. Shared by the editor's code and its resource script.
#pragma once

// Templates (the panel and the dialog: CommandDialogIds.h).
#define IDD_ITEM_PAGE1 202
#define IDD_ITEM_PAGE2 203

// Page 1 (the graphic and mark controls carry the block page's ids).
#define IDC_IP_NAME 1002
#define IDC_IP_OFFSET_X 1040
#define IDC_IP_OFFSET_X_SPIN 1045
#define IDC_IP_OFFSET_Y 1048
#define IDC_IP_OFFSET_Y_SPIN 1049
#define IDC_IP_Z 1256
#define IDC_IP_Z_SPIN 1257
#define IDC_IP_UNUSED_INHERIT 1032

// Page 2.
#define IDC_IP_GIANT 1266
#define IDC_IP_ACQUIRE 1265
#define IDC_IP_SHOW_ABOVE 1177
#define IDC_IP_SOUND 1131
#define IDC_IP_COMMANDS 1095
#define IDC_IP_COMMAND_INSERT 1068
#define IDC_IP_COMMAND_EDIT 1070
#define IDC_IP_COMMAND_DELETE 1069

// The flow-operation dialog.
#define IDC_FLOW_OPERATION 1178
#define IDC_FLOW_DELETE_ID 1096
#define IDC_FLOW_SETTINGS 1179
