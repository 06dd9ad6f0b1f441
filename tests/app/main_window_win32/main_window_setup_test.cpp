// The main window's set-up when a panel cannot be made, and Escape and
// Enter on the window itself, against the journal engine and the scripted
// disk library.
#include "main_window_fixture.h"

namespace {

using namespace main_window_test;
using kestrin::CKestrinDlg;

bool IsDialogClass(LPCWSTR name)
{
    return IS_INTRESOURCE(name) ? LOWORD(reinterpret_cast<ULONG_PTR>(name)) == 32770
                                : lstrcmpW(name, L"#32770") == 0;
}

// Refuses the creation of the n-th dialog made over the main window (the
// first dialog without a parent), as a template that cannot be made would.
class PanelRefusal
{
  public:
    explicit PanelRefusal(int refused)
        : hook_(SetWindowsHookExW(WH_CBT, &Refuse, nullptr, GetCurrentThreadId()))
    {
        g_refused = refused;
        g_made = 0;
        g_main = nullptr;
    }
    ~PanelRefusal() { UnhookWindowsHookEx(hook_); }

  private:
    static LRESULT CALLBACK Refuse(int code, WPARAM wp, LPARAM lp)
    {
        if (code == HCBT_CREATEWND) {
            const CREATESTRUCTW* made = reinterpret_cast<CBT_CREATEWNDW*>(lp)->lpcs;
            if (IsDialogClass(made->lpszClass)) {
                if (!g_main && !made->hwndParent)
                    g_main = reinterpret_cast<HWND>(wp);
                else if (g_main && made->hwndParent == g_main && ++g_made == g_refused)
                    return 1;
            }
        }
        return CallNextHookEx(nullptr, code, wp, lp);
    }
    static int g_refused, g_made;
    static HWND g_main;
    HHOOK hook_;
};

int PanelRefusal::g_refused = 0;
int PanelRefusal::g_made = 0;
HWND PanelRefusal::g_main = nullptr;

BOOL CALLBACK CountShownWindowsOf(HWND window, LPARAM lp)
{
    auto* search = reinterpret_cast<std::pair<HWND, int>*>(lp);
    if ((::GetParent(window) == search->first || GetWindow(window, GW_OWNER) == search->first) &&
        IsWindowVisible(window))
        ++search->second;
    return TRUE;
}

// The shown windows of this thread that the main window is parent or owner
// of: what the user could reach.
int ShownWindowsOf(HWND main)
{
    std::pair<HWND, int> search{main, 0};
    EnumThreadWindows(GetCurrentThreadId(), &CountShownWindowsOf, reinterpret_cast<LPARAM>(&search));
    EnumChildWindows(main, &CountShownWindowsOf, reinterpret_cast<LPARAM>(&search));
    return search.second;
}

using MainWindowSetUp = MainWindowTest;

// The title bar, the play bar, both maps and the time line are made before
// the file list, which fails: none of them is left to call into the store,
// the player or the search, which the window does not have.
TEST_F(MainWindowSetUp, APanelThatCannotBeMadeLeavesNoPanelBehind)
{
    {
        PanelRefusal refusal(6);
        Open();
    }
    EXPECT_EQ(dialog->Store(), nullptr);
    EXPECT_EQ(dialog->Player(), nullptr);
    for (CKestrinDlg::Panel panel :
         {CKestrinDlg::Panel::kTitleBar, CKestrinDlg::Panel::kPlayBar, CKestrinDlg::Panel::kLiveMap,
          CKestrinDlg::Panel::kPreviewMap, CKestrinDlg::Panel::kTimeLine, CKestrinDlg::Panel::kFileList,
          CKestrinDlg::Panel::kVideoGroup})
        EXPECT_FALSE(IsWindow(dialog->PanelWindow(panel))) << static_cast<int>(panel);
    EXPECT_EQ(ShownWindowsOf(*dialog), 0);
    dialog->SendMessage(WM_CLOSE);
    EXPECT_FALSE(dialog->IsWindowVisible());
}

// The keys as the system delivers them while the focus rests on the window
// itself (Windows, when no panel control takes it; Wine moves the focus on
// to a panel's first control, or leaves none and sends system keys): the
// dialog manager turns Escape into Cancel and Enter into OK, and the window
// stays, as only its close stops and frees what it runs.
TEST_F(MainWindowSetUp, EscapeAndEnterOnTheWindowItselfLeaveItRunning)
{
    Open();
    for (const WPARAM key : {WPARAM{VK_ESCAPE}, WPARAM{VK_RETURN}}) {
        dialog->PostMessage(WM_KEYDOWN, key, 1);
        dialog->PostMessage(WM_KEYUP, key, 0xC0000001);
        Pump(100);
        EXPECT_TRUE(dialog->IsWindowVisible()) << key;
        EXPECT_NE(dialog->Store(), nullptr) << key;
    }
}

} // namespace
