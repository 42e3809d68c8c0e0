/*
 * Ties the dialog controls of the two project options pages to the fields of g_PrjOption and
 * handles their buttons and messages. The constructors hand the controls addresses inside
 * g_PrjOption, so neither page keeps a copy of the options. When the sheet is applied, either page
 * passes the notification to g_pProjectOptionSheet, whose Apply collects both pages and writes the
 * file. The general page also opens data windows that edit the default records in place, and it
 * alone reports that the sheet has closed.
 */
#include "editor/app/ProjectOptionPages.h"

#include <commctrl.h>

#include "editor/app/ProjectOptionSheet.h"
#include "editor/framework/FileChoice.h"
#include "editor/framework/InputBox.h"
#include "editor/framework/SafeDelete.h"
#include "editor/stage/StageDocument.h"
#include "editor/stage/StageEditorWindow.h"
#include "foundation/CheckedAt.h"
#include "foundation/ModelessManager.h"
#include "foundation/Paths.h"
#include "model/PrjOption.h"
#include "resources/ProjectOptionIds.h"

namespace {

const char* const kCommonPaletteLabels[] = {"継承しない", "コモンパレット", ""};
// The order must follow kStagePaletteValues: the position chosen in the list is the index of the
// value stored.
const char* const kStagePaletteLabels[] = {"継承しない", "ステージパレット", ""};
// Positions of the situation-2 palette combos and the values they store.
constexpr int32_t kStagePaletteValues[] = {kPaletteNone, kPaletteStage};
// Check boxes per situation for blocks, characters and items. Over three situations they give 3 *
// (11 + 37 + 13) = 183, which must stay equal to kInheritCheckCount.
constexpr int kGroupCounts[3] = {11, 37, 13};

}  // namespace

// The position in the table carries the meaning, not the id: InheritCheckPlace works from the
// index alone. In the first set 11301 stands at position 9 and so is group 9. An id inserted or
// moved shifts the meaning of those after it.
const std::array<int, kInheritCheckCount> kInheritCheckIds = {
    // blocks, situation 0
    1257, 1258, 1259, 1260, 1261, 1262, 1263, 1264, 1265, 11301, 1366,
    // blocks, situation 1
    1307, 1308, 1309, 1310, 1311, 1312, 1313, 1314, 1315, 1328, 1367,
    // blocks, situation 2
    1188, 1189, 1190, 1191, 1192, 1193, 1194, 1195, 1196, 11300, 1365,
    // characters, situation 0
    1268, 1269, 1270, 1271, 1272, 1273, 1274, 1275, 1276, 1277, 1278, 1279, 1280, 1281, 1282, 1283, 1284, 1285, 1286, 1287, 1288, 1289, 1290, 1291, 1292, 1293, 1294, 1295, 1296, 1297, 1298, 1299, 1301, 1303, 1369, 1371, 1375,
    // characters, situation 1
    1330, 1331, 1332, 1333, 1334, 1335, 1336, 1337, 1338, 1339, 1340, 1341, 1342, 1343, 1344, 1345, 1346, 1347, 1348, 1349, 1316, 1317, 1318, 1319, 1320, 1321, 1322, 1323, 1324, 1325, 1326, 1327, 1329, 1370, 1373, 1374, 1376,
    // characters, situation 2
    1197, 1198, 1199, 1200, 1201, 1202, 1203, 1204, 1205, 1206, 1207, 1208, 1209, 1210, 1211, 1212, 1213, 1214, 1215, 1216, 1217, 1218, 1219, 1220, 1221, 1222, 1223, 1224, 1225, 1226, 1227, 1228, 1300, 1302, 1368, 1372, 1377,
    // items, situation 0
    1229, 1243, 1244, 1245, 1246, 1247, 1248, 1249, 1250, 1251, 1252, 1253, 1363,
    // items, situation 1
    1350, 1351, 1352, 1353, 1354, 1355, 1356, 1357, 1358, 1359, 1360, 1361, 1364,
    // items, situation 2
    1242, 1231, 1232, 1233, 1234, 1235, 1236, 1237, 1238, 1239, 1240, 1241, 1362};

const int kInheritPaletteComboIds[3][3] = {{1255, 1304, 1256}, {1266, 1305, 1267}, {1230, 1306, 1254}};

// Walks the kinds in table order, each taking three sets of its group count. Index 75 is past the
// 33 block boxes, so it is a character box: 75 - 33 = 42, 42 / 37 = situation 1, 42 % 37 = group
// 5, which is id 1335. The index must not be negative.
cInheritCheckPlace InheritCheckPlace(int index) {
  int first = 0;
  for (int kind = 0; kind < 3; ++kind) {
    const int count = kGroupCounts[kind];
    if (index < first + 3 * count) {
      const int situation = (index - first) / count;
      return {cEdPrjOption::DefInheritSlot(situation, kind), (index - first) % count};
    }
    first += 3 * count;
  }
  // Reached only with an index of 183 or more; the page's own loop stays below that.
  return {-1, -1};
}

// ---------------------------------------------------------------------------------------------
// The table combo

void cTableComboCtrl::DataToCtrl() {
  if (!m_lpData || !m_hWnd) return;
  // A stored value that is not in the table shows as the first position. The data itself is
  // untouched here, but the next CtrlToData then stores kPaletteNone in its place.
  int position = -1;
  for (int i = 0; i < 2; ++i)
    if (kStagePaletteValues[i] == *m_lpData) position = i;
  SendMessageA(m_hWnd, CB_SETCURSEL, static_cast<WPARAM>(position < 0 ? 0 : position), 0);
}

void cTableComboCtrl::CtrlToData() {
  if (!m_lpData || !m_hWnd) return;
  const int position = static_cast<int>(SendMessageA(m_hWnd, CB_GETCURSEL, 0, 0));
  // CB_GETCURSEL gives -1 when nothing is selected; the stored value is then kept.
  if (position >= 0 && position < 2) *m_lpData = kStagePaletteValues[position];
}

// ---------------------------------------------------------------------------------------------
// The general page

cPrjOptionGeneralPage::cPrjOptionGeneralPage(WORD templateId, cWindow* parent, cModelessManager* manager)
    : cSystemPage(templateId, parent, manager) {
  // Bind here and Unbind in the destructor belong together; an early return added between them
  // must not skip either.
  cInstanceProc<cPrjOptionGeneralPage>::Bind(this);
  cEdPrjOption& option = g_PrjOption;
  BindButton(IDC_PRJ_DEF_BLOCK);
  BindButton(IDC_PRJ_DEF_CHARA);
  BindButton(IDC_PRJ_DEF_ITEM);
  BindButton(IDC_PRJ_GAME_BROWSE);
  BindCheck(IDC_PRJ_GAME_AUTO, &option.m_bAutoGameProgram);
  BindText(IDC_PRJ_GAME_PATH, &option.m_strGameProgramPath, MAX_PATH, 0);
  BindCombo(IDC_PRJ_OLD_STAGE_FILE, &option.m_nOldStageFile, OldStageFileLabels);
}

cPrjOptionGeneralPage::~cPrjOptionGeneralPage() {
  // The data windows were opened with this page as their parent, so they go while the page is
  // still whole.
  for (int kind = 0; kind < 3; ++kind) SafeDelete(&m_pDataWindow[kind]);
  cInstanceProc<cPrjOptionGeneralPage>::Unbind(this);
}

void cPrjOptionGeneralPage::ApplyEnableRule() {
  EnableBound(IDC_PRJ_GAME_PATH, IsChecked(IDC_PRJ_GAME_AUTO) ? 0 : 1);
}

void cPrjOptionGeneralPage::BrowseGameProgram() {
  // A file dialog filter is a list of name and pattern pairs parted by NULs and ended by two of
  // them. The literal's own terminator is the second one here.
  static const cFileChoice kPrograms = {".\\", "ゲームプログラムの選択", "ExeFile ( *.exe )\0*.exe\0", "exe"};
  for (cCtrlGroup<cEditStrCtrl>& text : m_Texts) {
    if (text.m_Ctrl.m_wId != IDC_PRJ_GAME_PATH) continue;
    if (ChooseFileIntoBox(m_hWnd, kPrograms, text.m_Ctrl)) text.m_Ctrl.CtrlToData();
  }
}

void cPrjOptionGeneralPage::OnButton(WORD id) {
  if (id == IDC_PRJ_GAME_BROWSE) {
    BrowseGameProgram();
    return;
  }
  // The kind is also the index into m_pDataWindow; a button that is none of the three gives -1 and
  // is ignored.
  const int kind = id == IDC_PRJ_DEF_BLOCK ? 0 : id == IDC_PRJ_DEF_CHARA ? 1 : id == IDC_PRJ_DEF_ITEM ? 2 : -1;
  if (kind < 0) return;
  // The default record is edited in place, in the data-window mode of default records.
  cStageDocument& doc = g_StageDocument;
  // The opener is told only the kind, so the mode and the record to edit must be in
  // g_StageDocument before it is called.
  doc.m_nDataWindowMode = 3;
  if (kind == 0) doc.m_pEditBlock = &g_PrjOption.m_DefBlock;
  if (kind == 1) doc.m_pEditChara = &g_PrjOption.m_DefChara;
  if (kind == 2) doc.m_pEditItem = &g_PrjOption.m_DefItem;
  if (m_lpManager) m_lpManager->EnableAll(0);
  // Without a window of the kind the editor's windows must not stay disabled.
  if (!cStageEditorWindow::OpenDataWindowOfKind(kind, this, &m_pDataWindow[kind]) && m_lpManager)
    m_lpManager->EnableAll(1);
}

// The close is reported from here and not from the inheritance page, so one sheet runs the closed
// handler once.
void cPrjOptionGeneralPage::AfterMessage(UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->code == static_cast<UINT>(PSN_APPLY) && g_pProjectOptionSheet)
      g_pProjectOptionSheet->Apply();
  } else if (message == WM_DESTROY) {
    OnProjectOptionsSheetClosed();
  }
}

// ---------------------------------------------------------------------------------------------
// The inheritance page

cPrjOptionInheritPage::cPrjOptionInheritPage(WORD templateId, cWindow* parent, cModelessManager* manager)
    : cSystemPage(templateId, parent, manager) {
  cInstanceProc<cPrjOptionInheritPage>::Bind(this);
  cEdPrjOption& option = g_PrjOption;
  // A palette and a flag set of the same situation and kind use the same slot number, the one
  // DefInheritSlot gives.
  for (int kind = 0; kind < 3; ++kind) {
    BindCombo(kInheritPaletteComboIds[kind][0], &option.m_nDefInheritPalette[cEdPrjOption::DefInheritSlot(0, kind)],
              kCommonPaletteLabels);
    BindCombo(kInheritPaletteComboIds[kind][1], &option.m_nDefInheritPalette[cEdPrjOption::DefInheritSlot(1, kind)],
              kCommonPaletteLabels);
    cCtrlGroup<cTableComboCtrl> holder;
    holder.m_Desc = InitComboDesc<int32_t>(kInheritPaletteComboIds[kind][2],
                                           &option.m_nDefInheritPalette[cEdPrjOption::DefInheritSlot(2, kind)],
                                           kStagePaletteLabels, 0);
    // The vector keeps a copy of the group, so attaching to a window must wait until AttachOwn,
    // which works on the stored ones.
    m_TableCombos.push_back(holder);
  }
  // Every flag set has its full size: the checked accessor reports one that does not.
  for (int i = 0; i < kInheritCheckCount; ++i) {
    // The loop stays inside the table, so the slot is never -1. What is bound is the address of a
    // single flag: the flag sets must keep their storage while the page lives.
    const cInheritCheckPlace place = InheritCheckPlace(i);
    BindCheck(kInheritCheckIds[static_cast<size_t>(i)],
              &CheckedAt(option.m_bbDefInheritCheck[place.slot], place.group));
  }
}

cPrjOptionInheritPage::~cPrjOptionInheritPage() { cInstanceProc<cPrjOptionInheritPage>::Unbind(this); }

// m_TableCombos is a list of this class and not of the base, so it has to be attached separately.
void cPrjOptionInheritPage::AttachOwn() { AttachCtrls(this, m_TableCombos); }

void cPrjOptionInheritPage::AfterMessage(UINT message, WPARAM, LPARAM lParam) {
  if (message != WM_NOTIFY) return;
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->code == static_cast<UINT>(PSN_APPLY) && g_pProjectOptionSheet) g_pProjectOptionSheet->Apply();
}
