#include "game/runtime/play/PlayStateHash.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "game/model/GameObjectRefs.h"
#include "foundation/Record.h"
#include "game/model/SaveData.h"
#include "game/runtime/world/BlockMap.h"
#include "game/runtime/objects/Hero.h"
#include "game/runtime/play/InputState.h"
#include "game/runtime/objects/ItemObject.h"
#include "game/runtime/objects/NpcChara.h"
#include "game/runtime/play/PlayFields.h"
#include "game/runtime/play/PlayRandom.h"
#include "game/runtime/objects/ShotObject.h"
#include "game/runtime/scene/StageScene.h"

namespace {

// FNV-1a over the little-endian bytes of every value.
class cHashVisitor : public cPlayStateVisitor {
 public:
  void Int(const char*, int64_t value) override { Mix(static_cast<uint64_t>(value)); }
  void Real(const char*, double value) override {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Mix(bits);
  }
  uint64_t Hash() const { return m_nHash; }

 private:
  void Mix(uint64_t value) {
    for (int i = 0; i < 8; ++i) {
      m_nHash ^= (value >> (8 * i)) & 0xff;
      m_nHash *= 1099511628211ull;
    }
  }
  uint64_t m_nHash = 14695981039346656037ull;
};

class cDumpVisitor : public cPlayStateVisitor {
 public:
  void Begin(const char* name, int index) override {
    m_Lengths.push_back(m_Prefix.size());
    if (index < 0) {
      m_Prefix += name;
      m_Prefix += '.';
    } else {
      m_Prefix += name;
      m_Prefix += '[' + std::to_string(index) + "].";
    }
  }
  void End() override {
    m_Prefix.resize(m_Lengths.back());
    m_Lengths.pop_back();
  }
  void Int(const char* name, int64_t value) override { m_Dump.push_back({m_Prefix + name, std::to_string(value)}); }
  void Real(const char* name, double value) override {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    char text[64];
    std::snprintf(text, sizeof text, "%016" PRIx64 " (%.17g)", bits, value);
    m_Dump.push_back({m_Prefix + name, text});
  }
  cPlayStateDump Take() { return std::move(m_Dump); }

 private:
  std::string m_Prefix;
  std::vector<size_t> m_Lengths;
  cPlayStateDump m_Dump;
};

// The values of the play state the play changes.
void VisitPlayValues(cPlayStateVisitor& v, const cSaveData& s) {
  v.Int("m_nLives", s.m_nLives);
  v.Int("m_nScore", s.m_nScore);
  v.Int("m_nRunScore", s.m_nRunScore);
  v.Int("m_nTotalScore", s.m_nTotalScore);
  v.Int("m_nSumTime", s.m_nSumTime);
  v.Int("m_nSumClearTime", s.m_nSumClearTime);
  v.Int("m_nSumHP", s.m_nSumHP);
  v.Int("m_nSumSP", s.m_nSumSP);
  v.Int("m_nMapX", s.m_nMapX);
  v.Int("m_nMapY", s.m_nMapY);
  v.Int("m_nMapDir", s.m_nMapDir);
  VisitValues(v, "m_vnCommonVar", s.m_vnCommonVar);
}

}  // namespace

void VisitHandle(cPlayStateVisitor& v, const char* name, const cCharaHandle& handle) {
  const cChara* chara = g_pStageScene ? StageObjects().Find(handle) : nullptr;
  v.Serial(name, chara ? chara->m_nSerial : 0);
}

void VisitHandle(cPlayStateVisitor& v, const char* name, const cFollowHandle& handle) {
  const cChara* chara = g_pStageScene ? StageObjects().Find(handle) : nullptr;
  v.Serial(name, chara ? chara->m_nSerial : 0);
}

void VisitHandle(cPlayStateVisitor& v, const char* name, const cShotHandle& handle) {
  const cShotObject* shot = g_pStageScene ? StageObjects().Resolve(handle) : nullptr;
  v.Serial(name, shot ? shot->m_nShotId : 0);
}

void VisitCell(cPlayStateVisitor& v, const char* name, const cMapCell* cell) {
  v.Int(name, g_pStageScene ? StageObjects().m_BlockMap.IndexOf(cell) : -1);
}

void VisitText(cPlayStateVisitor& v, const char* name, const std::string& text) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  v.Int(name, static_cast<int64_t>(h));
}

void VisitRecord(cPlayStateVisitor& v, const char* name, const cRecord& record) {
  cVisitScope scope(v, name);
  // The tables are bookkeeping, not the record's values: registering changes no member.
  record.RegisterFieldsConst(g_nCurrentVersion);
  const_cast<cRecord&>(record).RegisterFields(g_nCurrentVersion);
  std::string entry;
  for (int i = 0; i < record.FieldCount(); ++i) {
    const RECFIELD& field = record.FieldAt(i);
    const auto* bytes = static_cast<const unsigned char*>(field.member);
    for (uint32_t k = 0; k < field.count; ++k) {
      int64_t value = 0;
      switch (field.size) {
        case 1: value = static_cast<int8_t>(bytes[k]); break;
        case 2: { int16_t x; std::memcpy(&x, bytes + 2 * k, 2); value = x; break; }
        case 4: { int32_t x; std::memcpy(&x, bytes + 4 * k, 4); value = x; break; }
        default: std::memcpy(&value, bytes + 8 * k, 8); break;  // a double by its bits
      }
      entry = "scalar[" + std::to_string(i) + "][" + std::to_string(k) + "]";
      v.Int(entry.c_str(), value);
    }
  }
  for (int i = 0; i < record.StringCount(); ++i) {
    entry = "string[" + std::to_string(i) + "]";
    VisitText(v, entry.c_str(), *record.StringAt(i).member);
  }
  record.ReleaseFieldList();
}

void VisitEffectState(cPlayStateVisitor& v, const cEffectState& s) {
  v.Int("m_nEffect", s.m_nEffect);
  v.Int("m_lpRecord", s.m_lpRecord != nullptr);
  v.Int("m_nMode", s.m_nMode);
  v.Int("m_bLoop", s.m_bLoop);
  v.Int("m_bReversed", s.m_bReversed);
  v.Int("m_nCount", s.m_nCount);
  v.Int("m_nStart", s.m_nStart);
  v.Int("m_nEnd", s.m_nEnd);
  v.Real("m_dValue", s.m_dValue);
  v.Real("m_dValue2", s.m_dValue2);
  v.Real("m_dStep", s.m_dStep);
  v.Int("m_nPhase", s.m_nPhase);
  // m_bShown, the blink's and the translucency's visibility, is read by the drawing alone:
  // presentation: the paused drawing flips it; a replay does not pause.
  v.Int("m_nA", s.m_nA);
  v.Int("m_nB", s.m_nB);
}

void VisitPlayState(cPlayStateVisitor& visitor) {
  {
    cVisitScope scope(visitor, "random");
    g_PlayRandom.Visit(visitor);
  }
  for (size_t i = 0; i < g_InputStates.size(); ++i) {
    cVisitScope scope(visitor, "input", static_cast<int>(i));
    g_InputStates[i].Visit(visitor);
  }
  if (g_pStageScene) {
    cVisitScope scope(visitor, "scene");
    g_pStageScene->Visit(visitor);
  }
  {
    cVisitScope scope(visitor, "g_PlayState");
    VisitPlayValues(visitor, g_PlayState);
  }
}

uint64_t HashPlayState() {
  cHashVisitor visitor;
  VisitPlayState(visitor);
  return visitor.Hash();
}

cPlayStateDump DumpPlayState() {
  cDumpVisitor visitor;
  VisitPlayState(visitor);
  return visitor.Take();
}

std::string FirstDifference(const cPlayStateDump& a, const cPlayStateDump& b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    if (a[i].name != b[i].name || a[i].value != b[i].value) return a[i].name;
  }
  if (a.size() > common) return a[common].name;
  if (b.size() > common) return b[common].name;
  return "";
}
