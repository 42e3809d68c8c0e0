/*
 * Hands the item page's sound labels and preview to the shared database helpers, with g_Database
 * as the source.
 */
#include "editor/pages/ItemSoundCombo.h"

#include "editor/framework/SelectionLabels.h"
#include "model/Database.h"

void MakeItemSoundLabels(std::vector<std::string>& labels) { MakeDbLabels(labels, g_Database, DbLabels::kSoundOrNone); }

void PlayItemSound(HWND notifyWnd, int entry) { PlayDatabaseSound(notifyWnd, entry); }
