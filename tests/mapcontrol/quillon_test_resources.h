/*
 * Defines the ids of the test program's map window dialog and of the vector map item it holds.
 */
#pragma once

#define IDD_MAP_WINDOW 100
#define IDC_VECTOR_MAP 1000
