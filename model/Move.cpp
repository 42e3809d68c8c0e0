/*
 * Implements the movement record: the labels of its choices, its defaults and its versioned file
 * form. Reading takes the fields that the file's version has, gives the later ones their older
 * meaning and then validates; writing validates first.
 */
#include "model/Move.h"

// A stored value is a label's position, so reordering a table changes what existing data means.
// The line and warp tables are not interchangeable: "目標座標で指定" is 1 here but 2 in the warp table.
const char* const g_LineSetupLabels[] = {"方向で指定", "目標座標で指定", ""};
const char* const g_WarpSetupLabels[] = {"方向と距離で指定", "ターゲットからの方向と距離で指定", "目標座標で指定", ""};
const char* const g_DirectionLabels[] = {"前", "後", "左", "右", "前Y", "後Y", "上", "下", "左上", "左下", "右上", "右下",
                                         "入力方向", ""};
const char* const g_LineTargetLabels[] = {"配置位置からの相対座標", "相対座標", "絶対座標", "画面座標", ""};
const char* const g_WarpTargetLabels[] = {"相対座標", "絶対座標", "画面座標", ""};
const char* const g_RotationLabels[] = {"右回り", "左回り", "左向きなら右回り、右向きなら左回り",
                                        "左向きなら左回り、右向きなら右回り", ""};
const char* const g_FacingLabels[] = {"左を向く",
                                      "右を向く",
                                      "ターゲットがいる方を向く",
                                      "ターゲットがいる方の逆を向く",
                                      "最後にブロックが当たった方を向く",
                                      "最後にブロックが当たった方の逆を向く",
                                      ""};
const char* const g_TimingLabels[] = {"時間と速度を指定", "時間と距離を指定", "速度と距離を指定", ""};
const char* const g_CircleTimingLabels[] = {"時間を指定", "速度を指定", ""};
const char* const g_JumpTypeLabels[] = {"高さがキーで調節できない", "高さがキーで調節できる(主人公のみ有効)",
                                        "慣性移動速度に応じて高さを決定(主人公のみ有効)", ""};
const char* const g_DistanceUnitLabels[] = {"(hbl)で指定", "(dot)で指定", ""};

cEdMove::cEdMove() {
  RegisterFields(kRecordVersion);
  SetDefault();
}

cEdMove::cEdMove(const cEdMove& other) : cEdMove() { *this = other; }

// The nonzero defaults must follow Clear, which would wipe them.
void cEdMove::SetDefault() {
  Clear();
  m_bReverseRotation = 1;
  m_bUseTargetX = 1;
  m_bUseTargetY = 1;
  m_bUntilTarget = 1;
  m_bMirrorX = 1;
  m_bReverseOnTurn = 1;
  m_sSpeed = 10;
  m_dTurnSpeedFactor = 1.0;
}

// Replaces whatever the holder had with a default move; other owners of the old one keep it. The
// result is 1 on every return.
int CreateMove(std::shared_ptr<cEdMove>& holder) {
  holder = std::make_shared<cEdMove>();
  return 1;
}

// The order is the stored order, so a new field needs a version test at its place, as those from
// 158, 159 and 162 have. Without it, every later field of an older file would be read from the
// wrong bytes.
void cEdMove::RegisterFields(int version) {
  ClearFieldList();
  RegChar(&m_cSetupType);
  RegChar(&m_cDirection);
  RegShort(&m_sAngle);
  RegShort(&m_sAngleClone);
  if (version >= 158) RegByte(&m_bReverseRotation);
  RegByte(&m_bUseTargetX);
  RegByte(&m_bUseTargetY);
  RegShort(&m_sTargetX);
  RegShort(&m_sTargetY);
  RegShort(&m_sTargetXDot);
  RegShort(&m_sTargetYDot);
  RegChar(&m_cTargetType);
  RegByte(&m_bUntilTarget);
  RegByte(&m_bNoHorizontal);
  RegByte(&m_bNoVertical);
  RegByte(&m_bMirrorX);
  RegByte(&m_bMirrorY);
  RegByte(&m_bReverseOnTurn);
  RegByte(&m_bNoJitter);
  if (version >= 162) RegByte(&m_bKeepFacing);
  RegChar(&m_cTimingType);
  RegShort(&m_sSpeed);
  RegShort(&m_sSpeedClone);
  RegShort(&m_sDistance);
  RegShort(&m_sDistanceClone);
  if (version >= 159) RegChar(&m_cDistanceUnit);
  RegShort(&m_sExtraA);
  RegShort(&m_sExtraAClone);
  RegByte(&m_bInertia);
  RegShort(&m_sMaxSpeed);
  RegDouble(&m_dTurnSpeedFactor);
  if (version >= 162) RegByte(&m_bNoMoveAnime);
}

void cEdMove::Read(FILE* f) {
  cRecord::Read(f);
  const int v = g_nFileVersion;
  // Older files get 0 although a new move starts with 1, so the default must not stand in for the
  // missing field.
  if (v < 158) m_bReverseRotation = 0;
  // Unit 0 is the first label, "(hbl)で指定": distances in files before version 159 count in that
  // unit.
  if (v < 159) m_cDistanceUnit = 0;
  if (v < 162) {
    m_bKeepFacing = 0;
    m_bNoMoveAnime = 0;
  }
  // Runs after the version repairs, so it sees the record in its present form.
  Validate();
}

void cEdMove::Write(FILE* f) {
  // Changes the move itself, not just the stored copy.
  Validate();
  cRecord::Write(f);
}
