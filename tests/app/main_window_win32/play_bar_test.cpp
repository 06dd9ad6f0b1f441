// The play bar and its pop-ups in the main window, against the journal
// engine: the buttons' commands, the speed and cut menus chosen with keys,
// and the colour and volume values the pop-ups hand to the engine.
#include "app/core/app_messages.h"
#include "app/core/settings.h"
#include "app/dialogs/file_list_dlg.h"
#include "app/dialogs/play_bar_dlg.h"
#include "app/dialogs/quick_position_dlg.h"
#include "app/dialogs/video_filter_choice.h"
#include "app/dialogs/video_property_dlg.h"
#include "main_window_fixture.h"
#include "menu_keys.h"
#include "player_fixture.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <sstream>

#include <commctrl.h>

namespace {

using namespace main_window_test;
using kestrin::CPlayBarDlg;
using player_test::Lines;
using player_test::TakeJournal;

// The journal's lines that begin with text.
std::size_t Count(const std::string& journal, const std::string& text)
{
    // Counts only matches that start a line, so a call named inside another line's arguments is
    // not counted. For example, "PLAY_Fast(101)\nX PLAY_Fast(101)\n" counts 1.
    std::size_t count = 0;
    // The search goes on from one past the last hit, so matches that overlap are still found.
    for (std::size_t at = journal.find(text); at != std::string::npos; at = journal.find(text, at + 1))
        count += at == 0 || journal[at - 1] == '\n';
    return count;
}

// The journal less the synchronisation thread's calls, which come every 10 ms.
std::string WithoutSync(const std::string& journal)
{
    std::string rest;
    std::size_t at = 0;
    while (at < journal.size()) {
        // find returns npos for a last line with no newline, and min clamps that to the size, so
        // the last line is still handled.
        const std::size_t end = std::min(journal.find('\n', at), journal.size());
        static const std::string kSync = "PLAY_Synchronous(";
        // compare checks only the start of the line, and it clamps at the end of the string, so a
        // short last line simply fails to match.
        if (journal.compare(at, kSync.size(), kSync) != 0)
            rest += journal.substr(at, end - at + 1);
        // Steps past the newline onto the next line's first character.
        at = end + 1;
    }
    return rest;
}

// The opens of a port that an earlier open of it left unstopped: the engine
// refuses them, as it closes no port that plays.
std::vector<std::string> OpensOfUnstoppedPorts(const std::string& journal)
{
    std::set<std::string> unstopped;
    std::vector<std::string> found;
    std::istringstream lines(journal);
    for (std::string line; std::getline(lines, line);) {
        // The port is the text between '(' and the first ',' or ')'. For example,
        // "PLAY_OpenFile(101,x)" gives the port "101".
        const std::size_t open = line.find('('), end = line.find_first_of(",)", open);
        // Lines that are not calls in the form name(args) are skipped.
        if (open == std::string::npos || end == std::string::npos)
            continue;
        const std::string call = line.substr(0, open), port = line.substr(open + 1, end - open - 1);
        // insert fails when the port is already in the set, which means an earlier open of it had
        // no PLAY_Stop since. Only such second opens are reported.
        if (call == "PLAY_OpenFile" && !unstopped.insert(port).second)
            found.push_back(line);
        else if (call == "PLAY_Stop")
            unstopped.erase(port);
    }
    return found;
}

// Each item's check and grey state of the menus this thread opens, as
// "c" checked, "g" grey, "-" neither, read when the menu is about to show.
std::vector<std::string> g_menuStates;
// This is a WH_CALLWNDPROC hook procedure. It sees each message sent to a window of the hooked
// thread, and it reads a menu when it gets WM_INITMENUPOPUP, before the menu is shown.
LRESULT CALLBACK RecordMenuStates(int code, WPARAM wp, LPARAM lp)
{
    // For this hook type, lp points to a CWPSTRUCT holding the message and its wParam.
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lp);
    if (code == HC_ACTION && call->message == WM_INITMENUPOPUP) {
        HMENU menu = reinterpret_cast<HMENU>(call->wParam);
        std::string states;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
            // Checked is tested first, so an item that is both checked and grey reads "c".
            states += (state & MF_CHECKED) ? 'c' : (state & MF_GRAYED) ? 'g' : '-';
        }
        g_menuStates.push_back(states);
    }
    // Hands the message on to the next hook, so the menu still opens as usual.
    return CallNextHookEx(nullptr, code, wp, lp);
}

class PlayBarTest : public MainWindowTest
{
  protected:
    // Finds the play bar through the window object that belongs to the main window's play bar
    // panel handle.
    CPlayBarDlg& Bar()
    {
        return *dynamic_cast<CPlayBarDlg*>(
            ui::Window::FromHandle(dialog->PanelWindow(kestrin::CKestrinDlg::Panel::kPlayBar)));
    }
    // Sends WM_COMMAND as a clicked button would, with BN_CLICKED and the button's own handle as
    // lParam.
    void Click(int id)
    {
        Bar().SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                          reinterpret_cast<LPARAM>(Bar().Button(id).Handle()));
    }
    // Clicks a menu button and, once its menu is open, types the keys.
    void ChooseFromMenu(int id, std::vector<WPARAM> keys)
    {
        // The main window is brought to the front before the menu opens, so that the menu opened
        // from the bar can take the typed keys.
        SetForegroundWindow(*dialog);
        // The keys are set up before Click because the menu opens during the click, and the keys
        // are typed into it once it is open.
        menu_keys::TypeIntoNextMenu(Bar(), std::move(keys));
        Click(id);
        Pump(50); // keys the menu left
    }
    // Two sections: channels 1 and 3 at 10:00, channel 1 at 11:00; the
    // first plays once the window is open.
    void OpenOnTwoSections()
    {
        // The 11:00 section holds only channel 1, so a playback of it opens a single file.
        for (const SDiskFileInfo& r :
             {DiskRecord(1, 10, 0, 10), DiskRecord(3, 10, 0, 10), DiskRecord(1, 11, 0, 10)})
            FAKEDC_AddRecord(&r);
        Open();
    }
    // Channels 1 and 3 play on ports 101 and 103. An ASSERT in this helper only returns from the
    // helper, so the calling test goes on.
    void MakeIndexesReady()
    {
        for (std::uint32_t port : {101u, 103u})
            FAKE_FireFileRef(port, 1);
        // Waits until the player reports that every index is built; the frame-precise choices
        // depend on this.
        ASSERT_TRUE(PumpUntil([this] { return dialog->Player()->AllIndexesReady(); }));
    }
    // Three sections of channels 1 and 3, at 10:00, 11:00 and 12:00.
    static void AddThreeSections()
    {
        // Six records in all: channels 1 and 3 in each of the three hours.
        for (int hour : {10, 11, 12})
            for (int channel : {1, 3}) {
                const SDiskFileInfo r = DiskRecord(channel, hour, 0, 10);
                FAKEDC_AddRecord(&r);
            }
    }
    // The window's play state and mode are the bar's from now on.
    void ShareTheBar()
    {
        // From here on, the fixture's panel calls pass the play state and the mode to the real
        // bar.
        panels.bar = &Bar();
        // The bar starts out playing and in the mode the fixture held before, so the bar and the
        // window agree before any step runs.
        Bar().SetPlayState(1);
        Bar().SetPlayMode(panels.mode);
    }
    // A fix on the channel that delivers GPS data, as the engine reports it.
    static void FireFix()
    {
        // The payload is 64 zero bytes. The two coordinates are written as 4-byte unsigned values
        // at offsets 4 and 8, in host byte order.
        std::vector<unsigned char> payload(64, 0);
        const std::uint32_t longitude = 410400000u, latitude = 81000000u;
        std::memcpy(payload.data() + 4, &longitude, 4);
        std::memcpy(payload.data() + 8, &latitude, 4);
        // The fix arrives on port 101, which is channel 1.
        FAKE_FireGps(101, payload.data(), static_cast<std::uint32_t>(payload.size()));
    }
    // The opened files of the section that plays, as journal lines.
    static std::vector<std::string> Opened(const std::string& journal)
    {
        return Lines(journal, "PLAY_OpenFile");
    }
    static HWND Item(HWND dialog_window, int id) { return GetDlgItem(dialog_window, id); }
    kestrin::CFileListDlg& FileList()
    {
        return *dynamic_cast<kestrin::CFileListDlg*>(
            ui::Window::FromHandle(dialog->PanelWindow(kestrin::CKestrinDlg::Panel::kFileList)));
    }
    // Searches the vehicle disk again and waits until its result is shown.
    void SearchAndShowTheResult()
    {
        // The count is taken before the search, so the wait needs a new SetFileListData call and
        // not one left over from opening the window.
        const std::size_t shown = panels.Calls("SetFileListData").size();
        dialog->StartSearch(kestrin::LoadText(L"Vehicle HDD"));
        ASSERT_TRUE(PumpUntil([&] { return panels.Calls("SetFileListData").size() > shown; }));
    }
    // The held search ends, its end waiting in the queue, and a newer one
    // starts, held too.
    void EndTheHeldSearchUnderANewerOne()
    {
        // Lets the held search finish; its WM_SEARCH_DONE is then posted to the main window.
        FAKEDC_HoldSearch(0);
        MSG done;
        const DWORD start = GetTickCount();
        // PM_NOREMOVE only checks the queue, so the end message stays there and is handled after
        // the newer search has started.
        while (!PeekMessageW(&done, *dialog, kestrin::WM_SEARCH_DONE, kestrin::WM_SEARCH_DONE, PM_NOREMOVE)) {
            // Gives up after 10 seconds. The unsigned subtraction still gives the time elapsed if
            // the tick count wraps around.
            ASSERT_LT(GetTickCount() - start, 10000u) << "the search did not end";
            Sleep(5);
        }
        // The newer search is held as well, so it is still running when the old search's end is
        // handled.
        FAKEDC_HoldSearch(1);
        dialog->StartSearch(kestrin::LoadText(L"Vehicle HDD"));
    }
    // One playback of channels 1 and 3 of the section that name holds: no
    // port was opened over one that played.
    void ExpectOnePlaybackOf(const wchar_t* name, const char* what, const std::string& journal)
    {
        // The engine fake counted no calls that it refused in the port's state.
        EXPECT_EQ(FAKE_StateRefusals(), 0u) << what << "\n" << journal;
        EXPECT_EQ(OpensOfUnstoppedPorts(journal), std::vector<std::string>{}) << what << "\n" << journal;
        // Player indexes 0 and 2 are the two channels the section plays, 1 and 3.
        EXPECT_TRUE(dialog->Player()->IsOpened(0) && dialog->Player()->IsOpened(2)) << what;
        const ui::WideString* first = dialog->Player()->FirstPath();
        // The first path that is open must contain the section's file name.
        EXPECT_TRUE(first && first->Find(name) != -1) << what;
    }
    static std::wstring TextOf(HWND window)
    {
        // The buffer holds 64 characters, so a longer text is cut short.
        wchar_t text[64] = {};
        GetWindowTextW(window, text, 64);
        return text;
    }
};

TEST_F(PlayBarTest, EightInTheFastForwardMenuPlaysEveryPlayingPortFourStepsFaster)
{
    OpenOnTwoSections();
    TakeJournal();
    // No item is highlighted when the menu opens, so the first Down lands on "2". Four Downs reach
    // "8", and Enter chooses it.
    ChooseFromMenu(kestrin::IDC_FORWARD, {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});
    EXPECT_EQ(Bar().PlayMode(), 1042);
    EXPECT_EQ(dialog->Player()->PlayMode(), 1042);
    const std::string journal = TakeJournal();
    // Each of the two playing ports gets exactly four PLAY_Fast calls.
    EXPECT_EQ(Count(journal, "PLAY_Fast(101)"), 4u) << journal;
    EXPECT_EQ(Count(journal, "PLAY_Fast(103)"), 4u) << journal;
}

TEST_F(PlayBarTest, FramePreciseSpeedsAreGreyUntilEveryIndexIsReady)
{
    OpenOnTwoSections();
    TakeJournal();
    // "50", the fifth entry, is grey: Enter chooses nothing and Esc closes.
    ChooseFromMenu(kestrin::IDC_FORWARD, {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN, VK_ESCAPE});
    // The mode the bar had before any choice stays unchanged, because the grey entry chose
    // nothing.
    EXPECT_EQ(Bar().PlayMode(), 1023);
    EXPECT_TRUE(Lines(TakeJournal(), "PLAY_Fast").empty());
    // The backward menu's first entry, "50", is grey too until the indexes are ready.
    ChooseFromMenu(kestrin::IDC_BACKWARD, {VK_DOWN, VK_RETURN, VK_ESCAPE});
    EXPECT_EQ(Bar().PlayMode(), 1023);

    MakeIndexesReady();
    TakeJournal();
    // With the indexes built, the same five Downs now choose "50".
    ChooseFromMenu(kestrin::IDC_FORWARD, {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});
    EXPECT_EQ(Bar().PlayMode(), 1044);
    EXPECT_EQ(dialog->Player()->PlayMode(), 1044);
}

TEST_F(PlayBarTest, SpeedMenusCheckTheBarsModeAndGreyWhatNeedsTheIndexes)
{
    OpenOnTwoSections();
    // The mode that "4" chooses is set first, so the forward menu must show "4" as checked.
    Bar().SetPlayMode(1041);
    g_menuStates.clear();
    // The hook is set on this thread only, so just the menus the bar opens here are recorded.
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, &RecordMenuStates, nullptr, GetCurrentThreadId());
    ChooseFromMenu(kestrin::IDC_FORWARD, {VK_ESCAPE});
    ChooseFromMenu(kestrin::IDC_BACKWARD, {VK_ESCAPE});
    ChooseFromMenu(kestrin::IDC_SLOW, {VK_ESCAPE});
    MakeIndexesReady();
    ChooseFromMenu(kestrin::IDC_FORWARD, {VK_ESCAPE});
    // The hook is removed before the check, so menus opened in later tests do not add entries.
    UnhookWindowsHookEx(hook);
    // "2", "4" (checked), "6", "8", "50", "100", "200"; "50", "100", "200";
    // "1/2" .. "1/16".
    EXPECT_EQ(g_menuStates, (std::vector<std::string>{"-c--ggg", "ggg", "----", "-c-----"}));
}

TEST_F(PlayBarTest, AFastBackwardChoiceClearsTheLiveMapsTrack)
{
    OpenOnTwoSections();
    MakeIndexesReady();
    // Clears the calls made while opening, so only the choice's own ClearGpsPoints is counted.
    panels.calls.clear();
    // One Down chooses "50", the first backward entry.
    ChooseFromMenu(kestrin::IDC_BACKWARD, {VK_DOWN, VK_RETURN});
    EXPECT_EQ(Bar().PlayMode(), 1047);
    EXPECT_EQ(panels.Calls("ClearGpsPoints"), std::vector<std::string>{"ClearGpsPoints(0)"});
}

TEST_F(PlayBarTest, AFrameStepBeforeTheIndexesAreReadyOnlyTellsWhy)
{
    OpenOnTwoSections();
    // The bar is set to playing so the test can check that a refused step leaves that state alone.
    Bar().SetPlayState(1);
    TakeJournal();
    Click(kestrin::IDC_FRAME_GO);
    EXPECT_EQ(boxes.texts, std::vector<std::wstring>{Text(L"Can't PlayOneByOne")});
    // The sync thread's calls come whether or not anything happens, so they are stripped out.
    // Apart from them, the refused step made no engine call at all.
    EXPECT_EQ(WithoutSync(TakeJournal()), "");
    EXPECT_EQ(Bar().IsPlaying(), 1) << "the play state stays";

    MakeIndexesReady();
    TakeJournal();
    Click(kestrin::IDC_FRAME_GO);
    EXPECT_FALSE(Lines(TakeJournal(), "PLAY_OneByOne").empty());
    // A frame step that is carried out leaves the bar paused.
    EXPECT_EQ(Bar().IsPlaying(), 0);
    // Still one box: a step that works brings up no second message.
    EXPECT_EQ(boxes.texts.size(), 1u);
}

TEST_F(PlayBarTest, NextAtTheLastSectionSaysSoAndPlaysItAgain)
{
    OpenOnTwoSections();
    // The first Next moves from 10:00 to 11:00, the last section, with no box shown.
    Click(kestrin::IDC_NEXT_SECTION);
    EXPECT_TRUE(boxes.texts.empty());
    TakeJournal();
    Click(kestrin::IDC_NEXT_SECTION);
    EXPECT_EQ(boxes.texts, std::vector<std::wstring>{Text(L"Last Video")});
    // The replay of 11:00 opens only channel 1, because only channel 1 has a record at that hour.
    const std::vector<std::string> opened = Lines(TakeJournal(), "PLAY_OpenFile");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("ch1_1100.tqv"), std::string::npos) << opened[0];
    EXPECT_EQ(Bar().IsPlaying(), 1);
}

// Every new playback starts in the mode the bar shows, backward play and
// frame steps at normal speed, in step: the bar, its menus and the player
// agree, and the live map gets the fixes again.
TEST_F(PlayBarTest, ANewPlaybackStartsInTheModeTheBarShows)
{
    AddThreeSections();
    // An ASSERT inside these lambdas only returns from the lambda, not from the test.
    const auto reverse = [this] {
        MakeIndexesReady();
        ChooseFromMenu(kestrin::IDC_BACKWARD, {VK_DOWN, VK_RETURN}); // "50"
        ASSERT_EQ(Bar().PlayMode(), 1047);
    };
    const auto frame_step = [this] {
        MakeIndexesReady();
        Click(kestrin::IDC_FRAME_GO);
        ASSERT_EQ(dialog->Player()->PlayMode(), 1019);
    };
    const auto fast = [this] {
        ChooseFromMenu(kestrin::IDC_FORWARD, {VK_DOWN, VK_DOWN, VK_RETURN}); // "4"
        ASSERT_EQ(Bar().PlayMode(), 1041);
    };
    const auto next = [this] { Click(kestrin::IDC_NEXT_SECTION); };
    const auto previous = [this] { Click(kestrin::IDC_PRE_SECTION); };
    const auto stop_and_play = [this] {
        Click(kestrin::IDC_STOP);
        Click(kestrin::IDC_PLAY);
    };
    const auto section_end = [] {
        FAKE_FireFileEnd(101);
        FAKE_FireFileEnd(103);
        Pump(100);
    };
    // section_end is copied in. It waits until the player stops at the last section before
    // pressing Play.
    const auto last_section_end_and_play = [this, section_end] {
        section_end();
        ASSERT_FALSE(dialog->Player()->IsRunning());
        Click(kestrin::IDC_PLAY);
    };
    const struct
    {
        const char* what;
        std::function<void()> mode_before, action;
        // With 2 steps, the 12:00 section plays, so its end leaves no further section to go to.
        int steps_ahead; // next-section steps before the mode is chosen
        const char* plays;
        int mode;
    } rows[] = {
        {"reverse, next", reverse, next, 1, "ch1_1200", 1023},
        {"reverse, previous", reverse, previous, 1, "ch1_1000", 1023},
        {"reverse, stop, play", reverse, stop_and_play, 1, "ch1_1100", 1023},
        {"reverse, the section's end", reverse, section_end, 1, "ch1_1200", 1023},
        {"reverse, the last section's end, play", reverse, last_section_end_and_play, 2, "ch1_1200", 1023},
        {"frame step, next", frame_step, next, 1, "ch1_1200", 1023},
        {"4, next", fast, next, 1, "ch1_1200", 1041},
        {"4, the section's end", fast, section_end, 1, "ch1_1200", 1041},
    };
    // Each row opens a fresh window over the same six records and closes it at the end.
    for (const auto& row : rows) {
        Open();
        ShareTheBar();
        // The steps come before the mode is chosen, so the chosen mode belongs to the playback
        // that the action leaves.
        for (int step = 0; step < row.steps_ahead; ++step)
            Click(kestrin::IDC_NEXT_SECTION);
        row.mode_before();
        TakeJournal();
        row.action();
        // The new playback opened new files, so their indexes have to be built again.
        MakeIndexesReady();
        Pump(100);
        const std::string journal = TakeJournal();
        const std::vector<std::string> opened = Opened(journal);
        ASSERT_FALSE(opened.empty()) << row.what << journal;
        EXPECT_NE(opened[0].find(row.plays), std::string::npos) << row.what << opened[0];
        EXPECT_EQ(Bar().PlayMode(), row.mode) << row.what;
        EXPECT_EQ(dialog->Player()->PlayMode(), row.mode) << row.what;
        EXPECT_EQ(Bar().IsPlaying(), 1) << row.what;
        EXPECT_TRUE(Lines(journal, "PLAY_OneByOne").empty()) << row.what;
        EXPECT_TRUE(Lines(journal, "PLAY_PlayBackIFrame").empty()) << row.what;
        if (row.mode == 1023)
            EXPECT_FALSE(player_test::WaitForLines("PLAY_Synchronous", 1).empty()) << row.what;
        else
            EXPECT_EQ(Lines(journal, "PLAY_Fast").size(), 32u) << row.what;
        // Only the fix fired below may count: exactly one AddGpsPoint shows that the live map
        // takes fixes again after the new playback.
        panels.calls.clear();
        FireFix();
        Pump(100);
        EXPECT_EQ(panels.Calls("AddGpsPoint").size(), 1u) << row.what;
        Close();
    }
}

// A step that found nothing leaves the section that played current: the
// step back from it goes to the one before.
TEST_F(PlayBarTest, PreviousAfterTheLastSectionPlaysTheOneBeforeIt)
{
    const struct
    {
        const char* what;
        std::function<void()> past_the_end;
    } rows[] = {
        {"Next at the last section", [this] { Click(kestrin::IDC_NEXT_SECTION); }},
        {"the last section's end",
         [] {
             FAKE_FireFileEnd(101);
             FAKE_FireFileEnd(103);
             Pump(100);
         }},
    };
    // Added once; each row opens its own window over these records.
    AddThreeSections();
    for (const auto& row : rows) {
        Open();
        ShareTheBar();
        // Two Next steps reach 12:00, the last section. past_the_end then goes beyond it in one of
        // the two ways.
        Click(kestrin::IDC_NEXT_SECTION);
        Click(kestrin::IDC_NEXT_SECTION);
        row.past_the_end();
        TakeJournal();
        Click(kestrin::IDC_PRE_SECTION);
        const std::vector<std::string> opened = Opened(TakeJournal());
        // Two opens, channels 1 and 3 of 11:00: the step went back from 12:00 and not from a
        // section past it.
        ASSERT_EQ(opened.size(), 2u) << row.what;
        EXPECT_NE(opened[0].find("ch1_1100"), std::string::npos) << row.what << opened[0];
        EXPECT_EQ(Bar().IsPlaying(), 1) << row.what;
        Close();
    }
}

// A search replaces the sections. Until its result plays, the controls that
// start a playback do nothing: what they started would play the old result
// on, and the search's end would open its channels over it.
TEST_F(PlayBarTest, WhileASearchRunsTheControlsStartNoPlayback)
{
    AddThreeSections();
    const struct
    {
        const char* what;
        std::function<void()> start;
    } rows[] = {
        {"next section", [this] { Click(kestrin::IDC_NEXT_SECTION); }},
        {"previous section", [this] { Click(kestrin::IDC_PRE_SECTION); }},
        {"quick locate",
         [this] {
             kestrin::PlayLocatedTime(*dialog, ui::DateTimeValue(2026, 2, 5, 12, 5, 0), dialog->Handle());
         }},
        {"find", [this] { FileList().m_twoBtnDlg.FindRecordings(kestrin::ChoiceAtOk(3, 0, false, {}, {})); }},
        {"a recording's playback",
         [this] { dialog->PlayRecording(L"/mnt/idea0/2026-02-05/001/ch1_1200.tqv"); }},
        {"the end of a search that a newer one followed", [this] { EndTheHeldSearchUnderANewerOne(); }},
    };
    for (const auto& row : rows) {
        Open();
        Click(kestrin::IDC_NEXT_SECTION); // the 11:00 section plays
        // Holds the search so it stays running while row.start acts.
        FAKEDC_HoldSearch(1);
        dialog->StartSearch(kestrin::LoadText(L"Vehicle HDD"));
        ASSERT_TRUE(PumpUntil([] { return FAKEDC_SearchesWaiting() == 1; })) << row.what;
        // Kept so that the final check also sees the stops and opens from before the search.
        std::string journal = TakeJournal();
        row.start();
        Pump(100);
        const std::string during = TakeJournal();
        // Nothing was opened while the search ran.
        EXPECT_EQ(Lines(during, "PLAY_OpenFile"), std::vector<std::string>{}) << row.what;
        // Counted before the release, so the wait needs the search's own result.
        const std::size_t shown = panels.Calls("SetFileListData").size();
        FAKEDC_HoldSearch(0);
        ASSERT_TRUE(PumpUntil([&] { return panels.Calls("SetFileListData").size() > shown; })) << row.what;
        Pump(100);
        // The whole journal of the row, checked as a single playback of the result.
        journal += during + TakeJournal();
        ExpectOnePlaybackOf(L"ch1_1000.tqv", row.what, journal); // the result's first section
        Close();
        // Clears the engine fake between rows.
        FAKE_Reset();
    }
}

// A section step that finds nothing says so and then plays its section
// again, unless a playback started inside its box: that one plays on.
TEST_F(PlayBarTest, APlaybackThatStartsInsideTheLastVideoBoxIsNotOpenedOver)
{
    AddThreeSections();
    const struct
    {
        const char* what;
        std::function<void()> before_the_box, in_the_box;
        const wchar_t* plays;
    } rows[] = {
        {"a search's result", [] {}, [this] { SearchAndShowTheResult(); }, L"ch1_1000.tqv"},
        {"a resume once the disk is back", [this] { dialog->SendMessage(kestrin::WM_DEVICE_STATE, 2); },
         [this] { dialog->SendMessage(kestrin::WM_DEVICE_STATE, 3); }, L"ch1_1200.tqv"},
    };
    for (const auto& row : rows) {
        Open();
        Click(kestrin::IDC_NEXT_SECTION);
        Click(kestrin::IDC_NEXT_SECTION); // the last section plays
        // Cleared so that the count below covers only this step's boxes.
        boxes.texts.clear();
        row.before_the_box();
        std::string until_ok;
        // Runs while the "Last Video" box is open. It keeps the journal up to OK and posts OK, so
        // the box closes after this handler returns.
        boxes.steps[Text(L"Last Video")] = [&row, &until_ok](HWND box) {
            row.in_the_box();
            until_ok = TakeJournal();
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        };
        // Next at the last section finds nothing, which brings up the box.
        Click(kestrin::IDC_NEXT_SECTION);
        Pump(100);
        EXPECT_EQ(std::count(boxes.texts.begin(), boxes.texts.end(), Text(L"Last Video")), 1) << row.what;
        const std::string after_ok = TakeJournal();
        // After OK, nothing was opened over the playback that started inside the box.
        EXPECT_EQ(Opened(after_ok), std::vector<std::string>{}) << row.what;
        ExpectOnePlaybackOf(row.plays, row.what, until_ok + after_ok);
        Close();
        FAKE_Reset();
    }
}

TEST_F(PlayBarTest, ThePlayButtonsTipFollowsThePlayState)
{
    Open();
    const HWND play = Bar().Button(kestrin::IDC_PLAY).Handle();
    Bar().SetPlayState(1);
    EXPECT_EQ(TipOf(play), kestrin::GetLangString(L"PlayBarDlg", L"Pause", L"").str());
    Bar().SetPlayState(0);
    EXPECT_EQ(TipOf(play), kestrin::GetLangString(L"PlayBarDlg", L"Play", L"").str());
    EXPECT_EQ(TipOf(Bar().Button(kestrin::IDC_CUT).Handle()),
              kestrin::GetLangString(L"PlayBarDlg", L"Cut", L"").str());
    // Guards against the checks above passing with two empty strings.
    EXPECT_FALSE(TipOf(play).empty());
}

TEST_F(PlayBarTest, PlayPausesAndResumesAndStopCloses)
{
    OpenOnTwoSections();
    Bar().SetPlayState(1);
    TakeJournal();
    Click(kestrin::IDC_PLAY);
    // Pause is counted on port 101 only.
    EXPECT_EQ(Count(TakeJournal(), "PLAY_Pause(101,1)"), 1u);
    EXPECT_EQ(Bar().IsPlaying(), 0);
    Click(kestrin::IDC_PLAY);
    EXPECT_EQ(Count(TakeJournal(), "PLAY_Pause(101,0)"), 1u);
    EXPECT_EQ(Bar().IsPlaying(), 1);
    Click(kestrin::IDC_STOP);
    EXPECT_EQ(Count(TakeJournal(), "PLAY_CloseFile(101)"), 1u);
    EXPECT_EQ(Bar().IsPlaying(), 0);
    // Nothing open: play opens the current section.
    Click(kestrin::IDC_PLAY);
    // Two opens: channels 1 and 3 of the 10:00 section.
    EXPECT_EQ(Lines(TakeJournal(), "PLAY_OpenFile").size(), 2u);
    EXPECT_EQ(Bar().IsPlaying(), 1);
}

TEST_F(PlayBarTest, DuringASlicePreviewOnlyNormalSpeedAndSnapshotWork)
{
    FAKE_SetResult("PLAY_GetFileTime", 600);
    Open();
    dialog->StartSlicePreview(L"C:\\clips\\ch1_a.tqv", 0);
    Bar().SetPlayState(1);
    Bar().SetPlayMode(1041);
    TakeJournal();
    // None of these buttons reaches the engine or changes the state during a preview.
    for (int id : {kestrin::IDC_PLAY, kestrin::IDC_STOP, kestrin::IDC_NEXT_SECTION, kestrin::IDC_VIDEO_ADJUST,
                   kestrin::IDC_VOLUME})
        Click(id);
    EXPECT_EQ(WithoutSync(TakeJournal()), "");
    EXPECT_EQ(Bar().IsPlaying(), 1);
    // The volume button did not open its pop-up.
    EXPECT_FALSE(Bar().m_volumeDlg.IsWindowVisible());
    Click(kestrin::IDC_NORMAL_RATE);
    EXPECT_EQ(Bar().PlayMode(), 1023);
}

TEST_F(PlayBarTest, TheCutMenuCutsOnlyAMarkedRangeAndThenClearsTheMarks)
{
    OpenOnTwoSections();
    // Only a start is marked, so the range is incomplete.
    panels.cutStart = 800;
    // Down and Enter land on a grey entry and choose nothing; Esc closes the menu.
    ChooseFromMenu(kestrin::IDC_CUT, {VK_DOWN, VK_RETURN, VK_ESCAPE});
    EXPECT_TRUE(boxes.texts.empty()) << "both entries are grey";
    EXPECT_TRUE(panels.Calls("ClearTimeLineCutMarks").empty());

    // An end below the start still counts as a marked range here.
    panels.cutEnd = 200;
    ChooseFromMenu(kestrin::IDC_CUT, {VK_DOWN, VK_RETURN});
    // The cut itself waits for the indexes.
    EXPECT_EQ(boxes.texts, std::vector<std::wstring>{Text(L"DefCreating")});
    // The marks are cleared after the cut, even though the cut itself only says it is waiting.
    EXPECT_EQ(panels.Calls("ClearTimeLineCutMarks").size(), 1u);
}

TEST_F(PlayBarTest, ThePicturePopUpShowsTheEnginesValuesOnTheirRowsAboveItsButton)
{
    Open();
    TakeJournal();
    Click(kestrin::IDC_VIDEO_ADJUST);
    kestrin::CVideoPropertyDlg& pop_up = dialog->PicturePopUp();
    ASSERT_TRUE(pop_up.IsWindowVisible());
    // A single colour read, on port 101.
    EXPECT_EQ(Lines(TakeJournal(), "PLAY_GetColor"), std::vector<std::string>{"PLAY_GetColor(101,0)"});
    // The journal engine answers brightness 64, contrast 65, saturation 66, hue 67.
    const struct
    {
        int value_id, slider_id;
        const wchar_t* text;
        int position;
    } rows[] = {
        {1121, 1125, L"64", 64}, {1122, 1126, L"65", 65}, {1123, 1127, L"67", 67}, {1124, 1128, L"66", 66}};
    for (const auto& row : rows) {
        EXPECT_EQ(TextOf(Item(pop_up, row.value_id)), row.text) << row.value_id;
        auto* slider =
            dynamic_cast<kestrin::CSkinSlider*>(ui::Window::FromHandle(Item(pop_up, row.slider_id)));
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->m_nPos, row.position) << row.slider_id;
    }
    const RECT button = Bar().Button(kestrin::IDC_VIDEO_ADJUST).GetWindowRect();
    const RECT window = pop_up.GetWindowRect();
    // The pop-up sits right on top of the button.
    EXPECT_EQ(window.bottom, button.top);
    // Equal sums of left and right mean the pop-up and the button share the same horizontal
    // centre.
    EXPECT_EQ(window.left + window.right, button.left + button.right);
    EXPECT_EQ(window.right - window.left, 280);
    EXPECT_EQ(window.bottom - window.top, 150);

    // Another window's activation hides it.
    SetForegroundWindow(*dialog);
    // Activating the main window makes the pop-up lose activation, which hides it.
    SetActiveWindow(*dialog);
    Pump(50);
    EXPECT_FALSE(pop_up.IsWindowVisible());
}

TEST_F(PlayBarTest, ResetAppliesTheNeutralValueRowByRowToTheSelectedChannel)
{
    Open();
    Click(kestrin::IDC_VIDEO_ADJUST);
    kestrin::CVideoPropertyDlg& pop_up = dialog->PicturePopUp();
    TakeJournal();
    pop_up.SendMessage(WM_COMMAND, MAKEWPARAM(kestrin::CVideoPropertyDlg::IDC_RESET, BN_CLICKED),
                       reinterpret_cast<LPARAM>(pop_up.m_btnReset.Handle()));
    // Gives the posted work time to reach the engine.
    Pump(100);
    // Each call reads the channel's values and replaces one: brightness,
    // contrast, hue, saturation in turn.
    EXPECT_EQ(
        Lines(TakeJournal(), "PLAY_SetColor"),
        (std::vector<std::string>{"PLAY_SetColor(101,0,64,65,66,67)", "PLAY_SetColor(101,0,64,64,66,67)",
                                  "PLAY_SetColor(101,0,64,65,66,64)", "PLAY_SetColor(101,0,64,65,64,67)"}));
    // All four value labels show the neutral 64.
    for (int id = 1121; id <= 1124; ++id)
        EXPECT_EQ(TextOf(Item(pop_up, id)), L"64") << id;
}

TEST_F(PlayBarTest, TheVolumeSliderAtOneSetsVolume655OnEveryChannelPortInOrder)
{
    Open();
    Click(kestrin::IDC_VOLUME);
    kestrin::CVolumeAdjustDlg& pop_up = Bar().m_volumeDlg;
    ASSERT_TRUE(pop_up.IsWindowVisible());
    const RECT button = Bar().Button(kestrin::IDC_VOLUME).GetWindowRect();
    const RECT window = pop_up.GetWindowRect();
    // The pop-up opens left-aligned with the button and directly above it.
    EXPECT_EQ(window.left, button.left);
    EXPECT_EQ(window.bottom, button.top);
    EXPECT_EQ(pop_up.m_slider.m_nPos, 40);
    // Reads -1 until a slider move sets a volume.
    EXPECT_EQ(dialog->Player()->Volume(), -1) << "not set until the slider moves";
    TakeJournal();
    // As the slider tells its parent of a move.
    pop_up.PostMessage(kestrin::kSliderPosChangedMessage, reinterpret_cast<WPARAM>(pop_up.m_slider.Handle()),
                       MAKELPARAM(1, 1));
    Pump(50);
    std::vector<std::string> expected;
    // Ports 101 to 116, one call each, in order.
    for (int port = 101; port <= 116; ++port)
        expected.push_back("PLAY_SetVolume(" + std::to_string(port) + ",655)");
    EXPECT_EQ(Lines(TakeJournal(), "PLAY_SetVolume"), expected);
    EXPECT_EQ(dialog->Player()->Volume(), 655);
}

} // namespace
