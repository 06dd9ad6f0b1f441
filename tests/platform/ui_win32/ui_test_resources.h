// Ids of the test program's resources.
#pragma once

#define IDD_TEST_DIALOG 200
#define IDC_TEST_BUTTON 1001
#define IDC_TEST_EDIT 1002
