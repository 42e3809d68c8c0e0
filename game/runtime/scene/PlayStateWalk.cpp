/*
 * Walks the play state with a visitor to get either a 64-bit hash or a readable list of named
 * values. Both results come from the same VisitPlayState sequence, so a value added to the walk
 * reaches both. The hash ignores names and scopes and depends on the values and their order alone,
 * while the dump builds dotted paths that show where two states differ.
 */
#include "game/runtime/scene/PlayStateWalk.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "game/model/GameObjectRefs.h"
#include "game/model/SaveData.h"
#include "game/runtime/play/InputState.h"
#include "game/runtime/play/PlayRandom.h"
#include "game/runtime/scene/StageScene.h"

namespace {

// FNV-1a over the little-endian bytes of every value.
class cHashVisitor : public cPlayStateVisitor {
 public:
  void Int(const char*, int64_t value) override { Mix(static_cast<uint64_t>(value)); }
  void Real(const char*, double value) override {
    // Hashes the bit pattern, so 0.0 and -0.0 count as different although they compare equal.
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
    // Keeps the prefix length from before this scope, so that End can cut back to it. Each End
    // needs an earlier Begin, as it reads the last stored length unchecked.
    m_Lengths.push_back(m_Prefix.size());
    if (index < 0) {
      m_Prefix += name;
      m_Prefix += '.';
    } else {
      m_Prefix += name;
      // Name "input" with index 1 adds "input[1]."; a negative index means no brackets.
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
    // The hex bits tell any two values apart, and 17 digits are enough to restore a double: 1.0
    // gives "3ff0000000000000 (1)".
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

void VisitPlayState(cPlayStateVisitor& visitor) {
  {
    cVisitScope scope(visitor, "random");
    g_PlayRandom.Visit(visitor);
  }
  for (size_t i = 0; i < g_InputStates.size(); ++i) {
    cVisitScope scope(visitor, "input", static_cast<int>(i));
    g_InputStates[i].Visit(visitor);
  }
  // With no stage scene this part adds nothing to the hash or dump.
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
