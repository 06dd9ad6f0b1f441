// A stand-in for the disk-access library in tests of the main program: its
// DC_* exports journal each call and return scripted results, with the
// system's last error a test chooses, and the search hands out the records
// a test added. A test can hold the search, as a disk that stops answering
// would.
#pragma once

#include "diskaccess/dornick_api.h"

#include <windows.h>

extern "C" {

// Copies the journal since the last take ("DC_SearchRecords(16)\n" per call)
// into buffer and empties it; the journal's length in bytes.
std::uint32_t __stdcall FAKEDC_TakeJournal(char* buffer, std::uint32_t size);
// Every later call of the named function returns result and leaves
// last_error as the system's last error and DC_GetLastError's answer.
// DC_SearchRecords without a script returns the number of added records.
void __stdcall FAKEDC_SetResult(const char* function, long result, DWORD last_error);
// The next call of the named function returns result with last_error;
// queued results go before the standing one, in order.
void __stdcall FAKEDC_QueueResult(const char* function, long result, DWORD last_error);
// Advanced by every DC_InitDisk.
long __stdcall FAKEDC_Generation();
// Every download reports these percents of its total before it answers;
// one cancelled since it began answers as the library's: -3 for a .tqv
// copy, -6 for an AVI, or 1 for an AVI whose last percent was 100. An AVI
// download writes its file first.
void __stdcall FAKEDC_SetDownloadPercents(const std::uint32_t* percents, std::uint32_t count);
// A copy of the record joins the search's result.
void __stdcall FAKEDC_AddRecord(const SDiskFileInfo* record);
// A copy of the item joins the device log that DC_LogInfo hands out (1
// while it holds any, else 0 and no list).
void __stdcall FAKEDC_AddLogItem(const LogListData* item);
// While held, DC_SearchRecords waits; releasing lets waiting searches go on.
// DC_Destory of the search list while a held search waits ends the process
// with code 3: the library frees the list that its running search fills.
void __stdcall FAKEDC_HoldSearch(long hold);
// Searches inside DC_SearchRecords now.
long __stdcall FAKEDC_SearchesWaiting();
// While held (1), a download waits after its percents until released or
// cancelled, and a cancel makes it answer as a cancelled one; held
// with 2, it waits for the release alone, as over a disk that stopped
// answering. 0 releases the waiting downloads.
void __stdcall FAKEDC_HoldDownloads(long hold);
// Downloads waiting now.
long __stdcall FAKEDC_DownloadsWaiting();
// CFileRead reads PC files for both types; a vehicle-disk file opened
// before the last DC_InitDisk reads nothing, as after a real re-scan. Its
// format_disk journals "format_disk(<disk>)" and answers 1 (no disk) unless
// scripted.
// Forgets the scripts, records, log items, journal and hold.
void __stdcall FAKEDC_Reset();

} // extern "C"
