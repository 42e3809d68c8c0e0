#include "game/runtime/objects/RestingCheck.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "game/runtime/objects/NpcChara.h"
#include "game/runtime/play/PlayStateHash.h"

namespace {

struct cCheckState {
  cRestingCheck::Report report = nullptr;
  size_t faults = 0;
  bool everyoneAwake = false;
  std::map<int64_t, uint64_t> prints;  // by serial, as each character last came to rest
};

// The fields of a resting character that may change while it rests (RestingCharas.h).
bool MayChange(const char* name) { return std::strcmp(name, "m_Target") == 0; }

// The fields a settling character's step changes (cRestingCheck::Print).
bool SettlingChanges(const char* name) {
  static const char* const kFields[] = {"m_dY", "m_dBottom", "m_dVY", "m_nAirSteps", "LRUD", "m_rcStepStart", "m_pStandCell"};
  for (const char* field : kFields)
    if (std::strcmp(name, field) == 0) return true;
  return false;
}

// A hash of the fields the walk visits, those that may change left out (at the character's own
// level: a part of that name within another is counted). A handle counts by what it stores, not
// by what it names now: the character a resting one rides may leave the stage meanwhile, and its
// handle then names nothing, though nothing of the resting one changed.
class cPrintVisitor : public cPlayStateVisitor {
 public:
  cPrintVisitor(bool placeInAnimation, bool settling) : m_bPlaceInAnimation(placeInAnimation), m_bSettling(settling) {}
  void Begin(const char* name, int) override {
    if (m_nSkipped > 0 || (m_nDepth == 0 && LeftOut(name))) ++m_nSkipped;
    ++m_nDepth;
    m_bInAnimation = m_nDepth == 1 && std::strcmp(name, "m_Anime") == 0;
  }
  void End() override {
    --m_nDepth;
    if (m_nSkipped > 0) --m_nSkipped;
    m_bInAnimation = false;
  }
  void Int(const char* name, int64_t value) override {
    if (!m_bPlaceInAnimation && m_bInAnimation && (std::strcmp(name, "frame") == 0 || std::strcmp(name, "tick") == 0))
      return;
    Mix(name, static_cast<uint64_t>(value));
  }
  void Real(const char* name, double value) override {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Mix(name, bits);
  }
  void Handle(const char* name, int64_t, int64_t slot, int64_t serial, int64_t deaths) override {
    Mix(name, static_cast<uint64_t>(slot));
    Mix(name, static_cast<uint64_t>(serial));
    Mix(name, static_cast<uint64_t>(deaths));
  }
  uint64_t Hash() const { return m_nHash; }

 private:
  bool LeftOut(const char* name) const { return MayChange(name) || (m_bSettling && SettlingChanges(name)); }
  void Mix(const char* name, uint64_t value) {
    if (m_nSkipped > 0 || (m_nDepth == 0 && LeftOut(name))) return;
    for (int i = 0; i < 8; ++i) m_nHash = (m_nHash ^ ((value >> (8 * i)) & 0xff)) * 1099511628211ull;
  }
  uint64_t m_nHash = 1469598103934665603ull;
  int m_nDepth = 0;
  int m_nSkipped = 0;
  bool m_bPlaceInAnimation;
  bool m_bSettling;
  bool m_bInAnimation = false;  // in the character's own animation (VisitAnime)
};
cCheckState& CheckState() {
  static cCheckState state;
  return state;
}

}  // namespace

void cRestingCheck::Install(Report report) {
  CheckState().report = report;
  CheckState().faults = 0;
}

cRestingCheck::Report cRestingCheck::Installed() { return CheckState().report; }
bool cRestingCheck::Enabled() { return CheckState().report != nullptr; }
void cRestingCheck::KeepEveryoneAwake(bool on) { CheckState().everyoneAwake = on; }
bool cRestingCheck::EveryoneAwake() { return CheckState().everyoneAwake; }

void cRestingCheck::Fault(const char* what, int64_t serial) {
  cCheckState& state = CheckState();
  ++state.faults;
  char text[200];
  std::snprintf(text, sizeof text, "the character of serial %lld: %s", static_cast<long long>(serial), what);
  if (state.report) state.report(text);
}

size_t cRestingCheck::Faults() { return CheckState().faults; }

uint64_t cRestingCheck::Print(const cNpcChara& chara, bool placeInAnimation, bool settling) {
  cPrintVisitor visitor(placeInAnimation, settling);
  chara.Visit(visitor);
  return visitor.Hash();
}

void cRestingCheck::NoteRest(const cNpcChara& chara) {
  if (Enabled()) CheckState().prints[chara.m_Self.m_nSerial] = Print(chara);
}

void cRestingCheck::CheckUnchanged(const cNpcChara& chara) {
  if (!Enabled()) return;
  const auto& prints = CheckState().prints;
  const auto at = prints.find(chara.m_Self.m_nSerial);
  if (at == prints.end() || at->second != Print(chara))
    Fault("changed while it rested, without being woken", chara.m_Self.m_nSerial);
}
