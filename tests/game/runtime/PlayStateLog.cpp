/*
 * Turns dumps of the play state into a text that holds only what changed, and rebuilds whole dumps
 * from such a text. Add writes and Parse reads, each with members of its own, so frames just added
 * can be had from Frame only once their Text has been parsed. Both sides number the names by first
 * appearance, which is what ties an id to its name.
 */
#include "PlayStateLog.h"

#include <cstdlib>
#include <sstream>

namespace bench {

int cPlayStateLog::NameId(const std::string& name) {
  const auto found = m_Ids.find(name);
  if (found != m_Ids.end()) return found->second;
  const int id = static_cast<int>(m_Ids.size());
  m_Ids.emplace(name, id);
  // Both tables grow with m_Ids, so a new id is at once a valid index into them.
  m_LastValue.emplace_back();
  m_HasValue.push_back(false);
  m_Text += "n " + name + "\n";
  return id;
}

void cPlayStateLog::Add(const cPlayStateDump& dump) {
  std::vector<int> order;
  order.reserve(dump.size());
  // All names are resolved before the "f" line, so new "n" lines stand ahead of the frame that
  // uses them, as Parse requires.
  for (const cPlayStateField& field : dump) order.push_back(NameId(field.name));
  m_Text += "f\n";
  if (order != m_LastOrder) {
    // Runs of consecutive ids as "first-last".
    m_Text += 'l';
    // Ids 0, 1, 2, 5 give "l 0-2 5": the first run stretches to index 2, and 5 stands alone.
    for (size_t i = 0; i < order.size();) {
      size_t last = i;
      while (last + 1 < order.size() && order[last + 1] == order[last] + 1) ++last;
      m_Text += ' ' + std::to_string(order[i]);
      if (last > i) m_Text += '-' + std::to_string(order[last]);
      i = last + 1;
    }
    m_Text += '\n';
    m_LastOrder = order;
  }
  for (size_t i = 0; i < dump.size(); ++i) {
    const size_t id = static_cast<size_t>(order[i]);
    // m_HasValue tells a field never written from one whose last value was empty, so a first empty
    // value still gets its line.
    if (m_HasValue[id] && m_LastValue[id] == dump[i].value) continue;
    m_Text += "v " + std::to_string(id) + ' ' + dump[i].value + '\n';
    m_LastValue[id] = dump[i].value;
    m_HasValue[id] = true;
  }
}

bool cPlayStateLog::Parse(const std::string& text) {
  m_Names.clear();
  m_Frames.clear();
  std::istringstream in(text);
  std::string line;
  bool ok = true;
  while (ok && std::getline(in, line)) {
    if (line.empty()) continue;
    const char kind = line[0];
    const std::string rest = line.size() > 2 ? line.substr(2) : std::string();
    if (kind == 'n') {
      m_Names.push_back(rest);
    } else if (kind == 'f') {
      // Opens the frame that later "l" and "v" lines fill; either of them before the first "f" is
      // damage.
      m_Frames.emplace_back();
    } else if ((kind == 'l' || kind == 'v') && !m_Frames.empty()) {
      cFrame& frame = m_Frames.back();
      std::istringstream fields(rest);
      if (kind == 'l') {
        frame.hasOrder = true;
        std::string run;
        while (ok && fields >> run) {
          const size_t dash = run.find('-');
          const int first = std::atoi(run.c_str());
          const int last = dash == std::string::npos ? first : std::atoi(run.c_str() + dash + 1);
          // An id must already have been named, and a run must not go backwards: "7-5" is
          // rejected.
          ok = first >= 0 && first <= last && static_cast<size_t>(last) < m_Names.size();
          for (int id = first; ok && id <= last; ++id) frame.order.push_back(id);
        }
      } else {
        const size_t space = rest.find(' ');
        int id = -1;
        ok = space != std::string::npos && (fields >> id) && id >= 0 && static_cast<size_t>(id) < m_Names.size();
        // Cut from the line rather than read from the stream, so spaces survive: "v 4 a b" gives
        // field 4 the value "a b".
        if (ok) frame.values.emplace_back(id, rest.substr(space + 1));
      }
    } else {
      ok = false;
    }
  }
  if (!ok) {
    m_Names.clear();
    m_Frames.clear();
  }
  return ok;
}

// Replays every frame from the first up to `index`, as a frame holds only its changes; later
// frames therefore cost more. A field absent from the current order keeps its value for when it
// returns.
cPlayStateDump cPlayStateLog::Frame(size_t index) const {
  if (index >= m_Frames.size()) return {};
  std::vector<int> order;
  std::vector<std::string> values(m_Names.size());
  for (size_t i = 0; i <= index; ++i) {
    if (m_Frames[i].hasOrder) order = m_Frames[i].order;
    for (const auto& value : m_Frames[i].values) values[static_cast<size_t>(value.first)] = value.second;
  }
  cPlayStateDump dump;
  dump.reserve(order.size());
  for (int id : order) dump.push_back({m_Names[static_cast<size_t>(id)], values[static_cast<size_t>(id)]});
  return dump;
}

std::string DescribeDifference(const cPlayStateDump& recorded, const cPlayStateDump& played) {
  const std::string name = FirstDifference(recorded, played);
  if (name.empty()) return name;
  const auto valueIn = [&name](const cPlayStateDump& dump) {
    for (const cPlayStateField& field : dump)
      if (field.name == name) return field.value;
    // Reached when only one of the dumps has the field.
    return std::string("(none)");
  };
  return name + ": recorded " + valueIn(recorded) + ", played " + valueIn(played);
}

}  // namespace bench
