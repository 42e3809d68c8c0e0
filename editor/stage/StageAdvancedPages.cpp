/*
 * Ties the controls of two settings pages to fields of g_Stage, mostly through tables of control
 * ids and member pointers. Each constructor binds controls to field addresses, and nothing reaches
 * the stage until Apply runs CtrlsToData. Until then the enable rules read the controls
 * themselves, so greying follows choices not yet stored. Page 242 also completes its box captions
 * from the same table that binds its edits, so row order matters there.
 */
#include "editor/stage/StageAdvancedPages.h"

#include <string>

#include "editor/framework/InputBox.h"
#include "foundation/ReportLog.h"
#include "model/Stage.h"
#include "resources/StageSettingsIds.h"

namespace {

// ---- page 241
constexpr int kFrameRate = 11222, kFrameRateSpin = 11167;
// These ids are unique only within their own dialog: 1271, 1272, 1273 and 1279 also occur on page
// 242 for other controls.
constexpr int kHitLevel = 1271, kShotPrecision = 1279;
constexpr int kZ = 1272, kNoDamageOffScreen = 1273;
// First ids of three parallel runs indexed by group * 4 + side. Side 2 of group 1 is index 6:
// check 1440, margin 11229, spin 11174.
constexpr int kFirstVanishCheck = 1434, kFirstVanishMargin = 11223, kFirstVanishSpin = 11168;
constexpr int kVanishSides = 4;

// ---- page 242: a hit box, its edits with their spins, its range, its position combo (0: none)
// and its default.
struct cHitBox {
  int width;
  int widthSpin;
  int height;
  int heightSpin;
  // Upper limit of both edits; the lower limit is 1 for every box and is set where they are bound.
  int maximum;
  int position;
  // Member pointers keep the table constant; the constructor applies them to g_Stage.
  int32_t cEdStage::*w;
  int32_t cEdStage::*h;
  // Null exactly in the rows whose position id is 0, so test position before applying it.
  int32_t cEdStage::*pos;
  // The defaults serve only the caption text; they are never written to the stage.
  int defaultW;
  int defaultH;
  int defaultPos;  // -1: no position
};
// Row i belongs to the label IDC_HIT_BOX_LABEL_FIRST + i, so moving a row without its label shows
// the wrong default. A row left out would leave a zeroed one at the end, with null member
// pointers.
const cHitBox kHitBoxTable[kHitBoxes] = {
    {1312, 1313, 11232, 11177, kMaxHitBoxSize, 1314, &cEdStage::m_nHeroWalkBlockW, &cEdStage::m_nHeroWalkBlockH,
     &cEdStage::m_nHeroWalkBlockPos, 16, 24, 1},
    {1315, 1316, 11237, 11182, kMaxHitBoxSize, 1317, &cEdStage::m_nHeroFlyBlockW, &cEdStage::m_nHeroFlyBlockH,
     &cEdStage::m_nHeroFlyBlockPos, 16, 16, 0},
    {1270, 1271, 11224, 11169, kMaxHitBoxSize, 1286, &cEdStage::m_nHeroWalkCharaW, &cEdStage::m_nHeroWalkCharaH,
     &cEdStage::m_nHeroWalkCharaPos, 16, 24, 1},
    {1304, 1305, 11230, 11175, kMaxHitBoxSize, 1306, &cEdStage::m_nHeroFlyCharaW, &cEdStage::m_nHeroFlyCharaH,
     &cEdStage::m_nHeroFlyCharaPos, 16, 16, 0},
    {1272, 1273, 11225, 11170, kMaxHitBoxSize, 0, &cEdStage::m_nHeroItemW, &cEdStage::m_nHeroItemH, nullptr, 16, 16,
     -1},
    {1276, 1277, 11226, 11171, kMaxHitBoxSize, 0, &cEdStage::m_nHeroShotW, &cEdStage::m_nHeroShotH, nullptr, 12, 8,
     -1},
    {1320, 1321, 11238, 11183, kMaxHitBoxSize, 1322, &cEdStage::m_nEnemyWalkBlockW, &cEdStage::m_nEnemyWalkBlockH,
     &cEdStage::m_nEnemyWalkBlockPos, 16, 24, 1},
    {1323, 1324, 11239, 11184, kMaxHitBoxSize, 1325, &cEdStage::m_nEnemyFlyBlockW, &cEdStage::m_nEnemyFlyBlockH,
     &cEdStage::m_nEnemyFlyBlockPos, 16, 16, 0},
    {1280, 1281, 11227, 11172, kMaxHitBoxSize, 1310, &cEdStage::m_nEnemyWalkCharaW, &cEdStage::m_nEnemyWalkCharaH,
     &cEdStage::m_nEnemyWalkCharaPos, 12, 24, 1},
    {1307, 1309, 11231, 11176, kMaxHitBoxSize, 1311, &cEdStage::m_nEnemyFlyCharaW, &cEdStage::m_nEnemyFlyCharaH,
     &cEdStage::m_nEnemyFlyCharaPos, 12, 16, 0},
    {1288, 1289, 11229, 11174, kMaxHitBoxSize, 0, &cEdStage::m_nEnemyShotW, &cEdStage::m_nEnemyShotH, nullptr, 30, 30,
     -1},
    {1282, 1283, 11228, 11173, kMaxHitBoxSize, 0, &cEdStage::m_nItemCharaW, &cEdStage::m_nItemCharaH, nullptr, 28, 28,
     -1},
    {1284, 1285, 11233, 11178, kMaxShotBoxSize, 0, &cEdStage::m_nHeroShotCharaW, &cEdStage::m_nHeroShotCharaH, nullptr,
     16, 16, -1},
    {1294, 1295, 11234, 11179, kMaxShotBoxSize, 0, &cEdStage::m_nHeroShotShotW, &cEdStage::m_nHeroShotShotH, nullptr,
     16, 16, -1},
    {1296, 1297, 11235, 11180, kMaxShotBoxSize, 0, &cEdStage::m_nEnemyShotCharaW, &cEdStage::m_nEnemyShotCharaH,
     nullptr, 16, 16, -1},
    {1298, 1299, 11236, 11181, kMaxShotBoxSize, 0, &cEdStage::m_nEnemyShotShotW, &cEdStage::m_nEnemyShotShotH, nullptr,
     16, 16, -1},
};

// The debug display of the hero's boxes: the display combo and the colour combo it governs.
struct cBoxDisplay {
  int display;
  int colour;
  int32_t cEdStage::*show;
  int32_t cEdStage::*tint;
};
const cBoxDisplay kBoxDisplays[] = {
    {1318, 1319, &cEdStage::m_nHeroBlockBoxShow, &cEdStage::m_nHeroBlockBoxColour},
    {1268, 1269, &cEdStage::m_nHeroCharaBoxShow, &cEdStage::m_nHeroCharaBoxColour},
    {1274, 1275, &cEdStage::m_nHeroItemBoxShow, &cEdStage::m_nHeroItemBoxColour},
    {1278, 1279, &cEdStage::m_nHeroShotBoxShow, &cEdStage::m_nHeroShotBoxColour},
};

// The side order left, right, top, bottom fixes which control id edits which field. The result
// points into the given struct, not into the local array, so it stays valid as long as the stage
// does.
int32_t* VanishSwitch(cEdStageVanish& vanish, int side) {
  int32_t* switches[kVanishSides] = {&vanish.m_bLeft, &vanish.m_bRight, &vanish.m_bTop, &vanish.m_bBottom};
  return switches[side];
}

// Must keep the side order of VanishSwitch, because check i enables margin i.
int32_t* VanishMargin(cEdStageVanish& vanish, int side) {
  int32_t* margins[kVanishSides] = {&vanish.m_nLeftMargin, &vanish.m_nRightMargin, &vanish.m_nTopMargin,
                                    &vanish.m_nBottomMargin};
  return margins[side];
}

// The selection as it stands in the control, or 0 if no control is bound to the id. The cast is
// unchecked, so the id must belong to an int32_t combo.
int ComboValue(cSystemPage& page, int id) {
  const auto* combo = static_cast<cComboCtrl<int32_t>*>(page.FindBound(id));
  return combo ? combo->GetSelData() : 0;
}

}  // namespace

// Use the returned pointer, not the buffer: a box out of range or an empty buffer gives "" and
// leaves the buffer untouched. Box 4 has no position and gives " (16,16)"; box 0 gives " (16,24,"
// followed by short label 1 and the closing bracket.
const char* HitBoxDefaultText(int box, char* buffer, int size) {
  if (box < 0 || box >= kHitBoxes || size <= 0) return "";
  const cHitBox& b = kHitBoxTable[box];
  if (b.defaultPos >= 0)
    FormatInto(buffer, size, " (%d,%d,%s)", b.defaultW, b.defaultH, g_HitBoxShortPositionLabels[b.defaultPos]);
  else
    FormatInto(buffer, size, " (%d,%d)", b.defaultW, b.defaultH);
  return buffer;
}

// ---------------------------------------------------------------------------------------------
// Page 241

cStageAdvancedPage::cStageAdvancedPage(WORD templateId, cWindow* parent, cModelessManager* manager)
    : cSystemPage(templateId, parent, manager) {
  cInstanceProc<cStageAdvancedPage>::Bind(this);
  cEdStage& stage = g_Stage;
  BindValue(kFrameRate, &stage.m_nFrameRate, kMinFrameRate, kMaxFrameRate, kFrameRateSpin);
  // The level's labels start at level 1.
  cCtrlGroup<cComboCtrl<int32_t>> level;
  // Described by hand because the combo needs a first value, which the BindCombo calls here do not
  // pass.
  level.m_Desc = InitComboDesc<int32_t>(kHitLevel, &stage.m_nHitLevel, g_HitLevelLabels, kMinHitLevel);
  m_Combos.push_back(level);
  BindCombo(kShotPrecision, &stage.m_nShotPrecision, g_ShotPrecisionLabels);
  BindCheck(kZ, &stage.m_bZ);
  BindCheck(kNoDamageOffScreen, &stage.m_bNoDamageOffScreen);
  for (int group = 0; group < kVanishGroups; ++group)
    for (int side = 0; side < kVanishSides; ++side) {
      // The same index serves check, margin and spin, and ApplyEnableRule relies on that pairing.
      const int i = group * kVanishSides + side;
      BindCheck(kFirstVanishCheck + i, VanishSwitch(stage.m_Vanish[group], side));
      BindValue(kFirstVanishMargin + i, VanishMargin(stage.m_Vanish[group], side), 0, 99, kFirstVanishSpin + i);
    }
}

cStageAdvancedPage::~cStageAdvancedPage() { cInstanceProc<cStageAdvancedPage>::Unbind(this); }

// Walks the flat index the constructor used, so groups and sides need no separate loops.
void cStageAdvancedPage::ApplyEnableRule() {
  for (int i = 0; i < kVanishGroups * kVanishSides; ++i)
    EnableBound(kFirstVanishMargin + i, IsChecked(kFirstVanishCheck + i));
}

// ---------------------------------------------------------------------------------------------
// Page 242

cStageAdvanced2Page::cStageAdvanced2Page(WORD templateId, cWindow* parent, cModelessManager* manager)
    : cSystemPage(templateId, parent, manager) {
  cInstanceProc<cStageAdvanced2Page>::Bind(this);
  cEdStage& stage = g_Stage;
  for (const cHitBox& box : kHitBoxTable) {
    BindValue(box.width, &(stage.*box.w), 1, box.maximum, box.widthSpin);
    BindValue(box.height, &(stage.*box.h), 1, box.maximum, box.heightSpin);
    // Boxes without a position have a null member pointer here, which must not be applied to the
    // stage.
    if (box.position) BindCombo(box.position, &(stage.*box.pos), g_HitBoxPositionLabels);
  }
  for (const cBoxDisplay& display : kBoxDisplays) {
    BindCombo(display.display, &(stage.*display.show), g_HitBoxDisplayLabels);
    BindCombo(display.colour, &(stage.*display.tint), g_HitBoxColourLabels);
  }
}

cStageAdvanced2Page::~cStageAdvanced2Page() { cInstanceProc<cStageAdvanced2Page>::Unbind(this); }

// The base class runs first, then the captions are extended in place. The text is appended to
// whatever the label holds, so a second run on the same window would show the default twice.
void cStageAdvanced2Page::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cSystemPage::OnInitDialog(wParam, lParam);
  // Each box label ends with the box's default.
  for (int box = 0; box < kHitBoxes; ++box) {
    HWND label = GetDlgItem(m_hWnd, IDC_HIT_BOX_LABEL_FIRST + box);
    if (!label) continue;
    // A caption longer than 127 bytes is cut here before the default is added.
    char text[128] = "";
    GetWindowTextA(label, text, sizeof text);
    char tail[32];
    // Joined in a string, so the added tail cannot overrun the fixed caption buffer.
    std::string caption = text;
    caption += HitBoxDefaultText(box, tail, sizeof tail);
    SetWindowTextA(label, caption.c_str());
  }
}

void cStageAdvanced2Page::ApplyEnableRule() {
  // Display value 0 greys the colour combo, and so does a display combo that is not found, since
  // ComboValue then gives 0.
  for (const cBoxDisplay& display : kBoxDisplays) EnableBound(display.colour, ComboValue(*this, display.display) != 0);
}
