/*
 * Turns a palette record into a local item, marked as appeared, that lasts just for the taking.
 */
#include "game/runtime/AcquireItem.h"

#include "game/runtime/ItemCommands.h"
#include "game/runtime/ItemObject.h"

int AcquirePaletteItem(int source, int index, cChara& chara) {
  const cEdItem* record = GetPaletteItem(source, index);
  if (!record) return 0;
  cItemObject item;
  item.Init(*record, 0, 0);
  item.m_bAppeared = 1;
  return AcquireItem(&item, chara);
}
