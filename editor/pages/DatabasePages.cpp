#include "editor/pages/DatabasePages.h"

const cDbFileChoice kCharaExcBmpFiles = {"bmp\\chara_sp\\", "専用bmpの選択", "BitmapFile ( *.bmp )\0*.bmp\0", "bmp"};
const cDbFileChoice kEffectFiles = {"bmp\\effect\\", "ビットマップの選択", "BitmapFile ( *.bmp )\0*.bmp\0", "bmp"};
const cDbFileChoice kPictureFiles = {"bmp\\picture\\", "ビットマップの選択", "BitmapFile ( *.bmp )\0*.bmp\0", "bmp"};
const cDbFileChoice kSoundFiles = {"wave", "効果音の選択", "WaveFile ( *.wav )\0*.wav\0", "wav"};
const cDbFileChoice kBgmFiles = {"bgm\\", "BGMの選択", "BgmFile ( *.mid;*.ogg )\0*.mid;*.ogg\0", "mid;ogg"};

cCharaExcBmpPage::cCharaExcBmpPage(WORD templateId, cWindow* parent, cModelessManager* manager)
    : cDatabasePage(templateId, parent, manager, g_Database.m_vCharaExcBmp,
                    {IDC_DB_CHARA_EXC_BMP_LIST, 1, kDbMaxEntries, &kCharaExcBmpFiles}) {}

cSwordTypePage::cSwordTypePage(WORD templateId, cWindow* parent, cModelessManager* manager)
    : cDatabasePage(templateId, parent, manager, g_Database.m_vSwordType,
                    {IDC_DB_SWORD_TYPE_LIST, 0, kDbMaxSwordTypes, nullptr}) {}

cEffectPage::cEffectPage(WORD templateId, cWindow* parent, cModelessManager* manager)
    : cDatabasePage(templateId, parent, manager, g_Database.m_vEffect,
                    {IDC_DB_EFFECT_LIST, 1, kDbMaxEntries, &kEffectFiles}) {}

cCharaEffectPage::cCharaEffectPage(WORD templateId, cWindow* parent, cModelessManager* manager)
    : cDatabasePage(templateId, parent, manager, g_Database.m_vCharaEffect,
                    {IDC_DB_CHARA_EFFECT_LIST, 1, kDbMaxEntries, nullptr}) {}

cScrEffectPage::cScrEffectPage(WORD templateId, cWindow* parent, cModelessManager* manager)
    : cDatabasePage(templateId, parent, manager, g_Database.m_vScrEffect,
                    {IDC_DB_SCR_EFFECT_LIST, 1, kDbMaxEntries, nullptr}) {}

cPicturePage::cPicturePage(WORD templateId, cWindow* parent, cModelessManager* manager)
    : cDatabasePage(templateId, parent, manager, g_Database.m_vPicture,
                    {IDC_DB_PICTURE_LIST, 1, kDbMaxEntries, &kPictureFiles}) {}

cSoundPage::cSoundPage(WORD templateId, cWindow* parent, cModelessManager* manager)
    : cDatabasePage(templateId, parent, manager, g_Database.m_vSound,
                    {IDC_DB_SOUND_LIST, 1, kDbMaxEntries, &kSoundFiles}) {}

cBgmPage::cBgmPage(WORD templateId, cWindow* parent, cModelessManager* manager)
    : cDatabasePage(templateId, parent, manager, g_Database.m_vBgm, {IDC_DB_BGM_LIST, 1, kDbMaxEntries, &kBgmFiles}) {}
