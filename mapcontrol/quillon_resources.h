// Resource ids of Quillon.ocx.
#pragma once

#define IDS_QUILLON 1
#define IDS_QUILLON_PPG 2
#define IDS_QUILLON_PPG_CAPTION 200
#define IDB_QUILLON 1
#define IDD_PROPPAGE_QUILLON 201
#define IDC_MAPX 300
