// Ids of the owner-lists test template: a page holding the list boxes of the event palette,
// the event dialog, the stage settings' basic page and the bitmap tool under their own ids.
#pragma once

#define IDD_OWNER_LISTS_TEST 640
