// Resource ids of Quillon.ocx.
#pragma once

// These ids name the control's strings, bitmaps and property page; the map page's and the pop-up's
// ids follow in their own groups.
#define IDS_QUILLON 1
#define IDS_QUILLON_PPG 2
#define IDS_QUILLON_PPG_CAPTION 200
#define IDB_QUILLON 1
#define IDD_PROPPAGE_QUILLON 201
#define IDC_MAPX 300

// The map host page's own controls.
#define IDC_ZOOM_SLIDER 205
#define IDC_PAN_UP 206
#define IDC_PAN_DOWN 207
#define IDC_PAN_LEFT 208
#define IDC_PAN_RIGHT 209
#define IDC_WHOLE_MAP 210
#define IDC_ZOOM_IN 211
#define IDC_ZOOM_OUT 212
#define IDC_STATUS_TEXT 213
#define IDB_SLIDER_CHANNEL 202
#define IDB_SLIDER_THUMB 203
#define IDB_WHOLE_MAP 226
#define IDB_PAN_DOWN 227
#define IDB_PAN_LEFT 228
#define IDB_PAN_RIGHT 230
#define IDB_PAN_UP 233
#define IDB_ZOOM_OUT 234
#define IDB_ZOOM_IN 235

// The info pop-up.
#define IDD_TOOL_TIP 204
// The pop-up's control ids take the same values as some of the host page's controls (202 to 206);
// they do not clash because each control is looked up within its own dialog.
#define IDC_TIP_LINKS 202
#define IDC_TIP_TITLE 203
#define IDC_TIP_POSITION 204
#define IDC_TIP_DETAILS 205
#define IDC_TIP_AREA_TRACK 206
#define IDB_TIP_BACKGROUND 205
#define IDB_TIP_CLOSE_DOWN 206
#define IDB_TIP_CLOSE 207
