// Ids of the message-filter tests' resources.
#pragma once

#define IDA_FILTER_TEST 700
#define IDM_FILTER_F5 701
