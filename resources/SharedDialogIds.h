// Ids of the editor's shared value, text and progress windows (resources/SharedDialogs.rc).
#pragma once

#define IDD_VALUE_INPUT 101
#define IDD_STRING_INPUT 102
#define IDD_PROGRESS 132

#define IDC_INPUT_OK 1000
#define IDC_INPUT_CANCEL 1001
#define IDC_INPUT_EDIT 1003
#define IDC_INPUT_SPIN 1011
#define IDC_PROGRESS_TEXT 1017
#define IDC_INPUT_RANGE 1018
