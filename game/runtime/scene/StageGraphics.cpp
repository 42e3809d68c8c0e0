// The stage's own surfaces: the system surfaces of the stage list with its eight background
// slots, the shot work sheets, the surfaces of the databases' dedicated character bitmaps,
// swords and effects, the picture and message surfaces released at each set-up, and the mask
// that limits the hero's sight.
#include <string>
#include <vector>

#include "foundation/MessageBoxes.h"
#include "foundation/ReportLog.h"
#include "game/graphics/Blit.h"
#include "game/graphics/Display.h"
#include "game/graphics/Fill.h"
#include "game/model/GameObjectRefs.h"
#include "game/runtime/objects/Hero.h"
#include "game/runtime/play/MainRequests.h"
#include "game/runtime/scene/StageScene.h"
#include "model/Database.h"
#include "model/EffectRecords.h"
#include "model/MediaRecords.h"
#include "model/Stage.h"
#include "model/SwordRecords.h"
#include "model/SystemData.h"

namespace {

constexpr int kShotColumns = 8;
constexpr int kShotRows = 30;

// True for a name that stays inside the project folder: no drive, no root, no UNC prefix and no
// ".." component. A stage's background names come from whoever made the stage.
bool IsPlainRelativePath(const std::string& name) {
  if (name.empty()) return false;
  if (name[0] == '\\' || name[0] == '/') return false;
  if (name.find(':') != std::string::npos) return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("\\/", start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

// One description of a per-stage surface: colour key on, DTMEMORYTYPE_VIDEO_RT, no palette map.
cSysBmpInfo StageSurfaceInfo(const std::string& file, int ddMemory, int shared, int mirrorW, int optional) {
  cSysBmpInfo info{};
  SetSysBmpInfo(info, file.c_str(), 1, ddMemory, 0, lpDTCon && shared ? 1 : 0, 0, optional, mirrorW, 0, 0, 0);
  return info;
}

// Appends the surfaces of `infos` to a vector (reserved beforehand, so that the links stay
// valid): each created from its description; a failure writes `failText` with the file name to
// the error-check log and leaves the surface empty in the vector. `links` names, per surface,
// the position within the group of the surface it draws from in Direct3D mode (-1 none).
void AppendGroup(std::vector<DDSURFACEDATA>& surfaces, std::vector<cSysBmpInfo>& infos,
                 const std::vector<cSysBmpInfo>& group, const std::vector<int>& links, const char* failText) {
  const size_t first = surfaces.size();
  for (size_t i = 0; i < group.size(); ++i) {
    const cSysBmpInfo& def = group[i];
    surfaces.emplace_back();
    infos.push_back(def);
    DDSURFACEDATA& sd = surfaces.back();
    const int rc = DDCreateSurfaceFromFile(&sd, def.szFileName, def.bColorKey, g_DDDisplay.nBpp, def.nMemoryKind,
                                           def.nMemoryType, def.bNoTexture, def.bIndexMap, def.nCellW, def.nCellH, 0);
    if (!DDCheckResult(rc)) ErrorLog(failText, def.szFileName);
    if (lpDTCon && links[i] >= 0) sd.lpMirrorOwner = &surfaces[first + static_cast<size_t>(links[i])];
  }
}

void ResetVector(std::vector<DDSURFACEDATA>& surfaces, std::vector<cSysBmpInfo>& infos, size_t reserve) {
  DDReleaseSurfaceVector(surfaces);
  surfaces.clear();
  infos.clear();
  surfaces.reserve(reserve);
  infos.reserve(reserve);
}

}  // namespace

std::vector<int> StageSurfaceList(int reentry) {
  std::vector<int> list;
  if (!reentry) {
    for (int i = kSysBlock; i <= kSysTitle; ++i) list.push_back(i);
    for (int i = kSysAccessory; i <= kSysWord; ++i) list.push_back(i);
  }
  const int last = reentry ? kSysStageBack + kSysStageBacks : kSysSurfaces;
  for (int i = kSysStageBack; i < last; ++i) list.push_back(i);
  return list;
}

void FillBackgroundSlots() {
  for (int i = 0; i < kSysStageBacks; ++i) {
    cSysBmpInfo& slot = g_SysBmpInfo[kSysStageBack + i];
    slot.nMemoryKind = 0;
    std::string name;
    if (static_cast<size_t>(i) < g_Stage.m_vBack.size()) {
      const cEdStageBack& back = g_Stage.m_vBack[static_cast<size_t>(i)];
      if (!back.m_bColourFill && IsPlainRelativePath(back.m_strBitmap)) name = back.m_strBitmap;
    }
    CopyInto(slot.szFileName, sizeof slot.szFileName, name.c_str());
    int tooLarge = 0;
    if (lpDDCon && !name.empty() && CheckBitmapSize(&tooLarge, name.c_str(), 640, 480) && tooLarge)
      slot.nMemoryKind = 1;
  }
}

void cStageScene::BuildShotCellSheets() const {
  DDSURFACEDATA* left = &g_SysSurfaces[kSysShotWork];
  DDSURFACEDATA* right = &g_SysSurfaces[kSysShotWork + 1];
  DDPalFill(left, 0, 0, left->nWidth, left->nHeight, 0);
  DDPalFill(right, 0, 0, right->nWidth, right->nHeight, 0);
  for (int r = 0; r < kShotRows; ++r) {
    for (int j = 0; j < kShotColumns; ++j) {
      DDBlt(left, 32 * j + 8, 32 * r + 8, 16, 16, &g_SysSurfaces[kSysShot], 16 * j, 16 * r, 1);
      DDBlt(right, 32 * j + 8, 32 * r + 8, 16, 16, &g_SysSurfaces[kSysShot + 1], 16 * j, 16 * r, 1);
    }
  }
  left->bLost = right->bLost = 0;
}

void cStageScene::LoadCharaBitmaps() {
  const std::vector<cEdCharaExcBmp>& records = g_Database.m_vCharaExcBmp;
  const size_t n = records.size();
  ResetVector(g_CharaExcSurfaces, g_CharaExcInfo, n > 1 ? 4 * (n - 1) : 0);
  for (size_t k = 1; k < n; ++k) {
    const cEdCharaExcBmp& r = records[k];
    const int cell = r.m_bGiant ? 32 * r.m_nGiantSize : 32;
    AppendGroup(g_CharaExcSurfaces, g_CharaExcInfo,
                {StageSurfaceInfo(r.m_strFile, 0, 0, 0, 0), StageSurfaceInfo(r.m_strFile, 0, 1, cell, 0),
                 StageSurfaceInfo(r.m_strFile, 1, 1, 0, 0), StageSurfaceInfo(r.m_strFile, 1, 1, cell, 0)},
                {-1, 0, 0, 0}, "専用bmp %s 読み込み失敗！");
  }
}

void cStageScene::LoadSwordImages() {
  const std::vector<cEdSwordType>& records = g_Database.m_vSwordType;
  ResetVector(g_SwordSurfaces, g_SwordInfo, 4 * records.size());
  for (const cEdSwordType& r : records) {
    AppendGroup(g_SwordSurfaces, g_SwordInfo,
                {StageSurfaceInfo(r.m_strLeftBmp, 0, 0, 0, 0), StageSurfaceInfo(r.m_strRightBmp, 0, 0, 0, 0),
                 StageSurfaceInfo(r.m_strLeftBmp, 1, 1, 0, 0), StageSurfaceInfo(r.m_strRightBmp, 1, 1, 0, 0)},
                {-1, -1, 0, 1}, "ソード %s 読み込み失敗！");
  }
}

void cStageScene::LoadEffectImages() {
  const std::vector<cEdEffect>& records = g_Database.m_vEffect;
  const size_t n = records.size();
  ResetVector(g_EffectSurfaces, g_EffectInfo, n > 1 ? 2 * (n - 1) : 0);
  for (size_t k = 1; k < n; ++k) {
    const cEdEffect& r = records[k];
    AppendGroup(g_EffectSurfaces, g_EffectInfo,
                {StageSurfaceInfo(r.m_strFile, 0, 0, 0, 1), StageSurfaceInfo(r.m_strFile, 1, 1, 0, 1)}, {-1, 0},
                "エフェクト %s 読み込み失敗！");
  }
}

void cStageScene::ReleasePictures() {
  DDReleaseSurfaceList(g_PictureSurfaces);
  g_PictureSurfaces.clear();
  g_PictureInfo.clear();
  m_Objects.m_Pictures.clear();
}

void cStageScene::ReleaseMessageSurfaces() {
  DDReleaseSurfaceList(Off_Msg);
  Off_Msg.clear();
  Off_MsgDef.clear();
  m_Objects.m_FreeWindows.clear();
}

void cStageScene::BuildSightMask() {
  cHero* hero = FirstPlayer();
  if (!hero) return;
  DDSURFACEDATA* mask = &g_SysSurfaces[kSysSightWork];
  DDSURFACEDATA* disc = &g_SysSurfaces[kSysSightWork + 1];
  DDReleaseSurface(mask);
  DDReleaseSurface(disc);
  const int r = hero->m_nViewRange;
  const int d = 2 * r;
  if (!DDCreateSurface(mask, 1280 + d, 960 + d, 1, 1, 0, 0, 0)) {
    OutOfMemoryClose();
    return;
  }
  DDPalFill(mask, 0, 0, mask->nWidth, mask->nHeight, 16);
  if (r == 0) return;
  const int kind = hero->m_Record.m_cSight;
  if (kind != kSightCircle && kind != kSightCircleAhead) {
    DDPalFill(mask, mask->nWidth / 2 - r, mask->nHeight / 2 - r, d, d, 0);
    return;
  }
  if (!DDCreateSurface(disc, d, d, 1, 1, 0, 0, 0)) {
    OutOfMemoryClose();
    return;
  }
  // Palette colour 0 is the transparent colour of the library in every mode.
  DDPalFill(disc, 0, 0, d, d, 0);
  DDBltCircle(mask, mask->nWidth / 2, mask->nHeight / 2, r, r, r, 1, disc, r, r, 0);
}
