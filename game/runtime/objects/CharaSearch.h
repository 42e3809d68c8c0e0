// The searches for a character in a list of characters (held by value or by pointer): the first
// one that passes the filters, and the nearest one to a point by the distance of the graphic
// centres on the screen; the nearest one of a faction list of the stage.
#pragma once

#include <climits>
#include <cmath>

#include "game/runtime/objects/Chara.h"
#include "model/Stage.h"

// A faction list's entry: the character while it is on the stage (StageObjects.cpp). The searches
// only read what they pass; whatever changes the one found reaches it again through its handle.
const cChara* CharaOfEntry(const cCharaHandle& entry);
inline const cChara* CharaOfEntry(const cChara* entry) { return entry; }
inline const cChara* CharaOfEntry(const cChara& entry) { return &entry; }

// The filters shared by the searches.
struct cCharaFilter {
  int byId = 0;
  int id = 0;
  int excludeSerial = 0;
  int excludeInvincible1 = 0;
  int excludeInvincible2 = 0;
  int excludeBlockCharas = 0;
  int serial = 0;

  bool Passes(const cChara& c) const {
    if (byId && c.m_Record.m_cCharaId != id) return false;
    if (c.m_bDead) return false;
    if (excludeSerial && c.m_nSerial == serial) return false;
    if (excludeInvincible1 && c.m_Record.m_cInvincible == 1) return false;
    if (excludeInvincible2 && c.m_Record.m_cInvincible == 2) return false;
    if (excludeBlockCharas && c.m_Record.m_cBlock) return false;
    return true;
  }
};

template <class List>
const cChara* FindFirstChara(List& list, int byId, int id, int excludeSerial, int excludeInvincible1, int excludeInvincible2,
                       int excludeBlockCharas, int serial) {
  const cCharaFilter filter{byId, id, excludeSerial, excludeInvincible1, excludeInvincible2, excludeBlockCharas, serial};
  for (auto& entry : list) {
    const cChara* c = CharaOfEntry(entry);
    if (c && filter.Passes(*c)) return c;
  }
  return nullptr;
}

// Mode 1: every candidate; 2: only those on the screen; 0: those on the screen, or when there
// is none, the others; any other mode finds nothing.
template <class List>
const cChara* FindNearestCharaEx(double x, double y, List& list, int mode, int byId, int id, int excludeSerial,
                           int excludeInvincible1, int excludeInvincible2, int excludeBlockCharas, int serial) {
  if (mode < 0 || mode > 2) return nullptr;
  const cCharaFilter filter{byId, id, excludeSerial, excludeInvincible1, excludeInvincible2, excludeBlockCharas, serial};
  auto search = [&](int onScreen) {
    const cChara* best = nullptr;
    double bestDistance = 0;
    for (auto& entry : list) {
      const cChara* c = CharaOfEntry(entry);
      if (!c || !c->m_bAppeared || !filter.Passes(*c)) continue;
      if (onScreen >= 0 && (c->m_bOnScreen != 0) != (onScreen != 0)) continue;
      const double distance = std::fabs(c->ScreenCentreX() - x) + std::fabs(c->ScreenCentreY() - y);
      if (!best || distance < bestDistance) {
        best = c;
        bestDistance = distance;
      }
    }
    return best;
  };
  if (mode == 1) return search(-1);
  const cChara* found = search(1);
  if (found || mode == 2) return found;
  return search(0);
}

class cStageObjects;

// The faction list of `faction`, checked as an index of the lists is: one outside them is
// reported (closing the play) and list 0 is searched.
int CheckedList(cStageObjects& objects, int faction);

// The same search in faction list `list` of the stage (0 to 7): the characters that do not rest
// are each looked at, the resting ones are found around (x, y) (RestingCentres.h), where those
// of a kind or character ID the filters fail are not met. A resting character is off the screen
// (it rests only there). What it finds is what a walk of the list
// finds: the first in list order of the nearest.
const cChara* FindNearestOfList(cStageObjects& objects, int list, double x, double y, int mode,
                                const cCharaFilter& filter);

// The first character of faction list `list` (0 to 7) that passes `filter`, in list order: what
// FindFirstChara's walk of the list finds. Only the characters of the kinds (a block character or
// not, by its "無敵") and the ID the filters pass are looked at (cStageObjects::FirstFiled): the
// ones they leave out cost nothing. Read only: a resting character stays at rest.
const cChara* FindFirstOfList(cStageObjects& objects, int list, const cCharaFilter& filter);

// The nearest character of faction list `list` to the centre of `self`'s graphic: on the screen
// only when the stage hurts nothing off the screen, else the ones on the screen first; the
// invincible of the second kind left out.
const cChara* FindNearestCharaFromCentre(const cStageObject& self, int list);
