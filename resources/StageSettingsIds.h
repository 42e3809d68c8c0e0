// Ids of the stage settings templates (resources/StageSettings.rc). The controls of the pages
// carry their own numbers, listed by the pages' binding tables.
#pragma once

#define IDD_STAGE_BACK 136
#define IDD_STAGE_BASIC 144
#define IDD_STAGE_ADVANCED 241
#define IDD_STAGE_ADVANCED2 242

// The sixteen box labels of the second advanced page, in the order of its table.
#define IDC_HIT_BOX_LABEL_FIRST 1600
