// The eight database pages that hold their list, name and file controls on the shared frame:
// dedicated character bitmaps, sword types, effects, character effects, screen effects,
// pictures, sounds and background music.
#pragma once

#include "editor/pages/DatabasePage.h"

// The open-file dialogs of the pages whose entries name a file.
extern const cDbFileChoice kCharaExcBmpFiles;
extern const cDbFileChoice kEffectFiles;
extern const cDbFileChoice kPictureFiles;
extern const cDbFileChoice kSoundFiles;
extern const cDbFileChoice kBgmFiles;

class cCharaExcBmpPage : public cDatabasePage<cCharaExcBmpPage, cEdCharaExcBmp> {
 public:
  cCharaExcBmpPage(WORD templateId, cWindow* parent, cModelessManager* manager);
};

class cSwordTypePage : public cDatabasePage<cSwordTypePage, cEdSwordType> {
 public:
  cSwordTypePage(WORD templateId, cWindow* parent, cModelessManager* manager);
};

class cEffectPage : public cDatabasePage<cEffectPage, cEdEffect> {
 public:
  cEffectPage(WORD templateId, cWindow* parent, cModelessManager* manager);
};

class cCharaEffectPage : public cDatabasePage<cCharaEffectPage, cEdCharaEffect> {
 public:
  cCharaEffectPage(WORD templateId, cWindow* parent, cModelessManager* manager);
};

class cScrEffectPage : public cDatabasePage<cScrEffectPage, cEdScrEffect> {
 public:
  cScrEffectPage(WORD templateId, cWindow* parent, cModelessManager* manager);
};

class cPicturePage : public cDatabasePage<cPicturePage, cEdPicture> {
 public:
  cPicturePage(WORD templateId, cWindow* parent, cModelessManager* manager);
};

class cSoundPage : public cDatabasePage<cSoundPage, cEdSound> {
 public:
  cSoundPage(WORD templateId, cWindow* parent, cModelessManager* manager);
};

class cBgmPage : public cDatabasePage<cBgmPage, cEdBgm> {
 public:
  cBgmPage(WORD templateId, cWindow* parent, cModelessManager* manager);
};
