// A request sink that records every request to the main window and answers from the test's
// script instead of a window: file requests return the scripted result (0, cancelled, unless
// told otherwise), and the done flags are set as the main window would set them.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <vector>

#include "game/runtime/play/MainRequests.h"

namespace bench {

// A frame's hand-over (kRequestFrameSounds) is recorded with lParam 0, its sounds in `sounds` and
// its music request in `musicAt` and `music` (cFrameHandOver), which the comparison leaves out.
struct cRecordedRequest {
  UINT request;
  WPARAM wParam;
  LPARAM lParam;
  std::vector<int> sounds;
  int musicAt = -1;
  int music = 0;
  bool operator==(const cRecordedRequest& o) const {
    return request == o.request && wParam == o.wParam && lParam == o.lParam;
  }
};

class cRecordingRequestSink : public cRequestSink {
 public:
  using Answer = std::function<int(const cRecordedRequest&)>;

  int Send(UINT request, WPARAM wParam, LPARAM lParam) override;
  void Close() override { ++m_nCloses; }

  // Every later request of this kind is answered by `answer` (its result for the file requests).
  void SetAnswer(UINT request, Answer answer) { m_Answers[request] = std::move(answer); }
  const std::vector<cRecordedRequest>& Requests() const { return m_Requests; }
  int Closes() const { return m_nCloses; }
  void Clear() {
    m_Requests.clear();
    m_nCloses = 0;
  }
  // The system sounds asked for since the last Clear (one by one and in frames' requests), and a
  // Clear.
  std::vector<int> TakeSounds() {
    std::vector<int> sounds;
    for (const cRecordedRequest& r : m_Requests) {
      if (r.request == kRequestSound) sounds.push_back(static_cast<int>(r.wParam));
      sounds.insert(sounds.end(), r.sounds.begin(), r.sounds.end());
    }
    Clear();
    return sounds;
  }

 private:
  std::vector<cRecordedRequest> m_Requests;
  std::map<UINT, Answer> m_Answers;
  int m_nCloses = 0;
};

}  // namespace bench
