// Ids of the test dialog template (shared by the resource script and the tests).
#pragma once

#define IDD_TEST_DIALOG 500
#define IDC_TEST_TEXT 101
#define IDC_TEST_COMBO 102
#define IDC_TEST_LIST 103
#define IDC_TEST_LINE 104
#define IDC_TEST_HSCROLL 1008
#define IDC_TEST_VSCROLL 1009
