// Ids of the record-list test templates (shared by the resource script and the tests).
#pragma once

#define IDD_LIST_TEST 610
#define IDD_LIST_ITEM 611
#define IDC_LT_MULTI 301
#define IDC_LT_SINGLE 302
#define IDC_LT_BUTTON 303
