// Identities of the vector-map control: its type library, interfaces and
// classes, the dispatch ids of the GM methods and the ids of the events.
#pragma once

#include <windows.h>

#include <oaidl.h>

namespace quillon {

// COM registration identities of the library, the interfaces and the control class. Hosts that
// were built or registered against these values can no longer find the control if any of them
// changes.
constexpr GUID kLibraryId = {0x4A2FDAAF, 0xF6D7, 0x4E71, {0x87, 0x62, 0x01, 0x7A, 0x18, 0xB0, 0x97, 0x93}};
constexpr IID kDispatchIid = {0x09BB6243, 0x7F58, 0x4785, {0x81, 0xE8, 0x15, 0x97, 0xE1, 0x20, 0xF6, 0xBC}};
constexpr IID kEventsIid = {0x7F4A8DCD, 0xD79B, 0x4C47, {0xB2, 0x6D, 0x3E, 0xB3, 0xB0, 0x06, 0xC7, 0x16}};
constexpr CLSID kClassId = {0xF89ED266, 0x5BFA, 0x4A1C, {0x81, 0xE8, 0x32, 0x55, 0x91, 0x8E, 0xEF, 0x0F}};
constexpr CLSID kPageClassId = {0xFF8AEA1C, 0x6676, 0x432B, {0xA0, 0xEB, 0x21, 0xB9, 0x0B, 0xF7, 0xE4, 0xAA}};
// Names under which the control and its property page are created by ProgId.
constexpr const wchar_t* kProgId = L"QUILLON.QuillonCtrl.1";
constexpr const wchar_t* kPageProgId = L"QUILLON.QuillonPropPage.1";

// Recompose on resize, can't link inside, inside-out, activate when
// visible, set client site first.
constexpr DWORD kMiscStatus = 0x20191;

// Members of _DQuillon.
enum Dispid : DISPID {
    // Dispatch ids that hosts call by number. Each must match the type library and its row in
    // CQuillonCtrl::kMembers, and the case for that id in whichever handler answers it.
    kGMSethtmlfilepath = 1,
    kGMOpenmeasuredistance = 2,
    kGMClosemeasuredistance = 3,
    kGMOpenframezoom = 4,
    kGMCloseframezoom = 5,
    kGMOpenmeasurearea = 6,
    kGMClosemeasurearea = 7,
    kGMGeographychange = 8,
    kGMDrawpoint = 9,
    kGMDeletepoint = 10,
    kGMDeleteallpoints = 11,
    kGMDrawline = 12,
    kGMDeleteline = 13,
    kGMDrawarea = 14,
    kGMDeletearea = 15,
    kGMDeletealltrail = 16,
    kGMSetcurrenttool = 17,
    kGMGetdistancebylnglats = 18,
    kGMGetlnglatbygeography = 19,
    kGMGetgeographybylnglat = 20,
    kGMGetdistancelnglattoline = 21,
    kGMChecklnglatinarea = 22,
    kGMGetcurrenttool = 23,
    kGMSetmapcenter = 24,
    kGMSetmapzoom = 25,
    kGMGetmapcurrentrange = 26,
    kGMAddoverviewmapcontrol = 27,
    kGMDeleteoverviewcontrol = 28,
    kGMSavecurrentmaptobmp = 29,
    kGMMapzoomout = 30,
    kGMMapzoomin = 31,
    kGMVehicledrawtrack = 32,
    kGMVehiclesetareapts = 33,
    kGMVehiclesettrackpts = 34,
    kGMVehiclegetareastate = 35,
    kGMVehiclegettrackstate = 36,
    kGMVehicleremovetrack = 37,
    kGMVehicleremovealltrack = 38,
    kGMVehicleplaybacktrack = 39,
    kGMVehiclesetplaybacktrackparameter = 40,
    kGMVehiclestopplaybacktrack = 41,
    kGMVehiclefindtrackinmap = 42,
    kGMVehicledrawsimulatefirstpt = 43,
    kGMVehicleopendrawsimulatetrack = 44,
    kGMVehicleclosedrawsimulateteack = 45,
    kGMVehicleopenframeselect = 46,
    kGMVehiclecloseframeselect = 47,
    kGMVehicleopendrawtrail = 48,
    kGMVehicleclosedrawtrail = 49,
    kGMVehicledrawtrail = 50,
    kGMVehicledeleteonetrail = 51,
    kGMVehicledeletealltrail = 52,
    kGMVehiclesetfollowptsnum = 53,
    kGMVehiclesetzerospeed = 54,
    kGMVehiclesettrackdistance = 55,
    // Run answers this id without setting any result.
    kGMSetInternetProxy = 56,
    kGMDrawpointEx = 57,
    kGMDrawpointbyexcel = 58,
    // Stores the show level given by the host in point_show_level_ and answers 1.
    kGMSetpointshowlevel = 59,
    kGMGeographytogeographys = 60,
    kGMNotifyshowpoint = 61,
    kGMCorrectToError = 62,
    // This id and the next copy the coordinates unchanged into the by-reference arguments.
    kGMErrorToCorrect = 63,
    kGMDrawpointEx2 = 64,
    kGMFromContainerPixelToLatLng = 65,
    kGMFromLatLngToContainerPixel = 66,
    kGMDrawlineEx = 67,
    kGMCloseTipWindow = 68,
};

// Events of _DQuillonEvents.
enum EventId : DISPID {
    // Event ids passed to FireEvent; each must match _DQuillonEvents in the type library.
    kOnGMHtmlinitfinished = 1,
    // Fired by the substring search in RunGeography with the text and a found flag.
    kOnGMGeographychange = 2,
    kOnGMToolused = 3,
    kOnGMLnglattogeography = 4,
    kOnGMGeographytolnglat = 5,
    // Fired from a pop-up link of kind 4 with the object key and the shown text.
    kOnGMHyperlinkclick = 6,
    // Fired from a pop-up link of kind 2; kind 3 fires kOnGMVehiclePlaybackvideo instead.
    kOnGMVehiclevideolink = 7,
    kOnGMVehiclesimulatetrack = 8,
    kOnGMVehicleframeselect = 9,
    kOnGMVehicledrawtrail = 10,
    kOnGMVehicleareastatechange = 11,
    // Fired from pop-up link kind 1; link kind 0 fires kOnGMVehiclerequesttrack.
    kOnGMVehiclerequestarea = 12,
    kOnGMVehiclerequesttrack = 13,
    kOnGMVehicletrackstatechange = 14,
    kOnGMVehiclePlaybackvideo = 15,
    kOnGMHtmlError = 16,
    kOnGMdbclickpoint = 17,
    kOnGMgeographytogeographys = 18,
    kOnGMclickpoint = 19,
    kOnGMRClickMap = 20,
    kOnGMRClickMarker = 21,
};

} // namespace quillon
