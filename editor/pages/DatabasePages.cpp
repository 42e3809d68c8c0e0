/*
 * Connects four g_Database lists to pages built on the shared cDatabasePage template: each
 * constructor hands over its list, its list control and its file dialog choice. The character
 * bitmap page adds two controls bound to m_Current and rebuilds the editor's bitmaps after every
 * store. The sound and music pages add a play button that works on m_Current, the entry under
 * edit, so a file can be heard before it is stored in the database.
 */
#include "editor/pages/DatabasePages.h"

#include "editor/framework/EditorBitmaps.h"
#include "editor/framework/EditorState.h"
#include "editor/framework/SoundPreview.h"
#include "foundation/BgmManager.h"
#include "foundation/MessageBoxes.h"

// The filter is a label and a pattern, each ended by a zero byte. The literal's own terminator
// adds the further zero that closes the list.
const cFileChoice kCharaExcBmpFiles = {"bmp\\chara_sp\\", "専用bmpの選択", "BitmapFile ( *.bmp )\0*.bmp\0", "bmp"};
const cFileChoice kPictureFiles = {"bmp\\picture\\", "ビットマップの選択", "BitmapFile ( *.bmp )\0*.bmp\0", "bmp"};
const cFileChoice kSoundFiles = {"wave", "効果音の選択", "WaveFile ( *.wav )\0*.wav\0", "wav"};
const cFileChoice kBgmFiles = {"bgm\\", "BGMの選択", "BgmFile ( *.mid;*.ogg )\0*.mid;*.ogg\0", "mid;ogg"};

// ---------------------------------------------------------------------------------------------
// Dedicated character bitmaps

cCharaExcBmpPage::cCharaExcBmpPage(WORD templateId, cWindow* parent, cModelessManager* manager)
    : cDatabasePage(templateId, parent, manager, g_Database.m_vCharaExcBmp,
                    {IDC_DB_CHARA_EXC_BMP_LIST, 1, kDbMaxEntries, &kCharaExcBmpFiles}) {
  m_Giant.m_Desc = InitCheckDesc<int32_t>(IDC_CEB_GIANT, &m_Current.m_bGiant);
  m_GiantSize.m_Desc = InitComboDesc<int32_t>(IDC_CEB_GIANT_SIZE, &m_Current.m_nGiantSize, GiantSizeNames, kGiantSizeMin);
}

void cCharaExcBmpPage::AttachPageCtrls() {
  AttachListCtrl(this, m_Giant);
  AttachListCtrl(this, m_GiantSize);
}

// Reads the check box itself rather than m_Current.m_bGiant, so the combo follows what the user
// sees.
void cCharaExcBmpPage::UpdatePageEnables() { m_GiantSize.m_Ctrl.Enable(m_Giant.m_Ctrl.GetCheck() == BST_CHECKED); }

void cCharaExcBmpPage::StoreToDatabase() {
  // The base must store first, because the rebuild reads g_Database.m_vCharaExcBmp and would
  // otherwise use the old entries.
  cDatabasePage::StoreToDatabase();
  RebuildCharaExcBitmaps();
}

int RebuildCharaExcBitmaps() {
  if (BuildCharaExcBitmaps(g_EditorBitmaps.m_CharaExc, g_Database.m_vCharaExcBmp)) return 1;
  ErrorBox("キャラの専用bmpの生成に失敗しました！");
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Pictures, sounds, music

cPicturePage::cPicturePage(WORD templateId, cWindow* parent, cModelessManager* manager)
    : cDatabasePage(templateId, parent, manager, g_Database.m_vPicture,
                    {IDC_DB_PICTURE_LIST, 1, kDbMaxEntries, &kPictureFiles}) {}

cSoundPage::cSoundPage(WORD templateId, cWindow* parent, cModelessManager* manager)
    : cDatabasePage(templateId, parent, manager, g_Database.m_vSound,
                    {IDC_DB_SOUND_LIST, 1, kDbMaxEntries, &kSoundFiles}) {}

int cSoundPage::OnPageCommand(WPARAM wParam) {
  if (LOWORD(wParam) != IDC_DB_PLAY || HIWORD(wParam) != BN_CLICKED) return 1;
  // The player may rewrite the extension of the path it is given: it gets a copy.
  std::string path = m_Current.m_strFile;
  // An entry without a file is silently skipped; only a file that fails to play brings up the box.
  if (!path.empty() && !PlaySoundFile(m_hWnd, g_SoundPreview, 0, path, 0)) ErrorBox("読み込み失敗！");
  return 1;
}

cBgmPage::cBgmPage(WORD templateId, cWindow* parent, cModelessManager* manager)
    : cDatabasePage(templateId, parent, manager, g_Database.m_vBgm, {IDC_DB_BGM_LIST, 1, kDbMaxEntries, &kBgmFiles}) {}

int cBgmPage::OnPageCommand(WPARAM wParam) {
  if (LOWORD(wParam) != IDC_DB_PLAY || HIWORD(wParam) != BN_CLICKED) return 1;
  const std::string& path = m_Current.m_strFile;
  if (path.empty()) return 1;
  // The file has to be in slot 0 before Play is called on that slot. SetFile only gets the
  // characters, so a reference to the entry's path is enough here.
  g_BgmManager.SetFile(0, path.c_str());
  if (g_BgmManager.Play(0, 0, 1, 0, 1)) return 1;
  ErrorBox("読み込み失敗！");
  return 0;
}
