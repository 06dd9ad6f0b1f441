// Ids of the application tests' resources.
#pragma once

#define IDD_COMMON_TEST 300
#define IDC_SKIN_BUTTON 1050
#define IDB_MISSING 9999
