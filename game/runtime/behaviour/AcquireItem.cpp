#include "game/runtime/behaviour/AcquireItem.h"

#include <algorithm>
#include <vector>

#include "foundation/ReportLog.h"
#include "game/runtime/behaviour/ItemCommands.h"
#include "game/runtime/objects/ItemObject.h"
#include "game/runtime/objects/StagePlay.h"
#include "model/Inheritance.h"

namespace {

// The deepest nesting of get-items the play follows: a chain of distinct items, each taking the
// next, may run this deep (the stack holds some thousands); a deeper one is stopped there.
constexpr size_t kMaxTakenNesting = 256;

// A palette item whose commands run while this lives, in the scene's list of them. Refused when
// they run already (the item is being taken again from its own commands, directly or through
// other items, which would repeat without end), when the list is as deep as the play follows, or
// when the frame's acquisitions have spent their budget of get-items below them (branching takes
// repeat without end as good as: 2^40 takes of a chain of 40 items each taking the next twice);
// a take below an acquisition spends one.
class cTakenItem {
 public:
  cTakenItem(int source, int index) {
    cStagePlay* scene = g_pStagePlay;
    if (!scene) return;
    std::vector<int32_t>& taken = scene->m_vnTakenItems;
    const int32_t key = source * 0x10000 + index;
    const bool again = std::find(taken.begin(), taken.end(), key) != taken.end();
    const char* palette = source == kPaletteStage ? "ステージパレット" : "コモンパレット";
    if (again || taken.size() >= kMaxTakenNesting) {
      m_bRefused = true;
      if (!scene->m_bRetakeReported) {
        scene->m_bRetakeReported = true;
        if (again)
          ReportLog("%sのアイテム %d の取得が、そのアイテムの効果の実行中に繰り返されました。この試行では、"
                    "繰り返された取得は行われません",
                    palette, index);
        else
          ReportLog("%sのアイテム %d の取得が、アイテムの取得の %d 段目の入れ子になりました。この試行では、"
                    "それより深い取得は行われません",
                    palette, index, static_cast<int>(kMaxTakenNesting) + 1);
      }
      return;
    }
    if (scene->m_nAcquisitions > 0) {
      if (scene->m_nTakesLeft <= 0) {
        m_bRefused = true;
        if (!scene->m_bTakesSpentReported) {
          scene->m_bTakesSpentReported = true;
          ReportLog("%sのアイテム %d の取得で、一つのフレームのアイテムの取得から続く取得が上限の %d 回に達しました。"
                    "この試行では、上限を超える取得は行われません",
                    palette, index, kMaxTakesBelow);
        }
        return;
      }
      --scene->m_nTakesLeft;
    }
    taken.push_back(key);
    m_pScene = scene;
  }
  ~cTakenItem() {
    if (m_pScene) m_pScene->m_vnTakenItems.pop_back();
  }
  cTakenItem(const cTakenItem&) = delete;
  cTakenItem& operator=(const cTakenItem&) = delete;
  bool Refused() const { return m_bRefused; }

 private:
  bool m_bRefused = false;
  cStagePlay* m_pScene = nullptr;
};

}  // namespace

cItemAcquisition::cItemAcquisition() {
  cStagePlay* scene = g_pStagePlay;
  if (!scene) return;
  if (scene->m_nTakesFrame != scene->m_nFrame) {
    scene->m_nTakesFrame = scene->m_nFrame;
    scene->m_nTakesLeft = kMaxTakesBelow;
  }
  ++scene->m_nAcquisitions;
  m_pScene = scene;
}

cItemAcquisition::~cItemAcquisition() {
  if (m_pScene) --m_pScene->m_nAcquisitions;
}

int AcquirePaletteItem(int source, int index, cChara& chara) {
  const cEdItem* record = GetPaletteItem(source, index);
  if (!record) return 0;
  const cTakenItem taking(source, index);
  if (taking.Refused()) return 0;
  return AcquireItemRecord(*record, chara);
}
