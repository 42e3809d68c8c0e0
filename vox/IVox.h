// The Ogg player object of Vox.dll.
//
// Vox.dll exports one function, CreateVox, which makes a player. The programs reach a player
// only through this table of virtual operations, so their order is the contract between the
// programs and the library and must never change: new operations go after Delete.
// The interface has no virtual destructor on purpose (it would take table slots); a player is
// destroyed by its own Delete, inside the library that made it.
#pragma once

#include <cstdint>

class IVox {
 public:
  // 0: opens an Ogg Vorbis file (closing any file open before); non-zero when it was opened.
  virtual int32_t Load(const char* path) = 0;
  // 1: starts playing from the current position (from the start after Load or Stop).
  virtual void Play() = 0;
  // 2: stops playing and rewinds to the start.
  virtual void Stop() = 0;
  // 3: stops and closes the open file.
  virtual void Close() = 0;
  // 4: how many times the music repeats after the first time: 0 once, kVoxEndless for ever.
  virtual void SetLoop(int32_t count) = 0;
  // 5: 1 while the music sounds (until Stop, or until the last repeat has played out).
  virtual int32_t IsPlaying() = 0;
  // 6, 7: volume in hundredths of a decibel, -10000 (silent) to 0 (full).
  virtual void SetVolume(int32_t volume) = 0;
  virtual int32_t GetVolume() = 0;
  // 8: sample frames decoded since Play started from the start, repeats included.
  virtual int64_t GetPosition() = 0;
  // 9: closes the file and destroys the player.
  virtual void Delete() = 0;

 protected:
  ~IVox() = default;
};

constexpr int32_t kVoxEndless = 2147483647;

// The export: a new player, or null when none can be made.
using CreateVoxFunction = IVox* (*)();
#define VOX_EXPORT_NAME "CreateVox"

// The export as found by GetProcAddress, typed.
template <class Procedure>
CreateVoxFunction AsCreateVox(Procedure procedure) {
  return reinterpret_cast<CreateVoxFunction>(reinterpret_cast<void*>(procedure));
}
