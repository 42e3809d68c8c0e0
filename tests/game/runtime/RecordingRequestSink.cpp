/*
 * Records each request, asks the scripted answer, if one is set, for a result, then updates the
 * music number and done flags.
 */
#include "RecordingRequestSink.h"

namespace bench {

int cRecordingRequestSink::Send(UINT request, WPARAM wParam, LPARAM lParam) {
  cRecordedRequest recorded{request, wParam, lParam};
  if (request == kRequestFrameSounds) {
    // Here lParam is a pointer to the sender's hand-over, so the contents are copied and the
    // pointer is not kept.
    const cFrameHandOver& frame = *reinterpret_cast<const cFrameHandOver*>(lParam);
    recorded.sounds.assign(frame.sounds, frame.sounds + frame.count);
    recorded.musicAt = frame.musicAt;
    recorded.music = frame.music;
    recorded.lParam = 0;
  }
  m_Requests.push_back(recorded);
  const auto answer = m_Answers.find(request);
  const int result = answer != m_Answers.end() && answer->second ? answer->second(recorded) : 0;
  if (request == kRequestBgm && wParam == kBgmStageMusic) g_StageBgmNo = static_cast<int>(lParam);
  if (request == kRequestFrameSounds && recorded.musicAt >= 0) g_StageBgmNo = recorded.music;
  if (request == kRequestNameEntry) {
    g_bNameEntryDone = 1;
    return 0;
  }
  // Every request number in this range counts as a file request.
  if (request >= kRequestOpenStage && request <= kRequestSaveReplay) {
    g_bFileRequestResult = result;
    g_bFileRequestDone = 1;
    return result;
  }
  return 0;
}

}  // namespace bench
