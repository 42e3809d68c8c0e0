/*
 * Routes music requests to the Ogg or the MIDI player. SetFile sorts a slot by its path's
 * extension, and Play uses that kind to choose which player to try, then records what the channel
 * plays and which slot is current. Init has to succeed first: until then SetPlayerCount, SetFile
 * and Play return 1 without doing anything, so a 1 does not prove that music is playing. File
 * names live in the caller's tables, while kinds and channel states are kept here.
 */
#include "foundation/BgmManager.h"

#include <cstring>

#include "foundation/CheckedAt.h"
#include "foundation/Paths.h"
#include "foundation/ReportLog.h"

int cBgmManager::Init(int channels, BgmOggName* oggNames, BgmMidiName* midiNames, int slots) {
  m_MidiPlayers.Clear();
  // A manager that fails to bind the module is not ready, whatever it was before.
  m_bReady = 0;
  if (!m_Vox.Init()) {
    ErrorLogText("m_Vox.Init失敗！");
    return 0;
  }
  // Must be set before SetPlayerCount, which does nothing while the manager is not ready.
  m_bReady = 1;
  SetPlayerCount(channels);
  m_pOggNames = oggNames;
  m_pMidiNames = midiNames;
  m_SlotKinds.assign(slots > 0 ? static_cast<size_t>(slots) : 0, kBgmOpen);
  m_nCurrentSlot = -1;
  return 1;
}

int cBgmManager::SetPlayerCount(int channels) {
  if (!m_bReady) return 1;
  if (channels < 0) channels = 0;
  m_MidiPlayers.Resize(channels);
  m_Vox.Create(channels);
  m_ChannelKinds.assign(static_cast<size_t>(channels), kBgmNothing);
  return 1;
}

bool cBgmManager::ValidSlot(int slot) {
  // Without name tables every slot is refused, and no bad index is reported.
  if (!m_pOggNames || !m_pMidiNames) return false;
  if (slot >= 0 && slot < static_cast<int>(m_SlotKinds.size())) return true;
  CheckedAtPost(m_SlotKinds, slot);  // reports the bad slot
  return false;
}

bool cBgmManager::ValidChannel(int channel) {
  if (channel >= 0 && channel < static_cast<int>(m_ChannelKinds.size())) return true;
  CheckedAtPost(m_ChannelKinds, channel);
  return false;
}

int cBgmManager::SetFile(int slot, const char* path) {
  if (!m_bReady) return 1;
  if (!ValidSlot(slot)) return 0;
  if (!path) path = "";
  char* ogg = m_pOggNames[slot];
  char* midi = m_pMidiNames[slot];
  int32_t& kind = m_SlotKinds[static_cast<size_t>(slot)];
  char extension[kPathSize];
  // A path without an extension, null included, empties both names and leaves the slot open.
  if (!GetExtension(extension, path)) {
    ogg[0] = '\0';
    midi[0] = '\0';
    kind = kBgmOpen;
    return 0;
  }
  // A path that does not fit a slot's names is refused; the slot keeps what it had.
  if (strlen(path) >= kPathSize) return 0;
  if (strcmp(extension, "mid") == 0 || strcmp(extension, "MID") == 0) {
    // The Ogg name keeps its old text, which does no harm because Play skips Ogg for a MIDI slot.
    ReplaceExtension(midi, path, "mid");
    kind = kBgmMidi;
    return 1;
  }
  if (strcmp(extension, "ogg") == 0 || strcmp(extension, "OGG") == 0) {
    CopyInto(ogg, sizeof(BgmOggName), path);
    kind = kBgmOgg;
    return 1;
  }
  // With an unknown extension both names get the path, so Play can still try each player although
  // 0 is returned.
  CopyInto(ogg, sizeof(BgmOggName), path);
  CopyInto(midi, sizeof(BgmMidiName), path);
  kind = kBgmOpen;
  return 0;
}

// Silences both players and forgets the current slot, so the same slot can be asked for again
// without force. The channel may be the bad index that led here, hence the range test.
int cBgmManager::Fail(int channel) {
  if (channel >= 0 && channel < static_cast<int>(m_ChannelKinds.size())) m_ChannelKinds[static_cast<size_t>(channel)] = kBgmNothing;
  m_nCurrentSlot = -1;
  m_Vox.Stop();
  m_MidiPlayers.Stop(0);
  return 0;
}

int cBgmManager::Play(int channel, int slot, int loop, int midiPause, int force) {
  if (!m_bReady) return 1;
  if (slot == m_nCurrentSlot && !force) return 1;
  m_nCurrentSlot = slot;
  if (!ValidSlot(slot) || !ValidChannel(channel)) return Fail(channel);
  int kind = m_SlotKinds[static_cast<size_t>(slot)];
  int32_t& playing = m_ChannelKinds[static_cast<size_t>(channel)];
  const char* ogg = m_pOggNames[slot];
  const char* midi = m_pMidiNames[slot];
  // An open slot whose Ogg does not start falls through to MIDI below; a slot marked Ogg goes to
  // Fail instead.
  if (kind != kBgmMidi && m_Vox.Play(channel, ogg, loop)) {
    playing = kBgmPlaysOgg;
    // The caller's midiPause reaches the MIDI players only for an open slot; otherwise they are
    // stopped with 0.
    m_MidiPlayers.Stop(kind == kBgmOpen ? midiPause : 0);
    return 1;
  }
  if (kind != kBgmOgg && m_MidiPlayers.Play(channel, midi, loop)) {
    playing = kBgmPlaysMidi;
    m_Vox.Stop();
    return 1;
  }
  return Fail(channel);
}

// The current slot stays remembered, so starting the same slot again after this takes force.
void cBgmManager::StopAll() {
  if (!m_bReady) return;
  m_MidiPlayers.Stop(0);
  m_Vox.Stop();
}

void cBgmManager::UnInit() {
  // Makes a second call harmless, as when the destructor follows an explicit UnInit.
  if (!m_bReady) return;
  m_Vox.UnInit();
  m_MidiPlayers.Clear();
  m_bReady = 0;
}

// A bad slot reads as open and is not reported, unlike in ValidSlot.
int cBgmManager::SlotKind(int slot) const {
  return slot >= 0 && slot < static_cast<int>(m_SlotKinds.size()) ? m_SlotKinds[static_cast<size_t>(slot)] : kBgmOpen;
}

int cBgmManager::ChannelKind(int channel) const {
  return channel >= 0 && channel < static_cast<int>(m_ChannelKinds.size()) ? m_ChannelKinds[static_cast<size_t>(channel)] : kBgmNothing;
}

// Both arrays need at least kGameBgmSlots entries. The names follow the order of GameBgmSlot:
// entry 1 becomes "bgm\WorldMap.ogg" and "bgm\WorldMap.mid".
void SetDefaultGameBgmNames(BgmOggName* oggNames, BgmMidiName* midiNames) {
  static const char* const kNames[kGameBgmSlots] = {"bgm\\Title", "bgm\\WorldMap", "bgm\\Challenge", "bgm\\Option", "bgm\\Stage"};
  for (int i = 0; i < kGameBgmSlots; ++i) {
    FormatInto(oggNames[i], sizeof(BgmOggName), "%s.ogg", kNames[i]);
    FormatInto(midiNames[i], sizeof(BgmMidiName), "%s.mid", kNames[i]);
  }
}
