// Background music: Ogg files through Vox.dll, Standard MIDI Files through the MIDI players.
//
// The application registers a table of music slots (an Ogg name and a MIDI name each) and asks
// for a slot on a player channel; the manager picks the player by the file's extension, tries
// Ogg before MIDI where the kind is open, and stops the other kind. Without Vox.dll the manager
// never becomes ready and every music call does nothing. All calls come from one thread.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/MidiPlayer.h"
#include "foundation/VoxLoader.h"

// Entries of the caller's name tables.
using BgmOggName = char[260];
using BgmMidiName = char[264];

// What a slot holds: open (neither extension; Ogg is tried, then MIDI), Ogg or MIDI.
enum BgmKind { kBgmOpen = 0, kBgmOgg = 1, kBgmMidi = 2 };
// What a channel plays.
enum BgmChannelKind { kBgmNothing = 0, kBgmPlaysOgg = 1, kBgmPlaysMidi = 2 };

class cBgmManager {
 public:
  cBgmManager() = default;
  ~cBgmManager() { UnInit(); }
  cBgmManager(const cBgmManager&) = delete;
  cBgmManager& operator=(const cBgmManager&) = delete;

  // Binds Vox.dll and makes the players; the name tables (one entry per slot) must outlive
  // the manager's use. 0 when the module is missing: the manager stays not ready.
  int Init(int channels, BgmOggName* oggNames, BgmMidiName* midiNames, int slots);
  int SetPlayerCount(int channels);
  // Points a slot at a music file; 1 for a MIDI or Ogg file, 0 otherwise.
  int SetFile(int slot, const char* path);
  // Plays a slot on a channel; without force a request for the current slot changes nothing.
  int Play(int channel, int slot, int loop, int midiPause, int force);
  void StopAll();
  void UnInit();

  int IsReady() const { return m_bReady; }
  int CurrentSlot() const { return m_nCurrentSlot; }
  int SlotKind(int slot) const;
  int ChannelKind(int channel) const;
  const cMidiPlayerSet& MidiPlayers() const { return m_MidiPlayers; }

  cVox m_Vox;

 private:
  bool ValidSlot(int slot);
  bool ValidChannel(int channel);
  int Fail(int channel);

  int32_t m_bReady = 0;
  BgmOggName* m_pOggNames = nullptr;
  cMidiPlayerSet m_MidiPlayers;
  BgmMidiName* m_pMidiNames = nullptr;
  int32_t m_nCurrentSlot = -1;
  std::vector<int32_t> m_SlotKinds;
  std::vector<int32_t> m_ChannelKinds;
};

// The game's music slots: title, world map, challenge, option and stage (a stage's own music
// is pointed at the stage slot).
constexpr int kGameBgmSlots = 5;
enum GameBgmSlot { kBgmTitle = 0, kBgmWorldMap = 1, kBgmChallenge = 2, kBgmOption = 3, kBgmStage = 4 };
// Fills the game's tables with the default files of its slots ("bgm\Title.ogg", ...).
void SetDefaultGameBgmNames(BgmOggName* oggNames, BgmMidiName* midiNames);
