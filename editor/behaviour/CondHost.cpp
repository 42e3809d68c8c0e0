#include "editor/behaviour/CondHost.h"

#include "editor/framework/EditingContext.h"

namespace {
CondHostQuery s_lpQuery = nullptr;

// At most one kind has an open window; they are tested in the order block, character, item.
cCondHost DocumentHost() {
  const cEditingContext& context = g_EditingContext;
  cCondHost host;
  if (context.OpenDataWindow(kDataBlock))
    host.nKind = kCondHostBlock;
  else if (context.OpenDataWindow(kDataChara))
    host.nKind = kCondHostChara;
  else if (context.OpenDataWindow(kDataItem))
    host.nKind = kCondHostItem;
  return host;
}
}  // namespace

void SetCondHostQuery(CondHostQuery query) { s_lpQuery = query; }

cCondHost CurrentCondHost() { return s_lpQuery ? s_lpQuery() : DocumentHost(); }
