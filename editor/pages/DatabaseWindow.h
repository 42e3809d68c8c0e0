// The database window ("データベース"): a modeless property sheet with one page per database list
// of the project. Each page edits a working copy; OK and Apply store all ten pages into the
// project's lists and write the ten files, Cancel and the close box drop the copies. While the
// window is open the editor's other windows are hidden and disabled, and the idle procedure
// drives the animated previews of the two animation pages.
#pragma once

#include <functional>

#include "editor/framework/PropertySheet.h"

class cDatabasePageBase;

// Page order: the tabs, the store steps and the list files.
enum DatabasePage {
  kPageAnimeSet,
  kPageAnime,
  kPageCharaExcBmp,
  kPageSwordType,
  kPageEffect,
  kPageCharaEffect,
  kPageScrEffect,
  kPagePicture,
  kPageSound,
  kPageBgm,
  kDatabasePages
};

class cDatabaseWindow : public cPropertySheet {
 public:
  // Lists the window and its owner slot (g_pDatabaseWindow) with the manager.
  cDatabaseWindow(int modeless, cWindow* parent, cModelessManager* manager);
  // Deletes the pages; the window leaves the idle procedure.
  ~cDatabaseWindow() override;

  // Builds the ten pages and opens the sheet on page 0; 1 when it is open.
  int Create();
  // Stores the ten pages (twice, in page order), then writes the ten files. A file that cannot
  // be written keeps what it held; a box names every such file.
  void Apply();
  // One idle pass: the current animation page steps (tick 1) and draws its preview; any other
  // page paints.
  void Animate(int tick);
  // Whether the idle procedure paces itself to 60 frames a second: an animation page is current.
  int WantsFramePacing() const;

  cDatabasePageBase* m_lpPage[kDatabasePages] = {};
};

// The one open database window (null when none); the manager clears it when the sheet ends.
extern cDatabaseWindow* g_pDatabaseWindow;

// Opens the database window over `parent` (the stage editor window): every window registered
// with the manager is hidden and disabled, a window still held is deleted, a new one is made
// and created. `onClosed` runs when the sheet goes (after the music was stopped); without one,
// the opener is shown again and the stage editor's closing steps run (OnDatabaseClosed), or,
// without a stage editor, the registered windows are shown and enabled again. 1 when the
// window is open.
int OpenDatabaseWindow(cWindow* parent, cModelessManager* manager, std::function<void()> onClosed = nullptr);

// Page 0's end (its window is destroyed with the sheet): stops all music and runs the closing
// hook given to OpenDatabaseWindow.
void OnDatabaseSheetDestroyed();

// The dedicated bitmaps' entries as the dedicated-bitmap page shows them (its working list
// while it was shown, else the project's list), entry 0 included.
int ShownCharaExcEntries();
