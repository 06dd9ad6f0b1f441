// Ids of the harness's resources.
#pragma once

#define IDD_HARNESS_COMMON 300
#define IDD_HARNESS_GRID 301
#define IDC_HARNESS_VIDEO 1000
