// Ids of the bound-controls test template (shared by the resource script and the tests).
#pragma once

#define IDD_CONTROLS_TEST 600
#define IDC_CT_COMBO 201
#define IDC_CT_COMBO2 202
#define IDC_CT_CHECK 203
#define IDC_CT_TRACK 204
#define IDC_CT_TRACK_EDIT 205
#define IDC_CT_PICTURE 206
#define IDC_CT_PICTURE2 207
#define IDC_CT_VALUE 208
#define IDC_CT_SPIN 209
#define IDC_CT_BUTTON 210
#define IDC_CT_LABEL 211
#define IDC_CT_TEXT 212
// Six edits for a growing vector of byte-edit holders: IDC_CT_BYTE + 0..5.
#define IDC_CT_BYTE 220
