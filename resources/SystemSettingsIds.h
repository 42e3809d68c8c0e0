// Ids of the system settings sheet's page templates (resources/SystemSettings.rc). The controls
// of the pages carry their own numbers, listed by the pages' binding tables.
#pragma once

#define IDD_SYSTEM_PAGE1 248
#define IDD_SYSTEM_PAGE2 277
#define IDD_SYSTEM_PAGE3 249
#define IDD_SYSTEM_PAGE4 250
#define IDD_SYSTEM_PAGE5 251
#define IDD_SYSTEM_PAGE6 272

// The page's icon at the top left (hidden when the page opens) and the font preview of page 1.
#define IDC_SYSTEM_PAGE_ICON 1075
#define IDC_FONT_PREVIEW 1076
