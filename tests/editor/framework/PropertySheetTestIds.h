// Ids of the property-sheet test templates (shared by the resource script and the tests).
#pragma once

#define IDD_SHEET_PAGE1 620
#define IDD_SHEET_PAGE2 621
#define IDC_SP_FIRST 231
#define IDC_SP_SECOND 232
#define IDC_SP_OTHER 233
#define IDA_SHEET_PAGE 640
#define IDM_SHEET_F5 40500
