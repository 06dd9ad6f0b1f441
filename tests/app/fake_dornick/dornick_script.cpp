/*
 * Answers the disk-access DC_* exports and the FAKEDC_* controls from one process-wide State,
 * guarded by a single mutex. Each export records itself through Call, which answers first from the
 * function's queue, then from its standing script, and otherwise from a default chosen per
 * function. One condition variable, released, wakes both held searches and held downloads; every
 * hold change, reset and cancel notifies it. DC_InitDisk advances a generation that file readers
 * compare with their own. DC_SearchRecords and DC_LogInfo hand out lists of pointers into copies
 * the State owns, rebuilt by their next call.
 */
#include "dornick_script.h"
#include "scripted_call.h"

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// One scripted answer: the return value and the system's last error to set with it.
struct Script
{
    long result;
    DWORD last_error;
};

struct State
{
    // Results taken, one per call, before the standing script.
    std::map<std::string, std::vector<Script>> queued;
    // Percents of the total that each download reports to its callback before it waits.
    std::vector<std::uint32_t> download_percents;
    // Every DC_InitDisk starts a new one; vehicle-disk files of an earlier
    // one read nothing.
    long generation = 0;
    std::mutex lock;
    std::condition_variable released;
    std::string journal;
    std::map<std::string, Script> scripts;
    // Copies of the added records; each search copies them again into handed, so a caller's list
    // never points at these.
    std::vector<std::unique_ptr<SDiskFileInfo>> added;
    // What the last search handed out, the library's until DC_Destory.
    std::vector<std::unique_ptr<SDiskFileInfo>> handed;
    // Pointers into handed, given out by DC_SearchRecords and emptied by DC_Destory with bit 1.
    DiskFileList list;
    // The device log's items; DC_LogInfo hands out a list of them.
    std::vector<std::unique_ptr<LogListData>> log_items;
    // Pointers into log_items, rebuilt by each DC_LogInfo.
    LogList log;
    bool hold = false;
    // Searches now inside the hold wait of DC_SearchRecords.
    long waiting = 0;
    // 0 lets downloads through; 1 holds them until released or cancelled; 2 holds them until
    // released.
    long download_hold = 0;
    long downloads_waiting = 0;
    // Set by DC_CancelDownload and cleared when a download begins.
    bool download_cancelled = false;
    // The answer of DC_GetLastError: the error of the last scripted answer, shared by all threads.
    DWORD last_error = 0;
};

State& S()
{
    static State* state = new State; // outlives every caller's thread
    return *state;
}

// Journals the call; true with *out when a script names the function.
bool Call(const char* function, const std::string& args, Script* out)
{
    // Every call is recorded, scripted or not. A queued answer is used once and goes before the
    // standing one. For example, QueueResult(f, 0, 5) then SetResult(f, 1, 0) gives 0 with error
    // 5, then 1 with error 0 from then on. Without any script, *out and the last error stay
    // untouched.
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    s.journal += std::string(function) + "(" + args + ")\n";
    auto queued = s.queued.find(function);
    if (queued != s.queued.end() && !queued->second.empty()) {
        *out = queued->second.front();
        queued->second.erase(queued->second.begin());
        s.last_error = out->last_error;
        // The system's last error belongs to each thread, so it reaches the thread that made the
        // call.
        SetLastError(out->last_error);
        return true;
    }
    const auto found = s.scripts.find(function);
    if (found == s.scripts.end())
        return false;
    *out = found->second;
    s.last_error = out->last_error;
    SetLastError(out->last_error);
    return true;
}

std::string Narrow(const wchar_t* text)
{
    // Keeps ASCII and turns each wider character into '?', so L"aé" becomes "a?"; a null text
    // gives an empty string.
    std::string out;
    for (; text && *text; ++text)
        out += *text < 128 ? static_cast<char>(*text) : '?';
    return out;
}

// Waits while downloads are held: with 1 until released or cancelled, with
// 2 until released.
void WaitWhileDownloadsHeld()
{
    State& s = S();
    std::unique_lock<std::mutex> guard(s.lock);
    ++s.downloads_waiting;
    // With hold 0 it passes at once, with 1 it passes once a cancel came, and with 2 only a
    // release frees it. The count lets a test poll FAKEDC_DownloadsWaiting until a download has
    // reached this wait.
    s.released.wait(guard,
                    [&s] { return s.download_hold == 0 || (s.download_hold == 1 && s.download_cancelled); });
    --s.downloads_waiting;
}

// What a cancelled download answers, as the library's does: a .tqv copy
// -3; an AVI -6 while its blocks are read, but 1 once the last block is in
// (the cancel then only cuts the engine's writing short).
long CancelledAnswer(bool avi, bool last_block_in)
{
    if (!avi)
        return -3;
    return last_block_in ? 1 : -6;
}

// Reports the set percents of the total, waits while downloads are held,
// then answers as scripted (the last error stays the script's), or as a
// cancelled download when DC_CancelDownload came since the download began:
// like the library, it forgets an earlier cancel when it begins. An AVI's
// file is made first, as the engine's conversion makes it.
long Download(const char* function, const wchar_t* base, const wchar_t* source, std::uint32_t total,
              DownloadProgressCallback callback, void* user)
{
    const bool avi = std::strcmp(function, "DC_DownloadAvi") == 0;
    State& s = S();
    std::vector<std::uint32_t> percents;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        // Forgets a cancel made before this download began. The percents are copied under the lock
        // so the callbacks below run without it: a callback that calls DC_CancelDownload takes the
        // same lock.
        s.download_cancelled = false;
        percents = s.download_percents;
    }
    if (avi) {
        // Creates base + ".avi" with four bytes. A file that cannot be created is skipped, and the
        // download goes on.
        const HANDLE file = CreateFileW((std::wstring(base ? base : L"") + L".avi").c_str(), GENERIC_WRITE, 0,
                                        nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            DWORD written = 0;
            WriteFile(file, "RIFF", 4, &written, nullptr);
            CloseHandle(file);
        }
    }
    for (const std::uint32_t percent : percents)
        if (callback)
            callback(0, total, static_cast<std::uint32_t>(std::uint64_t(total) * percent / 100), user);
    WaitWhileDownloadsHeld();
    // The scripted answer is taken, and recorded, even when a cancel then replaces it.
    const long result =
        ScriptedCall(function, Narrow(base) + "," + Narrow(source) + "," + std::to_string(total), 1);
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.download_cancelled)
        return result;
    // A cancelled download clears the last error, whatever the script had set.
    s.last_error = 0;
    SetLastError(0);
    // The last block counts as in only when the last reported percent is 100 or more. A cancelled
    // AVI with percents {50, 100} answers 1, with {50} or none -6; a cancelled .tqv copy always
    // answers -3.
    return CancelledAnswer(avi, !percents.empty() && percents.back() >= 100);
}

} // namespace

// The scripted result when a script names the function, otherwise the caller's default.
long ScriptedCall(const char* function, const std::string& args, long otherwise)
{
    Script script{};
    return Call(function, args, &script) ? script.result : otherwise;
}

extern "C" {

// With no buffer or a zero size it only returns the length and keeps the journal. Otherwise it
// copies at most size - 1 bytes and empties the whole journal. A 10-byte journal into a size of 4
// copies 3 bytes, returns 10 and loses the other 7.
std::uint32_t __stdcall FAKEDC_TakeJournal(char* buffer, std::uint32_t size)
{
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    const std::uint32_t length = static_cast<std::uint32_t>(s.journal.size());
    if (buffer && size > 0) {
        const std::uint32_t n = length < size - 1 ? length : size - 1;
        std::memcpy(buffer, s.journal.data(), n);
        buffer[n] = '\0';
        s.journal.clear();
    }
    return length;
}

void __stdcall FAKEDC_SetResult(const char* function, long result, DWORD last_error)
{
    std::lock_guard<std::mutex> guard(S().lock);
    // Replaces any earlier standing script of the function; queued answers still go first.
    S().scripts[function] = Script{result, last_error};
}

void __stdcall FAKEDC_AddRecord(const SDiskFileInfo* record)
{
    std::lock_guard<std::mutex> guard(S().lock);
    S().added.push_back(std::unique_ptr<SDiskFileInfo>(new SDiskFileInfo(*record)));
}

void __stdcall FAKEDC_AddLogItem(const LogListData* item)
{
    std::lock_guard<std::mutex> guard(S().lock);
    S().log_items.push_back(std::unique_ptr<LogListData>(new LogListData(*item)));
}

void __stdcall FAKEDC_HoldSearch(long hold)
{
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    // Any nonzero value holds; a release wakes every waiting search to check again.
    s.hold = hold != 0;
    if (!s.hold)
        s.released.notify_all();
}

long __stdcall FAKEDC_SearchesWaiting()
{
    std::lock_guard<std::mutex> guard(S().lock);
    return S().waiting;
}

void __stdcall FAKEDC_HoldDownloads(long hold)
{
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    // Every change wakes the waiting downloads, so each one checks its wait condition against the
    // new value.
    s.download_hold = hold;
    s.released.notify_all();
}

long __stdcall FAKEDC_DownloadsWaiting()
{
    std::lock_guard<std::mutex> guard(S().lock);
    return S().downloads_waiting;
}

// Keeps the generation, the handed list, the waiting counts and the cancel flag. Only a release of
// a hold and the scripts, records, items and journal are undone.
void __stdcall FAKEDC_Reset()
{
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    s.journal.clear();
    s.scripts.clear();
    s.queued.clear();
    s.download_percents.clear();
    s.added.clear();
    s.log_items.clear();
    s.log.clear();
    s.hold = false;
    s.download_hold = 0;
    s.last_error = 0;
    s.released.notify_all();
}

long __stdcall FAKEDC_Generation()
{
    std::lock_guard<std::mutex> guard(S().lock);
    return S().generation;
}

void __stdcall FAKEDC_QueueResult(const char* function, long result, DWORD last_error)
{
    std::lock_guard<std::mutex> guard(S().lock);
    S().queued[function].push_back(Script{result, last_error});
}

void __stdcall FAKEDC_SetDownloadPercents(const std::uint32_t* percents, std::uint32_t count)
{
    std::lock_guard<std::mutex> guard(S().lock);
    S().download_percents.assign(percents, percents + count);
}

long __stdcall DC_InitDisk()
{
    {
        std::lock_guard<std::mutex> guard(S().lock);
        // The generation advances before the script is read, so even a scripted failure makes
        // earlier vehicle-disk readers stale.
        ++S().generation;
    }
    return ScriptedCall("DC_InitDisk", "", 1);
}

// Waits out a hold before recording itself, so a held search shows in the journal only once
// released. It then frees the previous list and copies the added records again. Without a script
// it returns the record count: three added records give 3.
long __stdcall DC_SearchRecords(long channels, const wchar_t*, const wchar_t*, DiskFileList** out)
{
    State& s = S();
    {
        std::unique_lock<std::mutex> guard(s.lock);
        // Counted so FAKEDC_SearchesWaiting and DC_Destory can see a search stopped at the hold.
        ++s.waiting;
        s.released.wait(guard, [&s] { return !s.hold; });
        --s.waiting;
    }
    Script script{};
    const bool scripted = Call("DC_SearchRecords", std::to_string(channels), &script);
    std::lock_guard<std::mutex> guard(s.lock);
    s.handed.clear();
    s.list.clear();
    for (const auto& record : s.added) {
        s.handed.push_back(std::unique_ptr<SDiskFileInfo>(new SDiskFileInfo(*record)));
        s.list.push_back(s.handed.back().get());
    }
    if (out)
        *out = &s.list;
    return scripted ? script.result : static_cast<long>(s.list.size());
}

long __stdcall DC_QueryRecords(long disk, long channel, const wchar_t* begin, const wchar_t* end, long type,
                               QueryList** out)
{
    // Never hands out a list; the answer is the script's or 0.
    if (out)
        *out = nullptr;
    return ScriptedCall("DC_QueryRecords",
                        std::to_string(disk) + "," + std::to_string(channel) + "," + Narrow(begin) + "," +
                            Narrow(end) + "," + std::to_string(type),
                        0);
}

// Rebuilds the log from the added items on every call. With items the default answer is 1 and *out
// gets the list; without, 0 and null. A scripted answer changes the return value but not the list.
int __stdcall DC_LogInfo(LogList** out)
{
    State& s = S();
    bool any = false;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        s.log.clear();
        for (const auto& item : s.log_items)
            s.log.push_back(item.get());
        any = !s.log.empty();
    }
    if (out)
        *out = any ? &s.log : nullptr;
    return static_cast<int>(ScriptedCall("DC_LogInfo", "", any ? 1 : 0));
}

// Always recorded; its script's result is dropped. Only bit 1 frees the search list, so
// DC_Destory(2) only records the call.
void __stdcall DC_Destory(int what)
{
    Script script{};
    Call("DC_Destory", std::to_string(what), &script);
    if (what & 1) {
        State& s = S();
        bool under_search = false;
        {
            std::lock_guard<std::mutex> guard(s.lock);
            // A search counts as running only while held and waiting; a freed list with no search
            // at the hold is simply emptied.
            under_search = s.hold && s.waiting > 0;
            s.list.clear();
            s.handed.clear();
        }
        // The library's search list is the one its running search fills:
        // a use after free there, an end of the process with code 3 here.
        if (under_search) {
            std::fprintf(stderr, "DC_Destory(%d) freed the list of a running search\n", what);
            std::fflush(stderr);
            // Ends the process at once with code 3, so the test run fails at this call.
            TerminateProcess(GetCurrentProcess(), 3);
        }
    }
}

long __stdcall DC_DownloadByFile(long disk, long partition, const wchar_t* day, long channel,
                                 const wchar_t* file_name, const wchar_t* local_path)
{
    return ScriptedCall("DC_DownloadByFile",
                        std::to_string(disk) + "," + std::to_string(partition) + "," + Narrow(day) + "," +
                            std::to_string(channel) + "," + Narrow(file_name) + "," + Narrow(local_path),
                        1);
}

long __stdcall DC_DownloadTqv(const wchar_t* base, const wchar_t* source, std::uint32_t total,
                              DownloadProgressCallback callback, void* user)
{
    return Download("DC_DownloadTqv", base, source, total, callback, user);
}

long __stdcall DC_DownloadAvi(const wchar_t* base, const wchar_t* source, std::uint32_t total,
                              DownloadProgressCallback callback, void* user)
{
    return Download("DC_DownloadAvi", base, source, total, callback, user);
}

// Recorded, then sets the flag and wakes downloads held with 1. The next download to begin clears
// the flag, so a cancel made before it began has no effect on it.
void __stdcall DC_CancelDownload()
{
    Script script{};
    Call("DC_CancelDownload", "", &script);
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    s.download_cancelled = true;
    s.released.notify_all();
}

long __stdcall DC_GetDownloaded()
{
    return ScriptedCall("DC_GetDownloaded", "", 0);
}

std::uint32_t __stdcall DC_GetLastError()
{
    std::lock_guard<std::mutex> guard(S().lock);
    return S().last_error;
}

// The path is recorded as given; without a script the answer is 0.
long __stdcall DC_Test(const char* path)
{
    return ScriptedCall("DC_Test", path ? path : "", 0);
}

} // extern "C"
