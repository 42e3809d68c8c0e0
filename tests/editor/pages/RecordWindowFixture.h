// The record data windows on a fixture stage: a 20 x 15 stage with placed blocks, stage and
// common palettes of five named entries each (graphics 10 + i and 20 + i), items to acquire, a
// stand-in opener window registered with a manager of the test's own and the editor's loop.
// The windows open through the real opener in each mode; controls are set as the user sets them
// (the page is told of every change) and read back from the windows.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "TestSupport.h"
#include "foundation/ModelessManager.h"
#include "foundation/WindowTestSupport.h"
#include "model/Block.h"
#include "model/Chara.h"

namespace pagestest {

class RecordWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens the window of the kind in a mode: 0 on the placed record of cell (x, y); 1 and 2 on
  // the entry of the stage or common palette; 3 on the default record.
  void OpenBlock(int mode, int entry = 1, int x = 2, int y = 3);
  // The same for the character window (the placed character stands at 6, 3); functions on
  // controls then work on the page shown with ShowCharaPage (page 0 first).
  void OpenChara(int mode, int entry = 1, int x = 6, int y = 3);
  void ShowCharaPage(int index);
  // The stage palette's item `entry` (mode 1) or the default item (mode 3).
  void OpenItem(int mode, int entry = 1);
  // The page window of the open window (null when none).
  HWND Page() const;
  HWND Sheet() const;
  bool IsOpen() const;

  // Runs the editor's loop until `done` holds (or the time is up).
  bool Pump(const std::function<bool()>& done, int ms = 3000);
  void Pump(int ms) { Pump(nullptr, ms); }
  // A sheet button (PSBTN_*); OK and Cancel run the loop until the window is gone.
  void Press(int button);

  // Controls of the page, set as the user sets them and read back.
  void SelectCombo(int id, int position);
  int ComboPos(int id) const;
  void Type(int id, const char* text);
  std::string Text(int id) const;
  int Number(int id) const { return std::stoi("0" + Text(id)); }
  // A check box clicked into the state given.
  void SetCheck(int id, bool checked);
  bool Checked(int id) const;
  bool Enabled(int id) const;
  bool Visible(int id) const;
  void Click(int id);
  // "挿入" of the page's appearance conditions, the chooser and the status condition's dialog
  // taken by OK: one status condition more; whether the chooser's script ran through.
  bool InsertStatusCondition();
  // The colour at the centre of a preview picture.
  COLORREF PreviewColour(int id) const;

  static cEdBlock NamedBlock(const char* name, int graphic);
  static cEdChara NamedChara(const char* name, int graphic, int operation);

  std::unique_ptr<test::TempDir> m_Dir;
  cModelessManager m_Manager;
  test::TopWindowOf<61> m_Opener;
  // The opener's slot of each kind, which holds the window it opened.
  cModelessSheet* m_pDataWindow[3] = {};
  int m_nCharaPage = 0;
};

}  // namespace pagestest
