// The check the tests run (off in the programs): each appearance walk also looks at every
// character it passed over and reports each one a visit would have changed or noted, or whose
// entry in the resting characters' index (RestingCharas.h) no longer is what it stands as; and a
// resting character that is woken, or that the screen reaches, is reported when its play state
// is no longer what it was when it came to rest (but for the fields RestingCharas.h lets
// change): a change that reached a resting character without waking it.
#pragma once

#include <cstddef>
#include <cstdint>

class cNpcChara;

class cRestingCheck {
 public:
  using Report = void (*)(const char* what);
  // Null turns the check off.
  static void Install(Report report);
  static Report Installed();
  static bool Enabled();
  // The comparison the tests make: with `on` no character rests, so every walk visits every
  // character, as a walk of the whole list does.
  static void KeepEveryoneAwake(bool on);
  static bool EveryoneAwake();
  static void Fault(const char* what, int64_t serial);
  // The character comes to rest as it stands now (nothing is kept while the check is off).
  static void NoteRest(const cNpcChara& chara);
  // A fault when the resting character has changed since it came to rest.
  static void CheckUnchanged(const cNpcChara& chara);
  // The character's play state as one number, but for the fields that may change while it rests
  // (the check compares them; the walk finds a still character by them, cStageResting::NoteStill).
  // With `placeInAnimation` false its place in its animation (the frame and the tick, not the
  // table) is left out: the drawing's advance steps it, and the step of a character without flows
  // changes it only with the table.
  // With `settling` the fields a settling character's step changes (cStageResting::NoteStill)
  // are left out too: its height, speed and count of steps in the air within its pixel row, its
  // contact flags, its starting box and the cell it stands on.
  static uint64_t Print(const cNpcChara& chara, bool placeInAnimation = true, bool settling = false);
  // The faults reported since the check was installed.
  static size_t Faults();
};
