// Ids of the behaviour-list test page (shared by the resource script and the tests). The lists
// and buttons carry the ids of the character behaviour page.
#pragma once

#define IDD_BEHAVIOUR_TEST 612
#define IDC_BT_FLOWS 1082
#define IDC_BT_CONDS 1086
#define IDC_BT_KEYCONDS 1094
#define IDC_BT_COMMANDS 1095
#define IDC_BT_PREVIOUS 1021
#define IDC_BT_NEXT 1022
#define IDC_BT_NUMBER 1023
