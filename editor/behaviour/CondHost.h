// Which record data window the condition dialogs serve: the subjects a condition names depend on
// it, and the condition dialogs open over the condition list of its page in use. The data
// windows answer the question through one installed query; without one the editing context's
// open data windows tell the kind and there is no list to place a dialog on.
#pragma once

class cControl;

enum CondHostKind { kCondHostNone = 0, kCondHostBlock, kCondHostChara, kCondHostItem };

struct cCondHost {
  int nKind = kCondHostNone;
  // Item window only: its second page is selected and that page's flow command panel is open
  // (a flow is edited from the item's effect commands).
  int bItemFlowPanel = 0;
  // The condition list of the page in use; null when there is none to place a dialog on.
  const cControl* lpCondList = nullptr;
};

using CondHostQuery = cCondHost (*)();

// Installs the query of the data windows; null goes back to the editing context.
void SetCondHostQuery(CondHostQuery query);
// The open data window as the installed query (or the editing context) tells it.
cCondHost CurrentCondHost();
