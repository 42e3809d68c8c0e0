// The play state's field dumps of a run, frame by frame, kept as the changes from one frame to
// the next: stored beside a recorded replay, it tells a playback that parts from the recording
// which field differed first and what the recording held there.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/runtime/play/PlayStateHash.h"

namespace bench {

// Text, one entry a line: "n <name>" adds a name to the table (ids count from 0 in the order the
// names appear); "f" begins a frame; "l <id> <first>-<last> ..." is the frame's field order (ids
// and runs of consecutive ids) when it is not the previous frame's; "v <id> <value>" a value that
// is not the last one the field had.
class cPlayStateLog {
 public:
  // Appends one frame.
  void Add(const cPlayStateDump& dump);
  const std::string& Text() const { return m_Text; }

  // Reads a log's text; false (and no frames) when an entry is damaged.
  bool Parse(const std::string& text);
  size_t Frames() const { return m_Frames.size(); }
  // The dump of frame `index` (0: the first); empty past the last frame.
  cPlayStateDump Frame(size_t index) const;

 private:
  struct cFrame {
    bool hasOrder = false;
    std::vector<int> order;
    std::vector<std::pair<int, std::string>> values;
  };
  int NameId(const std::string& name);

  // Writing.
  std::string m_Text;
  std::unordered_map<std::string, int> m_Ids;
  std::vector<int> m_LastOrder;
  std::vector<std::string> m_LastValue;  // by id
  std::vector<bool> m_HasValue;          // by id
  // Reading.
  std::vector<std::string> m_Names;
  std::vector<cFrame> m_Frames;
};

// What parts two dumps of one frame: the first differing field with the value each holds
// ("" when they are equal). `recorded` is what the recording held, `played` what the play did.
std::string DescribeDifference(const cPlayStateDump& recorded, const cPlayStateDump& played);

}  // namespace bench
