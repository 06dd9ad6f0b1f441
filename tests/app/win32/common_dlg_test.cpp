// The skinned base dialog: where its caption buttons go, what its commands
// and caption clicks do, its resizing zones and its region when maximised.
#include "app/core/common_dlg.h"
#include "app_test_resources.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs `check` once the dialog is up, then closes it.
class TestCommonDlg : public kestrin::CCommonDlg
{
  public:
    // The caption-button flags are only stored here; OnInitDialog applies them after the base
    // class's init has run.
    TestCommonDlg(BOOL maximize, BOOL minimize, BOOL resizable, std::function<void(TestCommonDlg&)> check)
        : CCommonDlg(IDD_COMMON_TEST, nullptr), maximize_(maximize), minimize_(minimize),
          resizable_(resizable), check_(std::move(check))
    {
    }

    // Client-relative left edge of a caption button; -1 when hidden.
    int ButtonLeft(int id) const
    {
        // A missing control and a hidden one both count as absent, so the tests can check a hidden
        // caption button with -1.
        HWND button = GetDlgItem(id);
        if (!button || !::IsWindowVisible(button))
            return -1;
        RECT r;
        ::GetWindowRect(button, &r);
        // Only the top-left corner is mapped to client coordinates; the tests subtract it from
        // ClientWidth, so a result of 32 means the left edge lies 32 px inside the client's right
        // edge.
        POINT p{r.left, r.top};
        ScreenToClient(Handle(), &p);
        return p.x;
    }
    int ClientWidth() const { return GetClientRect().right; }
    BOOL init_result = -1;

  protected:
    BOOL OnInitDialog() override
    {
        // Kept so the first test can check the base class's return value; this override returns
        // TRUE whatever the base gave.
        init_result = CCommonDlg::OnInitDialog();
        m_bMaxButton = maximize_;
        m_bMinButton = minimize_;
        m_bResizable = resizable_;
        SetWindowPos(nullptr, 100, 100, 400, 300, SWP_NOZORDER); // the next WM_SIZE lays the buttons out
        // Posted rather than called, so `check` runs from the modal loop after OnInitDialog has
        // returned and the resize above has been laid out.
        PostMessage(WM_APP);
        // Ten-second guard: if `check` never ends the dialog, the timer ends it with -2, so
        // DoModal returns and the result check fails instead of the run hanging.
        SetTimer(kWatchdog, 10000);
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override
    {
        if (message == WM_APP) {
            check_(*this);
            return 0;
        }
        if (message == WM_TIMER && wp == kWatchdog) {
            ADD_FAILURE() << "the dialog did not end";
            EndDialog(-2);
            return 0;
        }
        return CCommonDlg::WindowProc(message, wp, lp);
    }

  private:
    static constexpr UINT_PTR kWatchdog = 77;
    BOOL maximize_, minimize_, resizable_;
    std::function<void(TestCommonDlg&)> check_;
};

void Pump(unsigned ms)
{
    // Drains the queue in passes 5 ms apart for about `ms` milliseconds; `check` runs inside a
    // handler, so work that a click or double click posts happens only when pumped here.
    const DWORD until = GetTickCount() + ms;
    while (GetTickCount() < until) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(5);
    }
}

// A click as the user makes it: the pointer over the button, then the press
// (the skinned button keeps its pushed look only under the pointer).
void Click(const TestCommonDlg& d, int id)
{
    RECT r;
    ::GetWindowRect(d.GetDlgItem(id), &r);
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMessageW(d.GetDlgItem(id), BM_CLICK, 0, 0);
}

TEST(CommonDlg, WithTheDefaultsOnlyTheCloseButtonShows)
{
    TestCommonDlg dialog(0, 0, 0, [](TestCommonDlg& d) {
        EXPECT_EQ(d.init_result, TRUE);
        EXPECT_EQ(d.ClientWidth() - d.ButtonLeft(kestrin::CCommonDlg::IDC_CAPTION_CLOSE), 32);
        EXPECT_EQ(d.ButtonLeft(kestrin::CCommonDlg::IDC_CAPTION_MAXIMIZE), -1);
        EXPECT_EQ(d.ButtonLeft(kestrin::CCommonDlg::IDC_CAPTION_MINIMIZE), -1);
        // A caption double click without the maximize button does nothing.
        d.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(100, 10));
        Pump(50);
        EXPECT_FALSE(d.IsZoomed());
        Click(d, kestrin::CCommonDlg::IDC_CAPTION_CLOSE);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL) << "the close button closes with the cancel result";
}

TEST(CommonDlg, MaximizeOnlyLeavesTheMinimizePlaceEmpty)
{
    TestCommonDlg dialog(1, 0, 0, [](TestCommonDlg& d) {
        // With maximize on and minimize off, maximize sits 62 px in, 30 px left of the close
        // button at 32.
        EXPECT_EQ(d.ClientWidth() - d.ButtonLeft(kestrin::CCommonDlg::IDC_CAPTION_MAXIMIZE), 62);
        EXPECT_EQ(d.ClientWidth() - d.ButtonLeft(kestrin::CCommonDlg::IDC_CAPTION_CLOSE), 32);
        EXPECT_EQ(d.ButtonLeft(kestrin::CCommonDlg::IDC_CAPTION_MINIMIZE), -1);
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST(CommonDlg, MaximisedTheRegionIsTheWorkArea)
{
    TestCommonDlg dialog(1, 1, 0, [](TestCommonDlg& d) {
        Click(d, kestrin::CCommonDlg::IDC_CAPTION_MAXIMIZE);
        Pump(200);
        ASSERT_TRUE(d.IsZoomed());
        // Only the box's right and bottom are compared with the work area, along with the window
        // and box both starting at 0,0; the work area's left and top are not checked.
        RECT work;
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        // An empty region to receive the copy; GetWindowRgn gives ERROR when the window has no
        // region, and the copy is deleted once its box is read.
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        ASSERT_NE(GetWindowRgn(d.Handle(), region), ERROR);
        RECT box;
        GetRgnBox(region, &box);
        DeleteObject(region);
        const RECT window = d.GetWindowRect();
        EXPECT_EQ(window.left, 0);
        EXPECT_EQ(window.top, 0);
        EXPECT_EQ(box.left, 0);
        EXPECT_EQ(box.top, 0);
        EXPECT_EQ(box.right, work.right);
        EXPECT_EQ(box.bottom, work.bottom);
        // Command 1004 again restores.
        Click(d, kestrin::CCommonDlg::IDC_CAPTION_MAXIMIZE);
        Pump(200);
        EXPECT_FALSE(d.IsZoomed());
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST(CommonDlg, ResizableEdgesAnswerHitTests)
{
    TestCommonDlg dialog(0, 0, 1, [](TestCommonDlg& d) {
        const RECT c = d.GetClientRect();
        // Client points with the hit code each must give: (right-1, bottom-3) still counts as the
        // bottom-right corner, while (200,150) lies away from every edge and must be HTCLIENT.
        const struct
        {
            int x, y;
            LRESULT hit;
        } kPoints[] = {{c.right - 1, c.bottom - 3, HTBOTTOMRIGHT}, {0, 0, HTTOPLEFT}, {1, 150, HTLEFT},
                       {200, c.bottom - 1, HTBOTTOM},                {200, 150, HTCLIENT}};
        for (const auto& p : kPoints) {
            POINT screen{p.x, p.y};
            // WM_NCHITTEST takes screen coordinates, so each point is mapped first.
            ClientToScreen(d.Handle(), &screen);
            EXPECT_EQ(d.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)), p.hit) << p.x << "," << p.y;
        }
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

} // namespace
