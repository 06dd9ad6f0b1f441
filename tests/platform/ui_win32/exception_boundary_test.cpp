// Exceptions stop at the class layer's boundaries: a window procedure, a
// dialog procedure and the creation hook that throw leave the program
// running, report what was thrown with the window it happened in, and the
// message gets the answer of the window's own procedure.
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/exception_boundary.h"
#include "platform/ui/window_class.h"
#include "ui_test_resources.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One report per stopped exception: the window it happened in, the boundary's name and the text
// from what().
struct Stopped
{
    HWND window;
    std::wstring boundary;
    std::string what;
};
// Global because the report hook is a plain function pointer. SetUp clears it, so each test sees
// only its own reports.
std::vector<Stopped> g_stopped;

// The bare throw rethrows the exception being handled to read its text, so this runs only inside
// the boundary's handler. Only std::exception is caught, and the tests throw only runtime_error.
void RecordStopped(HWND window, const wchar_t* boundary)
{
    std::string what;
    try {
        throw;
    } catch (const std::exception& error) {
        what = error.what();
    }
    g_stopped.push_back({window, boundary, what});
}

// Its text length, which the edit's own procedure knows, fails here.
class ThrowingEdit : public ui::Edit
{
  protected:
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override
    {
        if (message == WM_GETTEXTLENGTH)
            throw std::runtime_error("text length");
        return ui::Edit::WindowProc(message, wp, lp);
    }
};

class ThrowingDialog : public ui::Dialog
{
  public:
    ThrowingDialog() : Dialog(IDD_TEST_DIALOG) {}

  protected:
    // Throws before returning any value, so the dialog procedure has no answer of its own to give
    // for WM_INITDIALOG.
    BOOL OnInitDialog() override { throw std::runtime_error("init"); }
};

class ThrowingButton : public ui::Button
{
  protected:
    void PreSubclassWindow() override { throw std::runtime_error("subclass"); }
};

class ExceptionBoundaryTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        g_stopped.clear();
        // Installed before any window exists, so a throw during creation is reported too. TearDown
        // resets it to nullptr, so later tests do not write into g_stopped.
        ui::SetExceptionReport(&RecordStopped);
        const RECT rect{40, 40, 340, 240};
        ASSERT_TRUE(parent_.CreateEx(0, ui::RegisterPlainClass(0, LoadCursor(nullptr, IDC_ARROW)), L"parent",
                                     WS_POPUP | WS_VISIBLE, rect, nullptr, 0));
    }
    void TearDown() override
    {
        parent_.DestroyWindow();
        ui::SetExceptionReport(nullptr);
    }
    ui::Window parent_;
};

TEST_F(ExceptionBoundaryTest, AWindowProcedureThatThrowsLetsTheOriginalProcedureAnswer)
{
    ThrowingEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, RECT{10, 10, 200, 30}, parent_, 1011));
    edit.SetWindowText(L"kept");
    // The override never answers WM_GETTEXTLENGTH. The 4, the length of "kept", has to come from
    // the edit's original procedure.
    EXPECT_EQ(edit.SendMessage(WM_GETTEXTLENGTH), 4);
    ASSERT_EQ(g_stopped.size(), 1u);
    EXPECT_EQ(g_stopped[0].window, edit.Handle());
    EXPECT_EQ(g_stopped[0].boundary, L"window procedure");
    EXPECT_EQ(g_stopped[0].what, "text length");
    // The window goes on working.
    EXPECT_EQ(edit.GetWindowText().str(), L"kept");
}

TEST_F(ExceptionBoundaryTest, ADialogWhoseSetUpThrowsStillOpens)
{
    ThrowingDialog dialog;
    ASSERT_TRUE(dialog.Create(parent_));
    // The template's button exists, so the dialog was fully built even though OnInitDialog threw.
    EXPECT_TRUE(IsWindow(dialog.GetDlgItem(IDC_TEST_BUTTON)));
    ASSERT_EQ(g_stopped.size(), 1u);
    EXPECT_EQ(g_stopped[0].window, dialog.Handle());
    EXPECT_EQ(g_stopped[0].boundary, L"dialog procedure");
    EXPECT_EQ(g_stopped[0].what, "init");
    dialog.DestroyWindow();
}

TEST_F(ExceptionBoundaryTest, AWindowWhoseAttachThrowsIsStillMadeAndRouted)
{
    ThrowingButton button;
    ASSERT_TRUE(button.Create(L"b", WS_CHILD | WS_VISIBLE, RECT{10, 40, 80, 60}, parent_, 1012));
    // The handle still maps back to the object even though PreSubclassWindow threw.
    EXPECT_EQ(ui::Window::FromHandle(button), &button);
    ASSERT_EQ(g_stopped.size(), 1u);
    EXPECT_EQ(g_stopped[0].window, button.Handle());
    EXPECT_EQ(g_stopped[0].boundary, L"creation hook");
    EXPECT_EQ(g_stopped[0].what, "subclass");
}

} // namespace
