// Ids of the harness's resources.
#pragma once

#define IDD_HARNESS_COMMON 300
