// A reference from one play object to another: the slot the stage's owner of the objects gave
// the object and the serial of that registration. While the object is on the stage the handle
// resolves to it (cStageObjects::Resolve); once it has left, the handle resolves to nothing,
// whatever takes its slot afterwards. A handle is never a pointer, so it can be kept across any
// call.
#pragma once

#include <cstdint>

template <class Tag>
struct cObjectHandle {
  int32_t m_nSlot = -1;   // -1: no object
  // The registration's serial: the owner's count, unique in a stage attempt and growing with
  // each registration (64 bits: no attempt registers enough characters and shots to wrap it).
  int64_t m_nSerial = 0;

  bool IsNone() const { return m_nSlot < 0; }
  friend bool operator==(const cObjectHandle& a, const cObjectHandle& b) {
    return a.m_nSlot == b.m_nSlot && a.m_nSerial == b.m_nSerial;
  }
  friend bool operator!=(const cObjectHandle& a, const cObjectHandle& b) { return !(a == b); }
};

struct cCharaHandleTag;
struct cShotHandleTag;
struct cItemHandleTag;
// A character (the hero included), a shot and an item.
using cCharaHandle = cObjectHandle<cCharaHandleTag>;
using cShotHandle = cObjectHandle<cShotHandleTag>;
using cItemHandle = cObjectHandle<cItemHandleTag>;

// A reference that follows a character: a character's target, the character a shot homes on. It
// names the character as its handle does until the character dies: the death lets go of whoever
// follows it (cStageObjects::LetGo), at no cost however many do. A reference taken after the
// death, while the character plays it, names it until it leaves the stage.
struct cFollowHandle {
  cCharaHandle m_Handle;
  // The deaths of the character's registration when the reference was taken.
  int32_t m_nDeaths = 0;

  bool IsNone() const { return m_Handle.IsNone(); }
};
