#include "game/model/AnimeTables.h"

#include <algorithm>
#include <climits>

#include "game/model/EffectState.h"
#include "model/Database.h"

namespace {

constexpr int kFramesPerTenth = 6;  // tenths of a second at 60 frames per second

int32_t FramesOf(int32_t tenths) {
  const int64_t frames = static_cast<int64_t>(tenths) * kFramesPerTenth;
  return static_cast<int32_t>(std::clamp<int64_t>(frames, INT32_MIN, INT32_MAX));
}

// One list per record; `step(frame, locked)` gives a frame's step, locked telling whether an
// earlier frame of the record locked it.
template <class Record, class StepOf>
void BuildStepLists(const std::vector<Record>& records, std::vector<AnimeStepList>& out, StepOf stepOf) {
  out.clear();
  out.resize(records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    const auto& frames = records[i].m_vFrames;
    const bool loops = i == 0;
    AnimeStepList& steps = out[i];
    steps.assign(frames.size() + 1, AnimeStep{});
    bool locked = loops;
    for (size_t j = 0; j < frames.size(); ++j) {
      AnimeStep& step = steps[j];
      step = stepOf(frames[j], locked);
      if (loops) {
        step.m_nDuration = 0;
        step.m_bLocked = 1;
      }
    }
    steps.back() = loops ? AnimeStep{kAnimeLoop, 0, 1} : AnimeStep{kAnimeEnd, 0, 0};
  }
}

}  // namespace

void BuildAnimeStepLists(std::vector<AnimeStepList>& out) {
  BuildStepLists(g_Database.m_vAnime, out, [](const cEdAnimeFrame& frame, bool& locked) {
    if (frame.m_bRunCommand) locked = true;
    return AnimeStep{frame.m_nPattern, FramesOf(frame.m_nTime), locked ? 1 : 0};
  });
}

void BuildEffectStepLists(std::vector<AnimeStepList>& out) {
  BuildStepLists(g_Database.m_vEffect, out, [](const cEdEffectFrame& frame, bool&) {
    return AnimeStep{frame.m_nCell, FramesOf(frame.m_nTime), 0};
  });
}

void BuildPlayTables() {
  BuildEffectTemplates();  // the stage's effect lists first, then the templates that point into them
  BuildAnimeStepLists(g_AnimeStepLists);
  BuildEffectStepLists(g_EffectStepLists);
}
