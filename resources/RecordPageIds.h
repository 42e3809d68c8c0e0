// Resource ids of the record data windows (blocks, characters, items) and the graphic picker.
// Shared by the editor's code and its resource script.
#pragma once

// Templates.
#define IDD_BLOCK_PAGE 137
#define IDD_GRAPHIC_PICKER 276

// Controls every record page has.
#define IDC_RP_DRAWING 1006
#define IDC_RP_PREV 1021
#define IDC_RP_NEXT 1022
#define IDC_RP_ENTRY_NO 1023
#define IDC_RP_INHERIT_FIRST 1024
#define IDC_RP_PREVIEW 1060
#define IDC_RP_SOURCE 1268
#define IDC_RP_PARENT 1269

// The appearance-condition list with its buttons, combination and once-true box.
#define IDC_RP_COND_LIST 1044
#define IDC_RP_COND_INSERT 1041
#define IDC_RP_COND_EDIT 1042
#define IDC_RP_COND_DELETE 1043
#define IDC_RP_COND_JUDGE 1255
#define IDC_RP_COND_ONCE 1051

// The block page.
#define IDC_BP_NAME 1002
#define IDC_BP_GRAPHIC_SOURCE 1254
#define IDC_BP_GRAPHIC 1036
#define IDC_BP_GRAPHIC_SPIN 1037
#define IDC_BP_GRAPHIC_PICK 1446
#define IDC_BP_FRAME 1038
#define IDC_BP_FRAME_SPIN 1039
#define IDC_BP_FRONT 1181
#define IDC_BP_TRANSPARENT 1258
#define IDC_BP_MARK_DISPLAY 1260
#define IDC_BP_MARK 11040
#define IDC_BP_MARK_SPIN 1047
#define IDC_BP_MARK_PICK 1445
#define IDC_BP_TYPE 1259
#define IDC_BP_FACTION 1262
#define IDC_BP_ACTION 1263
#define IDC_BP_ACTION_PARAM 1130
#define IDC_BP_ACTION_PARAM_SPIN 1087
#define IDC_BP_ITEM_SOURCE 1270
#define IDC_BP_ITEM 12640
#define IDC_BP_SUMMON_LOCK 1182
#define IDC_BP_MARK_PREVIEW 1070

// The graphic picker's canvas.
#define IDC_GP_CANVAS 1006
