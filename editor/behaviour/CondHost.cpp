#include "editor/behaviour/CondHost.h"

#include "editor/stage/StageDocument.h"

namespace {
CondHostQuery s_lpQuery = nullptr;

// At most one of the three pointers is set; they are tested in the order block, character, item.
cCondHost DocumentHost() {
  cCondHost host;
  if (g_StageDocument.m_pBlockDataWindow)
    host.nKind = kCondHostBlock;
  else if (g_StageDocument.m_pCharaDataWindow)
    host.nKind = kCondHostChara;
  else if (g_StageDocument.m_pItemDataWindow)
    host.nKind = kCondHostItem;
  return host;
}
}  // namespace

void SetCondHostQuery(CondHostQuery query) { s_lpQuery = query; }

cCondHost CurrentCondHost() { return s_lpQuery ? s_lpQuery() : DocumentHost(); }
