// Ids of the control tests' resources.
#pragma once

#define IDD_CONTROL_HOST 400
