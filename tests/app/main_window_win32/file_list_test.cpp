// The recording list and its bar in the main window, against the journal
// engine and the scripted disk library: the rows and colours of a search,
// the playing mark, a double click, the right-click menu, the find button's
// filter, the back-up button on a local source and who owns the check images.
#include "app/core/settings.h"
#include "app/dialogs/file_list_dlg.h"
#include "app/dialogs/file_list_rows.h"
#include "app/dialogs/play_bar_dlg.h"
#include "app/dialogs/time_line_dlg.h"
#include "app/dialogs/video_filter_dlg.h"
#include "main_window_fixture.h"
#include "menu_keys.h"
#include "player_fixture.h"
#include "screen_grab.h"

#include <algorithm>

namespace {

using namespace main_window_test;
using kestrin::CFileListDlg;
using kestrin::CTwoBtnDlg;
using player_test::Lines;
using player_test::TakeJournal;

constexpr COLORREF kFirstGroup = RGB(200, 220, 255), kSecondGroup = RGB(250, 250, 250),
                   kPlaying = RGB(150, 128, 200);

// The filter dialog's channel combo index that the next OK takes, and what
// runs while it is open.
int g_channelChoice = 0;
std::function<void(kestrin::CVideoFilterDlg&)> g_whileFilterOpen;

BOOL CALLBACK AnswerFilter(HWND hwnd, LPARAM)
{
    auto* dialog = dynamic_cast<kestrin::CVideoFilterDlg*>(ui::Window::FromHandle(hwnd));
    if (!dialog || !IsWindowVisible(hwnd))
        return TRUE;
    if (g_whileFilterOpen)
        g_whileFilterOpen(*dialog);
    dialog->m_cbChannel.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(g_channelChoice));
    ShowWindow(hwnd, SW_HIDE);
    PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return TRUE;
}

void CALLBACK OnFilterTimer(HWND, UINT, UINT_PTR, DWORD)
{
    EnumThreadWindows(GetCurrentThreadId(), &AnswerFilter, 0);
}

// The list view's check-box style makes a state image list of its own, which
// the panel's check images replace: LVM_SETIMAGELIST hands it back. Its
// bitmap, noted while it still exists.
HBITMAP g_replacedChecksBitmap = nullptr;

HBITMAP ImagesBitmap(HIMAGELIST images)
{
    IMAGEINFO info{};
    return images && ImageList_GetImageInfo(images, 0, &info) ? info.hbmImage : nullptr;
}

LRESULT CALLBACK NoteReplacedChecks(int code, WPARAM wp, LPARAM lp)
{
    const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lp);
    if (code == HC_ACTION && call->message == LVM_SETIMAGELIST && call->wParam == LVSIL_STATE &&
        GetDlgCtrlID(call->hwnd) == CFileListDlg::IDC_FILE_LIST)
        g_replacedChecksBitmap = ImagesBitmap(reinterpret_cast<HIMAGELIST>(call->lResult));
    return CallNextHookEx(nullptr, code, wp, lp);
}

bool Exists(HBITMAP bitmap)
{
    return GetObjectType(bitmap) == OBJ_BITMAP;
}

class FileListTest : public MainWindowTest
{
  protected:
    // Channels 1 and 2 at 10:00 and channel 1 at 11:00, shown by the real
    // panels; the first section plays.
    void OpenOnTwoSections()
    {
        for (const SDiskFileInfo& r :
             {DiskRecord(1, 10, 0, 10), DiskRecord(2, 10, 0, 10), DiskRecord(1, 11, 0, 10)})
            FAKEDC_AddRecord(&r);
        Open(false);
        ASSERT_TRUE(PumpUntil([this] { return Colour(1) == kestrin::kPlayingFileColour; }));
        TakeJournal();
    }
    CFileListDlg& List()
    {
        return *dynamic_cast<CFileListDlg*>(
            ui::Window::FromHandle(dialog->PanelWindow(kestrin::CKestrinDlg::Panel::kFileList)));
    }
    std::uint32_t Colour(int row) { return static_cast<std::uint32_t>(List().m_list.GetItemData(row)); }
    std::wstring Cell(int row, int column) { return List().m_list.GetItemText(row, column).str(); }
    // A point of a row right of its channel number, in the list's client
    // coordinates.
    POINT RowPoint(int row)
    {
        RECT band{};
        List().m_list.GetItemRect(row, LVIR_BOUNDS, &band);
        return POINT{48, (band.top + band.bottom) / 2};
    }
    COLORREF PixelOfRow(int row)
    {
        UpdateWindow(List().m_list);
        const POINT at = RowPoint(row);
        return controls_test::GrabClient(List().m_list).At(at.x, at.y);
    }
    void ClickBar(int id)
    {
        CTwoBtnDlg& bar = List().m_twoBtnDlg;
        bar.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(bar.GetDlgItem(id)));
    }
    // Right-clicks the row and, once its menu is open, types the keys.
    void ChooseFromRowMenu(int row, std::vector<WPARAM> keys)
    {
        SetForegroundWindow(*dialog);
        menu_keys::TypeIntoNextMenu(List(), std::move(keys));
        const POINT at = RowPoint(row);
        POINT screen = at;
        ClientToScreen(List().m_list, &screen);
        SetCursorPos(screen.x, screen.y);
        Pump(20);
        // The list waits for the button's release in its own loop before
        // it reports the click.
        List().m_list.PostMessage(WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        List().m_list.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
        Pump(50);
    }
    void Filter(int channel_index)
    {
        g_channelChoice = channel_index;
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, &OnFilterTimer);
        ClickBar(CTwoBtnDlg::IDC_FIND);
        KillTimer(nullptr, timer);
        Pump(50);
    }
    std::wstring Path(int row) { return Cell(row, kestrin::kPathColumn); }
};

TEST_F(FileListTest, ASearchFillsTheRowsInGroupColoursAndMarksThePlayingFiles)
{
    OpenOnTwoSections();
    ASSERT_EQ(List().m_list.GetItemCount(), 3);
    const std::wstring first[] = {L"1",
                                  L"2026-02-05 10:00:00",
                                  L"2026-02-05 10:10:00",
                                  L"1024",
                                  L"ch1_1000.tqv",
                                  kestrin::GetLangString(L"SerchDLG", L"UnKnowVideo", L"").str(),
                                  L"/mnt/idea0/2026-02-05/001/ch1_1000.tqv"};
    for (int column = 0; column < kestrin::kFileListColumns; ++column)
        EXPECT_EQ(Cell(0, column), first[column]) << column;
    EXPECT_EQ(Cell(1, 0), L"2");
    EXPECT_EQ(Cell(2, kestrin::kStartColumn), L"2026-02-05 11:00:00");
    EXPECT_FALSE(first[5].empty());

    // The first section's two files play: their rows carry the mark.
    EXPECT_EQ(Colour(0), kestrin::kPlayingFileColour);
    EXPECT_EQ(Colour(1), kestrin::kPlayingFileColour);
    EXPECT_EQ(Colour(2), kestrin::kSecondGroupColour);
    EXPECT_EQ(PixelOfRow(0), kPlaying);
    EXPECT_EQ(PixelOfRow(2), kSecondGroup);

    // A pane that stops gives its row back the group's colour.
    dialog->Player()->ClosePane(0);
    ASSERT_TRUE(PumpUntil([this] { return Colour(0) == kestrin::kFirstGroupColour; }));
    EXPECT_EQ(Colour(1), kestrin::kPlayingFileColour);
    EXPECT_EQ(PixelOfRow(0), kFirstGroup);
}

TEST_F(FileListTest, ADoubleClickPlaysTheRowsSection)
{
    OpenOnTwoSections();
    const POINT at = RowPoint(2);
    List().m_list.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    List().m_list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    Pump(50);
    const std::vector<std::string> opened = Lines(TakeJournal(), "PLAY_OpenFile");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("PLAY_OpenFile(101,"), std::string::npos) << opened[0];
    EXPECT_NE(opened[0].find("ch1_1100.tqv"), std::string::npos) << opened[0];
}

TEST_F(FileListTest, TheRowMenusCommandsReachTheMainWindow)
{
    OpenOnTwoSections();
    ChooseFromRowMenu(2, {VK_DOWN, VK_RETURN});
    std::vector<std::string> opened = Lines(TakeJournal(), "PLAY_OpenFile");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "PLAY_OpenFile(153,/mnt/idea0/2026-02-05/001/ch1_1100.tqv)") << "the start preview";

    ChooseFromRowMenu(1, {VK_DOWN, VK_DOWN, VK_RETURN});
    opened = Lines(TakeJournal(), "PLAY_OpenFile");
    EXPECT_NE(
        std::find(opened.begin(), opened.end(), "PLAY_OpenFile(155,/mnt/idea0/2026-02-05/002/ch2_1000.tqv)"),
        opened.end())
        << "the slice preview's probe";
    EXPECT_EQ(dialog->TimeLine().Mode(), kestrin::CTimeLineDlg::kCutMode);
    EXPECT_TRUE(dialog->IsSlicePreviewShown());
}

TEST_F(FileListTest, FindFiltersTheSearchResultAndRefillsTheList)
{
    OpenOnTwoSections();
    Filter(2); // channel 2
    ASSERT_EQ(List().m_list.GetItemCount(), 1);
    EXPECT_EQ(Path(0), L"/mnt/idea0/2026-02-05/002/ch2_1000.tqv");
    const std::string journal = TakeJournal();
    EXPECT_EQ(Lines(journal, "PLAY_CloseFile").size(), 2u) << journal;
    const std::vector<std::string> opened = Lines(journal, "PLAY_OpenFile");
    ASSERT_EQ(opened.size(), 1u) << journal;
    EXPECT_NE(opened[0].find("PLAY_OpenFile(102,"), std::string::npos) << opened[0];
    EXPECT_TRUE(boxes.texts.empty());

    Filter(0); // OK at once: everything again
    EXPECT_EQ(List().m_list.GetItemCount(), 3);
}

// Find starts a new playback as the play bar's buttons do: in the mode the
// bar shows, backward play at normal speed and in step.
TEST_F(FileListTest, FindPlaysForwardInStepAfterBackwardPlay)
{
    OpenOnTwoSections();
    for (std::uint32_t port : {101u, 102u})
        FAKE_FireFileRef(port, 1);
    ASSERT_TRUE(PumpUntil([this] { return dialog->Player()->AllIndexesReady(); }));
    auto& bar = *dynamic_cast<kestrin::CPlayBarDlg*>(
        ui::Window::FromHandle(dialog->PanelWindow(kestrin::CKestrinDlg::Panel::kPlayBar)));
    // As the fast-backward menu's "50" sets it.
    bar.SetPlayMode(1047);
    dialog->Player()->SetPlayMode(1047);
    Filter(2);
    EXPECT_EQ(bar.PlayMode(), 1023);
    EXPECT_EQ(dialog->Player()->PlayMode(), 1023);
    EXPECT_EQ(bar.IsPlaying(), 1);
    // Channel 2 alone is kept in step.
    const std::vector<std::string> sync = player_test::WaitForLines("PLAY_Synchronous", 1);
    ASSERT_FALSE(sync.empty());
    EXPECT_EQ(sync.back(), "PLAY_Synchronous(102)");
}

TEST_F(FileListTest, FindWithoutAMatchSaysNoVideoAndLeavesListAndPanes)
{
    OpenOnTwoSections();
    Filter(5);
    EXPECT_EQ(boxes.texts, std::vector<std::wstring>{Text(L"No Video")});
    EXPECT_EQ(List().m_list.GetItemCount(), 3);
    const std::string journal = TakeJournal();
    EXPECT_TRUE(Lines(journal, "PLAY_CloseFile").empty()) << journal;
    EXPECT_TRUE(dialog->Player()->IsOpened(0));
}

// The main window waits under the dialog, and a close that comes meanwhile
// leaves its OK nothing to filter.
TEST_F(FileListTest, TheFilterDialogIsTheMainWindowsAndOutlivesNoClose)
{
    OpenOnTwoSections();
    HWND owner = nullptr;
    bool main_enabled = true;
    g_whileFilterOpen = [&](kestrin::CVideoFilterDlg& filter) {
        owner = ::GetWindow(filter, GW_OWNER);
        main_enabled = dialog->IsWindowEnabled();
        dialog->SendMessage(WM_CLOSE);
    };
    Filter(2);
    g_whileFilterOpen = nullptr;
    EXPECT_EQ(owner, dialog->Handle());
    EXPECT_FALSE(main_enabled);
    EXPECT_EQ(dialog->Store(), nullptr);
    EXPECT_EQ(List().m_list.GetItemCount(), 3) << "filtered after the close";
    EXPECT_TRUE(Lines(TakeJournal(), "PLAY_OpenFile").empty());
}

TEST_F(FileListTest, CheckedRowsAreTheRecordingsToBackUp)
{
    OpenOnTwoSections();
    List().m_list.SetCheck(2, true);
    const std::vector<kestrin::CheckedRecording> checked = List().CheckedRecordings();
    ASSERT_EQ(checked.size(), 1u);
    EXPECT_EQ(checked[0].sizeKb.str(), L"1024");
    EXPECT_EQ(checked[0].name.str(), L"ch1_1100.tqv");
    EXPECT_EQ(checked[0].path.str(), L"/mnt/idea0/2026-02-05/001/ch1_1100.tqv");
}

// A child's rectangle in the client coordinates of `parent`.
RECT PlaceIn(HWND parent, HWND child)
{
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

TEST_F(FileListTest, TheListFillsThePanelAboveItsBarWhoseButtonsSitInTheMiddle)
{
    Open(false);
    CFileListDlg& list = List();
    const RECT panel = list.GetClientRect();
    const RECT bar = PlaceIn(list, list.m_twoBtnDlg);
    EXPECT_EQ(bar.left, 0);
    EXPECT_EQ(bar.top, panel.bottom - 36);
    EXPECT_EQ(bar.right, panel.right);
    EXPECT_EQ(bar.bottom, panel.bottom);
    // The rows with their two bars take (0, 0) to (w, h - 37).
    EXPECT_EQ(PlaceIn(list, list.m_list).left, 0);
    EXPECT_EQ(PlaceIn(list, list.m_list).top, 0);
    EXPECT_EQ(PlaceIn(list, list.m_list.m_VScrollBar).right, panel.right);
    EXPECT_EQ(PlaceIn(list, list.m_list.m_HScrollBar).bottom, panel.bottom - 37);

    const RECT find = PlaceIn(list.m_twoBtnDlg, list.m_twoBtnDlg.m_btnFind);
    const RECT back_up = PlaceIn(list.m_twoBtnDlg, list.m_twoBtnDlg.m_btnBackUp);
    EXPECT_EQ(find.left, (panel.right - 220) / 2);
    EXPECT_EQ(find.top, (36 - 24) / 2);
    EXPECT_EQ(find.right - find.left, 100);
    EXPECT_EQ(find.bottom - find.top, 24);
    EXPECT_EQ(back_up.left, find.left + 120);
    EXPECT_EQ(back_up.top, find.top);
    EXPECT_EQ(back_up.right - back_up.left, 100);
}

// The shipped settings name no save folder: the download says so.
TEST_F(FileListTest, BackUpOnTheVehicleDiskAsksTheMainWindowToDownload)
{
    OpenOnTwoSections();
    ClickBar(CTwoBtnDlg::IDC_BACK_UP);
    EXPECT_EQ(boxes.texts, std::vector<std::wstring>{Text(L"No save path")});
}

TEST_F(FileListTest, BackUpOnALocalSourceSaysNoSupport)
{
    Open(false); // nothing found: the source is no vehicle disk
    boxes.texts.clear();
    ClickBar(CTwoBtnDlg::IDC_BACK_UP);
    EXPECT_EQ(boxes.texts, std::vector<std::wstring>{Text(L"No support")});
    EXPECT_EQ(List().m_list.GetItemCount(), 0);
}

// The panel owns its check images from set-up to its end, also after the
// windows went (the list view must not take them along); the list the
// check-box style made is not kept.
TEST_F(FileListTest, TheCheckImagesLiveExactlyAsLongAsThePanel)
{
    g_replacedChecksBitmap = nullptr;
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROCRET, &NoteReplacedChecks, nullptr, GetCurrentThreadId());
    Open(false);
    UnhookWindowsHookEx(hook);
    ASSERT_NE(g_replacedChecksBitmap, nullptr) << "the check-box style made images of its own";
    EXPECT_FALSE(Exists(g_replacedChecksBitmap)) << "the replaced images are freed";
    const HBITMAP checks = ImagesBitmap(List().m_imageList);
    ASSERT_TRUE(Exists(checks));
    dialog->SendMessage(WM_CLOSE);
    dialog->DestroyWindow();
    EXPECT_TRUE(Exists(checks)) << "the windows are gone, the panel is not";
    dialog.reset();
    EXPECT_FALSE(Exists(checks)) << "the panel's images went with it";
}

} // namespace
