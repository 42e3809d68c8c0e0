// Deleting the object held in a program-wide pointer slot: every dialog and tool window of the
// editor lives in one such slot, so that at most one instance of its class exists.
#pragma once

// Deletes the object in the slot (through its virtual destructor) and empties the slot; an
// empty slot is left as it is. Returns the slot.
template <class T>
T** SafeDelete(T** slot) {
  if (slot && *slot) {
    T* held = *slot;
    *slot = nullptr;
    delete held;
  }
  return slot;
}
