/*
 * Connects the six pages of the system settings to g_SystemData through tables of control ids.
 * Each constructor walks its tables and binds a control to the address of a field, so adding a
 * setting mostly means adding a row. ApplyEnableRule then derives from the current state of the
 * controls which others may be used, without reading the stored data. The buttons and the font
 * preview also work on what the controls show, so a choice can be tried before it is stored. Pages
 * 1 and 2 pass the apply notification and the closing on to the sheet.
 */
#include "editor/app/SystemSettingsPages.h"

#include <commctrl.h>
#include <prsht.h>

#include "editor/app/SystemSettingsSheet.h"
#include "editor/framework/EditorState.h"
#include "editor/framework/FileChoice.h"
#include "editor/framework/InputBox.h"
#include "editor/framework/SelectionLabels.h"
#include "editor/framework/SoundPreview.h"
#include "foundation/BgmManager.h"
#include "foundation/CheckedAt.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Paths.h"
#include "model/Database.h"
#include "model/SystemData.h"
#include "resources/SystemSettingsIds.h"

const char* const kFontPreviewText = "abc ABC あいう 剣弾魔龍";

namespace {

constexpr int kPathBytes = 260;
constexpr const char* kPlayFailed = "読み込み失敗！";

// A check box and the control it governs.
struct cIdPair {
  int first;
  // In kTermEdits this is the length of the text and not a control id.
  int second;
};

// ---- page 1
struct cIntField {
  int id;
  // A pointer to member names the field without an object; the constructors apply it to
  // g_SystemData as data.*check.field.
  int32_t cEdSystemData::*field;
};
// Control ids are unique only within one page: 1357 is a check here, another check on page 2 and a
// play button on page 3. A table must therefore be used only with its own page's FindBound,
// IsChecked and EnableBound.
const cIntField kPage1Checks[] = {
    {1318, &cEdSystemData::m_bHideObjectsOnPause}, {1319, &cEdSystemData::m_bSymbolImages},
    {1349, &cEdSystemData::m_bEvenSpacing},        {1360, &cEdSystemData::m_bStatusDeathEffect},
    {1357, &cEdSystemData::m_bClear1Up},           {1344, &cEdSystemData::m_bTestFlowsAlways},
    {1356, &cEdSystemData::m_bReplaySaveKeys},     {1361, &cEdSystemData::m_bInvincibleEffect},
    {1362, &cEdSystemData::m_bColorAnimation},
    // The compatibility switches.
    {1358, &cEdSystemData::m_bCompatAutoScroll},   {1359, &cEdSystemData::m_bCompatGiantFly},
    {1364, &cEdSystemData::m_bCompatFlowCheck},    {1365, &cEdSystemData::m_bCompatThunder},
    {1366, &cEdSystemData::m_bCompatBlockSummon},  {1367, &cEdSystemData::m_bCompatKeyCond},
    {1368, &cEdSystemData::m_bCompatBlockRide},
};
// The checks 1357 (extra life on clear) and 1361 (invincibility effect) and their edits.
const cIdPair kPage1Governed[] = {{1357, 1327}, {1361, 1329}};

// ---- page 2
const cIntField kPage2Checks[] = {
    {1320, &cEdSystemData::m_bStoryShareLives},     {1356, &cEdSystemData::m_bStoryMapOnDeath},
    {1358, &cEdSystemData::m_bStoryLivesOnMap},     {1345, &cEdSystemData::m_bStoryHighScore},
    {1346, &cEdSystemData::m_bStoryTotalScore},     {1349, &cEdSystemData::m_bStoryResetVars},
    {1361, &cEdSystemData::m_bStoryRetry},          {1329, &cEdSystemData::m_bChallengeAllWorlds},
    {1347, &cEdSystemData::m_bChallengeHighScore},  {1348, &cEdSystemData::m_bChallengeTotalScore},
    {1357, &cEdSystemData::m_bChallengeResetVars},  {1362, &cEdSystemData::m_bChallengeRetry},
    {1359, &cEdSystemData::m_bFreeResetVars},       {1360, &cEdSystemData::m_bTestResetVars},
};
// Story, challenge and free: the lives edit with its spin, "∞", "ランキングON" and the genres.
struct cModeIds {
  int lives;
  int spin;
  int unlimited;
  int ranking;
  int genres[kRankingGenres];
};
// Indexed directly by the game kind, from kGameStory to kGameFree, so the rows must keep the order
// of those constants.
const cModeIds kModes[] = {
    {1321, 1322, 1327, 1325, {1326, 1323, 1324, 1350, 1351}},
    {1330, 1331, 1328, 1335, {1332, 1333, 1334, 1352, 1353}},
    {1337, 1338, 1344, 1342, {1339, 1340, 1341, 1354, 1355}},
};
constexpr int kShareLives = 1320;
// Usable only while kShareLives is checked; ApplyEnableRule of page 2 clears them otherwise.
const int kSharedLivesChecks[] = {1356, 1358};

// ---- page 3
const cIdPair kStockRows[kStockTargets] = {
    {1327, 1457}, {1328, 1458}, {1329, 1459}, {1330, 1460}, {1331, 1461}, {1332, 1462}, {1333, 1463},
    {1334, 1464}, {1335, 1465}, {1336, 1466}, {1337, 1467}, {1338, 1468}, {1339, 1469}, {1340, 1470},
    {1341, 1471}, {1342, 1472}, {1343, 1473}, {1344, 1474}, {1345, 1475}, {1346, 1476}, {1347, 1477},
    {1348, 1478}, {1408, 1479}, {1416, 1480}, {1417, 1481},
};
struct cSoundRow {
  int edit;
  int browse;
  int play;
};
// Row i belongs to m_vSoundFiles[i], so the order of the rows is the order of the stored files.
const cSoundRow kSoundRows[kSystemSounds] = {
    {1355, 1356, 1357}, {1358, 1359, 1360}, {1361, 1362, 1363}, {1364, 1365, 1366}, {1367, 1368, 1369},
    {1370, 1371, 1372}, {1373, 1374, 1375}, {1376, 1377, 1378}, {1379, 1380, 1381}, {1382, 1383, 1384},
    {1385, 1386, 1387}, {1388, 1389, 1390}, {1391, 1392, 1393}, {1394, 1395, 1396}, {1397, 1398, 1399},
    {1400, 1401, 1402}, {1405, 1406, 1407},
};
struct cMusicRow {
  int combo;
  int play;
  int loop;
};
// The ids do not follow one pattern: in the first row the combo comes just before its play button,
// in the other three just after it.
const cMusicRow kMusicRows[kMenuBgms] = {{1349, 1350, 1453}, {1352, 1351, 1454}, {1354, 1353, 1455}, {1404, 1403, 1456}};
constexpr int kBitmapFormat = 1409;
// The edit and the spin of each byte of m_byTransparentRGB: red, green, blue.
const int kColourEdits[3][2] = {{1410, 1411}, {1412, 1413}, {1414, 1415}};

// ---- page 4
struct cStatusIds {
  int show;
  int symbol;
  int label;
  // This field chooses how the row is bound. With an id, the digits fields are used and the last
  // four are 0; with 0 it is the other way round.
  int digits;  // 0: the item shows a bar instead
  int digitsSpin;
  int digitsMax;
  int showValue;
  int threshold;
  int thresholdSpin;
  int percent;
};
// Rows 2 and 3 are the bars. In the digit rows the upper limit of the edit differs: 9 for the
// first two, 2 for the last.
const cStatusIds kStatusRows[kStatusItems] = {
    {1358, 1359, 1002, 1360, 1373, 9, 0, 0, 0, 0},
    {1361, 1362, 1003, 1363, 1323, 9, 0, 0, 0, 0},
    {1364, 1365, 1004, 0, 0, 0, 1369, 1392, 1327, 1463},
    {1367, 1368, 1005, 0, 0, 0, 1391, 1393, 1328, 1464},
    {1370, 1371, 1006, 1372, 1326, 2, 0, 0, 0, 0},
};
const cIdPair kTitleMenuRows[kTitleMenuItems] = {{1374, 1007}, {1375, 1008}, {1376, 1009}, {1377, 1010},
                                                {1378, 1011}, {1379, 1012}, {1383, 1016}};
const cIdPair kWorldMapMenuRows[kWorldMapMenuItems] = {{1380, 1013}, {1381, 1014}, {1382, 1015}, {1390, 1023}};
const cIdPair kOptionMenuRows[kOptionMenuItems] = {{1384, 1017}, {1385, 1018}, {1386, 1019},
                                                   {1387, 1020}, {1388, 1021}, {1389, 1022}};
struct cMenuRows {
  const cIdPair* rows;
  int count;
};
// The order must match the menus array in the constructor of page 4, which pairs the two by index.
const cMenuRows kMenuRows[] = {{kTitleMenuRows, kTitleMenuItems},
                               {kWorldMapMenuRows, kWorldMapMenuItems},
                               {kOptionMenuRows, kOptionMenuItems}};
constexpr int kMenuTextLength = 8;
constexpr int kStatusLabelLength = 5;
constexpr int kRankingKindLength = 16;
// It is also a row of kOptionMenuRows, so the one check governs its own text and the four ranking
// kind edits.
constexpr int kRankingEntry = 1387;  // the option menu's "ランキング登録"
const int kRankingKindEdits[kRankingKinds] = {1024, 1025, 1026, 1027};

// ---- page 5: the term edits and their lengths in characters, by TermIndex.
const cIdPair kTermEdits[kTermCount] = {
    {1375, 8},  {1376, 8},  {1377, 8},  {1378, 8},  {1379, 8},  {1380, 8},  {1381, 8},
    {1382, 8},  {1383, 8},  {1384, 8},  {1385, 12}, {1386, 12}, {1387, 12}, {1388, 12},
    {1389, 12}, {1390, 12}, {1391, 24}, {1392, 12}, {1393, 12}, {1394, 12}, {1395, 12},
    {1396, 12}, {1397, 12}, {1398, 12}, {1399, 16}, {1400, 16}, {1401, 16}, {1402, 16},
};

// ---- page 6: the key-name edit, the default edit and its spin (0: none) of every key.
const int kIniRows[kIniKeys][3] = {
    {1418, 1423, 1424}, {1419, 1426, 1427}, {1420, 1428, 1429}, {1421, 1430, 1431}, {1422, 1425, 1434},
    {1432, 1433, 1437}, {1435, 1436, 1440}, {1438, 1439, 1443}, {1441, 1442, 0},    {1444, 1445, 1446},
};
constexpr int kIniKeyBytes = 64;
constexpr int kIniTextBytes = 260;
constexpr int kIniNumberKind = 0;
constexpr int kIniTextKind = 1;

// Plays music slot 0 on player 0, looping, forced. A MIDI file is accepted once it is read,
// while the device opens apart from that: without a MIDI device it plays nothing, which counts
// as a failure here.
bool MusicPlays() {
  if (!g_BgmManager.Play(0, 0, 1, 0, 1)) return false;
  // For any other kind of music, Play accepting the file is already the answer.
  if (g_BgmManager.ChannelKind(0) != kBgmPlaysMidi) return true;
  const std::vector<cMidiPlayer*>& players = g_BgmManager.MidiPlayers().m_Players;
  // The first player is the one looked at because the music was started on player 0.
  return !players.empty() && players.front() && players.front()->HasStream();
}

// Counts up to a null pointer or an empty string, so two names followed by an empty one give 2.
// The list must end in one of these, or the loop runs past it.
int CountLabels(const char* const* labels) {
  int count = 0;
  while (labels[count] && labels[count][0]) ++count;
  return count;
}

}  // namespace

// Shared by pages 1 and 2. The sheet pointer is tested because the notification is of use only
// while a sheet is registered there.
void cSystemSheetPage::AfterMessage(UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->code == static_cast<UINT>(PSN_APPLY) && g_pSystemSettingsSheet)
      g_pSystemSettingsSheet->Apply();
  } else if (message == WM_DESTROY) {
    OnSystemSettingsClosed();
  }
}

// ---------------------------------------------------------------------------------------------
// Page 1: title, font and switches

cSystemPage1::cSystemPage1(WORD templateId, cWindow* parent, cModelessManager* manager)
    : cSystemSheetPage(templateId, parent, manager) {
  cInstanceProc<cSystemPage1>::Bind(this);
  cEdSystemData& data = g_SystemData;
  BindText(1317, &data.m_strGameTitle, 30, 1);
  // The bound address lies inside g_SystemData itself.
  for (const cIntField& check : kPage1Checks) BindCheck(check.id, &(data.*check.field));
  BindCombo(1454, &data.m_nFont, FontNameTable);
  BindValue(1327, &data.m_nScorePer1Up, 1, 999999, 1328);
  BindValue(1329, &data.m_nInvincibleEffectSpeed, 1, 32, 1330);
  // The preview has no stored field behind it: it is only drawn, from the font combo.
  m_Preview.m_Desc = InitPictureDesc(IDC_FONT_PREVIEW, kFontPreviewWidth, kFontPreviewHeight);
}

cSystemPage1::~cSystemPage1() { cInstanceProc<cSystemPage1>::Unbind(this); }

void cSystemPage1::AttachOwn() { AttachListCtrl(this, m_Preview); }

void cSystemPage1::ApplyEnableRule() {
  // Both edits follow their check directly: the score per extra life with 1357, the effect speed
  // with 1361.
  for (const cIdPair& pair : kPage1Governed) EnableBound(pair.second, IsChecked(pair.first));
}

void cSystemPage1::DrawFontPreview() {
  cPictureCtrl& picture = m_Preview.m_Ctrl;
  // Until the picture control has its window DC and its bitmap there is nothing to draw on.
  if (!picture.m_hWindowDC || !picture.m_Bitmap.m_hDC) return;
  cDibBitmap& bitmap = picture.m_Bitmap;
  // Clearing first removes the text of the font shown before; with no valid font the picture stays
  // black.
  bitmap.Clear(RGB(0, 0, 0));
  // The cast relies on 1454 having been bound with BindCombo to an int32_t field. The font comes
  // from the combo and not from g_SystemData, so the preview follows a choice that is not yet
  // stored.
  const auto* combo = static_cast<cComboCtrl<int32_t>*>(FindBound(1454));
  const int font = combo ? combo->GetSelData() : -1;
  // No selection gives a value outside the list, and the font table must not be read with it.
  if (font >= 0 && font < CountLabels(FontNameTable)) {
    bitmap.CreateFont(FontNameTable[font], 16, 0);
    bitmap.DrawText(0, 1, kFontPreviewText, RGB(255, 255, 255), TRANSPARENT);
  }
  picture.Present();
}

void cSystemPage1::AfterMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  cSystemSheetPage::AfterMessage(message, wParam, lParam);
  // Redrawing after every message makes a new font choice or an uncovered window show without a
  // case for each. It must wait until the page is initialised, and WM_DESTROY is left out because
  // the window is going.
  if (message != WM_DESTROY && m_bInitialised && m_hWnd) DrawFontPreview();
}

// ---------------------------------------------------------------------------------------------
// Page 2: play modes

cSystemPage2::cSystemPage2(WORD templateId, cWindow* parent, cModelessManager* manager)
    : cSystemSheetPage(templateId, parent, manager) {
  cInstanceProc<cSystemPage2>::Bind(this);
  cEdSystemData& data = g_SystemData;
  for (int kind = kGameStory; kind <= kGameFree; ++kind) {
    const cModeIds& mode = kModes[kind];
    BindValue(mode.lives, &CheckedAt(data.m_nnLives, kind), 1, 99, mode.spin);
    BindCheck(mode.unlimited, &CheckedAt(data.m_nnUnlimitedLives, kind));
    // The checks are bound to addresses inside this element, so m_vRanking must not be resized
    // while the page exists.
    cEdFlagSet& ranking = CheckedAt(data.m_vRanking, kind);
    BindCheck(mode.ranking, &ranking.m_bEnabled);
    for (int genre = 0; genre < kRankingGenres; ++genre)
      BindCheck(mode.genres[genre], &CheckedAt(ranking.m_bbGenres, genre));
  }
  BindValue(1336, &data.m_nChallengeWorlds, 1, 99, 1343);
  for (const cIntField& check : kPage2Checks) BindCheck(check.id, &(data.*check.field));
}

cSystemPage2::~cSystemPage2() { cInstanceProc<cSystemPage2>::Unbind(this); }

void cSystemPage2::ApplyEnableRule() {
  for (const cModeIds& mode : kModes) {
    // The rule is inverted here: unlimited lives make the number of lives meaningless, so its edit
    // is disabled when the box is checked.
    EnableBound(mode.lives, !IsChecked(mode.unlimited));
    const int ranking = IsChecked(mode.ranking);
    for (int genre : mode.genres) EnableBound(genre, ranking);
  }
  const int shared = IsChecked(kShareLives);
  for (int id : kSharedLivesChecks) {
    cControl* control = FindBound(id);
    if (!control) continue;
    // Disabling alone would leave the ticks visible. Only the controls are cleared here, so
    // checking the shared lives again does not bring the old ticks back.
    if (!shared) control->SetCheck(BST_UNCHECKED);
    control->Enable(shared);
  }
}

// ---------------------------------------------------------------------------------------------
// Page 3: stock, sounds, music, bitmap format

cSystemPage3::cSystemPage3(WORD templateId, cWindow* parent, cModelessManager* manager)
    : cSystemPage(templateId, parent, manager) {
  cInstanceProc<cSystemPage3>::Bind(this);
  cEdSystemData& data = g_SystemData;
  for (int i = 0; i < kStockTargets; ++i) {
    // The two checks of a row go to the same index of two lists; the second is usable only while
    // the first is checked.
    BindCheck(kStockRows[i].first, &CheckedAt(data.m_bbStock, i));
    BindCheck(kStockRows[i].second, &CheckedAt(data.m_bbStockReset, i));
  }
  for (int i = 0; i < kSystemSounds; ++i) {
    BindText(kSoundRows[i].edit, &CheckedAt(data.m_vSoundFiles, i), kPathBytes, 0);
    BindButton(kSoundRows[i].browse);
    BindButton(kSoundRows[i].play);
  }
  // The labels must be made before the combos below are bound to them. They are a member because
  // the combos are given their address.
  MakeDbLabels(m_BgmLabels, g_Database.m_vBgm, "なし", 0, 3, 0);
  for (int i = 0; i < kMenuBgms; ++i) {
    BindCombo(kMusicRows[i].combo, &CheckedAt(data.m_nnBgm, i), &m_BgmLabels);
    BindButton(kMusicRows[i].play);
    BindCheck(kMusicRows[i].loop, &CheckedAt(data.m_bbBgmLoop, i));
  }
  BindCombo(kBitmapFormat, &data.m_nBitmapFormat, BitmapFormatLabels);
  // The bytes are edited in stored order, red first; ApplyTransparentColour reverses them for the
  // bitmaps.
  for (int c = 0; c < 3; ++c) BindValue(kColourEdits[c][0], &data.m_byTransparentRGB[c], 0, 255, kColourEdits[c][1]);
}

cSystemPage3::~cSystemPage3() { cInstanceProc<cSystemPage3>::Unbind(this); }

void cSystemPage3::ApplyEnableRule() {
  const auto* format = static_cast<cComboCtrl<int32_t>*>(FindBound(kBitmapFormat));
  // A missing combo gives -1, which counts as neither format below. The value doubles as the
  // enable flag: format 0 disables the three colour edits, format 1 enables them.
  const int value = format ? format->GetSelData() : -1;
  // Only the two formats decide; anything else leaves the edits as they are.
  if (value == 0 || value == 1)
    for (const auto& edit : kColourEdits) EnableBound(edit[0], value);
  for (const cIdPair& row : kStockRows) EnableBound(row.second, IsChecked(row.first));
}

void cSystemPage3::OnButton(WORD id) {
  // The row is found from the button's id, and the return ends the search at the first match.
  for (int i = 0; i < kMenuBgms; ++i)
    if (id == kMusicRows[i].play) return PlayMusicRow(i);
  for (int i = 0; i < kSystemSounds; ++i) {
    if (id == kSoundRows[i].browse) return BrowseSoundRow(i);
    if (id == kSoundRows[i].play) return PlaySoundRow(i);
  }
}

void cSystemPage3::PlayMusicRow(int row) {
  const auto* combo = static_cast<cComboCtrl<int32_t>*>(FindBound(kMusicRows[row].combo));
  if (!combo) return;
  const int entry = combo->GetSelData();
  // The selection is used as an index into m_vBgm. Entry 0 and no selection play nothing, without
  // a message; with 5 entries only 1 to 4 can be played.
  if (entry <= 0 || entry >= static_cast<int>(g_Database.m_vBgm.size())) return;
  const std::string& file = CheckedAt(g_Database.m_vBgm, entry).m_strFile;
  // MusicPlays starts whatever is in slot 0, so the file has to be set there first.
  g_BgmManager.SetFile(0, file.c_str());
  if (!MusicPlays()) ErrorBox(kPlayFailed);
}

void cSystemPage3::BrowseSoundRow(int row) {
  auto* edit = static_cast<cEditStrCtrl*>(FindBound(kSoundRows[row].edit));
  if (!edit) return;
  // Stored with the page's other controls at OK.
  static const cFileChoice kSounds = {"wave\\", "効果音の選択", "WaveFile ( *.wav )\0*.wav\0\0", "wav"};
  ChooseFileIntoBox(m_hWnd, kSounds, *edit);
}

void cSystemPage3::PlaySoundRow(int row) {
  auto* edit = static_cast<cEditStrCtrl*>(FindBound(kSoundRows[row].edit));
  if (!edit) return;
  std::string file;
  // The text is read from the edit and not from m_vSoundFiles, so a file just typed or chosen can
  // be heard before it is stored. An empty edit is silently passed over.
  edit->ReadText(file);
  if (file.empty()) return;
  if (!PlaySoundFile(m_hWnd, g_SoundPreview, 0, file, 0)) ErrorBox(kPlayFailed);
}

// ---------------------------------------------------------------------------------------------
// Page 4: status window and menus

cSystemPage4::cSystemPage4(WORD templateId, cWindow* parent, cModelessManager* manager)
    : cSystemPage(templateId, parent, manager), m_PercentLabels{"  ", "％"} {
  cInstanceProc<cSystemPage4>::Bind(this);
  cEdSystemData& data = g_SystemData;
  for (int i = 0; i < kStatusItems; ++i) {
    const cStatusIds& ids = kStatusRows[i];
    // The item is a reference into m_vStatusItems, whose storage must stay in place while its
    // fields are bound.
    cEdStatusItem& item = CheckedAt(data.m_vStatusItems, i);
    BindCheck(ids.show, &item.m_bShow);
    BindCheck(ids.symbol, &item.m_bSymbol);
    BindText(ids.label, &item.m_strLabel, kStatusLabelLength, 1);
    // Digit rows get a number edit from 1 to their own limit, so the last row takes only 1 or 2.
    // Bar rows get the value switch, a threshold from 0 to 999999 and the percent choice instead.
    if (ids.digits) {
      BindValue(ids.digits, &item.m_nDigits, 1, ids.digitsMax, ids.digitsSpin);
    } else {
      BindCheck(ids.showValue, &item.m_bShowValue);
      BindValue(ids.threshold, &item.m_nBarThreshold, 0, 999999, ids.thresholdSpin);
      BindCombo(ids.percent, &item.m_bBarPercent, &m_PercentLabels);
    }
  }
  // Same order as kMenuRows: title, world map, option.
  std::vector<cEdMenuItem>* const menus[] = {&data.m_vTitleMenu, &data.m_vWorldMapMenu, &data.m_vOptionMenu};
  for (int m = 0; m < 3; ++m)
    for (int i = 0; i < kMenuRows[m].count; ++i) {
      cEdMenuItem& item = CheckedAt(*menus[m], i);
      BindCheck(kMenuRows[m].rows[i].first, &item.m_bShow);
      BindText(kMenuRows[m].rows[i].second, &item.m_strText, kMenuTextLength, 1);
    }
  BindCheck(1366, &data.m_bTitlePicture);
  for (int i = 0; i < kRankingKinds; ++i)
    BindText(kRankingKindEdits[i], &CheckedAt(data.m_vRankingKinds, i), kRankingKindLength, 1);
}

cSystemPage4::~cSystemPage4() { cInstanceProc<cSystemPage4>::Unbind(this); }

void cSystemPage4::ApplyEnableRule() {
  for (const cStatusIds& ids : kStatusRows) {
    const int shown = IsChecked(ids.show);
    EnableBound(ids.symbol, shown);
    // The label is editable only while the item is shown and no symbol is chosen for it.
    EnableBound(ids.label, shown && !IsChecked(ids.symbol));
    // Bar rows have 0 here and no digits edit to enable.
    if (ids.digits) EnableBound(ids.digits, shown);
  }
  for (const cMenuRows& menu : kMenuRows)
    for (int i = 0; i < menu.count; ++i) EnableBound(menu.rows[i].second, IsChecked(menu.rows[i].first));
  // The kind names can be edited only while the ranking entry of the option menu is shown.
  const int ranking = IsChecked(kRankingEntry);
  for (int id : kRankingKindEdits) EnableBound(id, ranking);
}

// ---------------------------------------------------------------------------------------------
// Page 5: terms

cSystemPage5::cSystemPage5(WORD templateId, cWindow* parent, cModelessManager* manager)
    : cSystemPage(templateId, parent, manager) {
  cInstanceProc<cSystemPage5>::Bind(this);
  // Row i and term i belong together, and the second number of the row limits the text; the terms
  // need no enable rule.
  for (int i = 0; i < kTermCount; ++i)
    BindText(kTermEdits[i].first, &CheckedAt(g_SystemData.m_vTerms, i), kTermEdits[i].second, 1);
}

cSystemPage5::~cSystemPage5() { cInstanceProc<cSystemPage5>::Unbind(this); }

// ---------------------------------------------------------------------------------------------
// Page 6: System.ini keys

cSystemPage6::cSystemPage6(WORD templateId, cWindow* parent, cModelessManager* manager)
    : cSystemPage(templateId, parent, manager) {
  cInstanceProc<cSystemPage6>::Bind(this);
  cEdSystemData& data = g_SystemData;
  for (int i = 0; i < kIniKeys; ++i) {
    // The key name is always bound as text, while its default is bound as a number from 0 to 99 or
    // as text. A key of neither kind leaves its default edit unbound.
    cEdIniKey& key = CheckedAt(data.m_vIniKeys, i);
    BindText(kIniRows[i][0], &key.m_strKey, kIniKeyBytes, 0);
    // The key's kind chooses the binding of its default once; no control changes the kind.
    if (key.m_nKind == kIniNumberKind)
      BindValue(kIniRows[i][1], &key.m_nDefault, 0, 99, kIniRows[i][2]);
    else if (key.m_nKind == kIniTextKind)
      BindText(kIniRows[i][1], &key.m_strDefault, kIniTextBytes, 0);
  }
  // These two settings are fields of g_SystemData itself and not entries of m_vIniKeys, so they
  // are bound outside the loop.
  BindCombo(1466, &data.m_nD3DDepthForBpp0, Direct3DDepthLabels);
  BindCombo(1467, &data.m_nDDDepthForBpp0, DirectDrawDepthLabels);
}

cSystemPage6::~cSystemPage6() { cInstanceProc<cSystemPage6>::Unbind(this); }
