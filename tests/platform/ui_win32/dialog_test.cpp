// Dialogs from templates: modal loops that nest and end with their results,
// the PreTranslateMessage chain inside them, attaching template controls,
// modeless dialogs that EndDialog only hides, and the windows that a modal
// choice leaves usable.
#include "message_log.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "tests/refused_allocation.h"
#include "ui_test_resources.h"

#include <functional>
#include <new>
#include <stdexcept>
#include <vector>

namespace {

using ui_test::MessageLog;
using ui_test::SequenceIs;

MessageLog g_log;

constexpr UINT kOpenNested = WM_APP + 1;
constexpr UINT kEnd = WM_APP + 2;

std::string KeyName(const MSG* msg)
{
    return msg->message == WM_KEYDOWN ? "WM_KEYDOWN " + std::to_string(msg->wParam) : "";
}

// The template's button, attached when the dialog starts.
class AttachedButton : public ui::Button
{
  public:
    std::string name;
    int pre_subclass_calls = 0;

  protected:
    void PreSubclassWindow() override { ++pre_subclass_calls; }
    bool PreTranslateMessage(MSG* msg) override
    {
        if (!KeyName(msg).empty())
            g_log.Add(name + " button", "PreTranslate " + KeyName(msg));
        return false;
    }
};

// Opens another of its kind on kOpenNested when `nested` is set; ends with
// `result` on kEnd; eats F5.
class TestDialog : public ui::Dialog
{
  public:
    TestDialog(const std::string& name, INT_PTR result, HWND parent = nullptr)
        : ui::Dialog(IDD_TEST_DIALOG, parent), name_(name), result_(result)
    {
    }
    bool nested = false;
    AttachedButton button;

  protected:
    BOOL OnInitDialog() override
    {
        g_log.Add(name_, "OnInitDialog");
        button.name = name_;
        button.SubclassDlgItem(IDC_TEST_BUTTON, Handle());
        PostMessage(nested ? kOpenNested : kEnd);
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override
    {
        if (message == kOpenNested) {
            TestDialog inner("inner", 7, Handle());
            const INT_PTR got = inner.DoModal();
            g_log.Add(name_, "inner returned " + std::to_string(got));
            EXPECT_TRUE(IsWindowEnabled()) << "the owner is enabled again";
            PostMessage(kEnd);
            return 0;
        }
        if (message == kEnd) {
            // Keys for the PreTranslateMessage chain, then the end.
            PostMessageW(button, WM_KEYDOWN, VK_F6, 0);
            PostMessageW(button, WM_KEYDOWN, VK_F5, 0);
            PostMessage(kEnd + 1);
            return 0;
        }
        if (message == kEnd + 1) {
            g_log.Add(name_, "EndDialog " + std::to_string(result_));
            EndDialog(result_);
            return 0;
        }
        return ui::Dialog::WindowProc(message, wp, lp);
    }
    bool PreTranslateMessage(MSG* msg) override
    {
        if (KeyName(msg).empty())
            return ui::Dialog::PreTranslateMessage(msg);
        g_log.Add(name_, "PreTranslate " + KeyName(msg));
        return msg->wParam == VK_F5 || ui::Dialog::PreTranslateMessage(msg);
    }

  private:
    std::string name_;
    INT_PTR result_;
};

TEST(Dialog, ModalLoopsNestAndRunThePreTranslateChain)
{
    g_log.Clear();
    TestDialog outer("outer", 5);
    outer.nested = true;
    EXPECT_EQ(outer.DoModal(), 5);
    EXPECT_EQ(outer.button.pre_subclass_calls, 1);
    EXPECT_EQ(outer.Handle(), nullptr);
    const std::string f5 = "PreTranslate WM_KEYDOWN " + std::to_string(VK_F5);
    const std::string f6 = "PreTranslate WM_KEYDOWN " + std::to_string(VK_F6);
    EXPECT_TRUE(SequenceIs(g_log, {{"outer", "OnInitDialog"},
                                   {"inner", "OnInitDialog"},
                                   {"inner button", f6},
                                   {"inner", f6},
                                   {"inner button", f5},
                                   {"inner", f5},
                                   {"inner", "EndDialog 7"},
                                   {"outer", "inner returned 7"},
                                   {"outer button", f6},
                                   {"outer", f6},
                                   {"outer button", f5},
                                   {"outer", f5},
                                   {"outer", "EndDialog 5"}}));
}

TEST(Dialog, CancelEndsAModalDialogWithIdCancel)
{
    class Cancelled : public ui::Dialog
    {
      public:
        Cancelled() : ui::Dialog(IDD_TEST_DIALOG) {}

      protected:
        BOOL OnInitDialog() override
        {
            PostMessage(WM_CLOSE);
            return TRUE;
        }
    } dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST(Dialog, AMissingTemplateFailsModal)
{
    ui::Dialog missing(4242);
    EXPECT_EQ(missing.DoModal(), -1);
}

TEST(Dialog, EndingAModelessDialogHidesIt)
{
    ui::Dialog modeless(IDD_TEST_DIALOG);
    ASSERT_TRUE(modeless.Create());
    modeless.ShowWindow(SW_SHOW);
    EXPECT_TRUE(modeless.IsWindowVisible());
    modeless.EndDialog(IDOK);
    ui_test::PumpPending();
    EXPECT_TRUE(modeless.IsWindow());
    EXPECT_FALSE(modeless.IsWindowVisible());
    modeless.ShowWindow(SW_SHOW);
    EXPECT_TRUE(modeless.IsWindowVisible());
}

// A modal dialog that runs `inside` from its own loop once it has started,
// then ends with OK unless told to wait for another end.
class Steered : public ui::Dialog
{
  public:
    Steered(HWND parent, std::function<void()> inside, bool ends_itself = true)
        : ui::Dialog(IDD_TEST_DIALOG, parent), inside_(std::move(inside)), ends_itself_(ends_itself)
    {
    }

  protected:
    BOOL OnInitDialog() override
    {
        PostMessage(kRun);
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override
    {
        if (message != kRun)
            return ui::Dialog::WindowProc(message, wp, lp);
        inside_();
        if (ends_itself_)
            EndDialog(IDOK);
        return 0;
    }

  private:
    static constexpr UINT kRun = WM_APP + 10;
    std::function<void()> inside_;
    bool ends_itself_;
};

// The program's windows around its choices: a main window, a modeless
// pop-up that it owns (a transfer list) and a window of its own (a map).
struct ThreeWindows
{
    ui::Dialog main{IDD_TEST_DIALOG}, list{IDD_TEST_DIALOG}, map{IDD_TEST_DIALOG};
    ThreeWindows()
    {
        EXPECT_TRUE(main.Create());
        EXPECT_TRUE(list.Create(main));
        EXPECT_TRUE(map.Create());
        for (ui::Dialog* window : {&main, &list, &map})
            window->ShowWindow(SW_SHOW);
    }
    ~ThreeWindows()
    {
        for (ui::Dialog* window : {&list, &map, &main})
            window->DestroyWindow();
    }
    // Which of the three take input now.
    std::vector<bool> Usable() const
    {
        return {main.IsWindowEnabled(), list.IsWindowEnabled(), map.IsWindowEnabled()};
    }
};

struct ChoiceRow
{
    const char* what;
    // Runs the row's choices; what Usable() said at the row's moment.
    std::vector<bool> (*run)(ThreeWindows& w);
    std::vector<bool> expected;
};

const ChoiceRow kChoiceRows[] = {
    {"a box that ends over the main window while another modal is open over it",
     [](ThreeWindows& w) {
         std::vector<bool> seen;
         Steered outer(w.main, [&] {
             Steered box(w.main, [] {});
             box.DoModal();
             seen = w.Usable();
         });
         outer.DoModal();
         return seen;
     },
     {false, false, false}},
    {"the modeless list ended under a modal",
     [](ThreeWindows& w) {
         std::vector<bool> seen;
         Steered outer(w.main, [&] {
             w.list.EndDialog(IDCANCEL);
             seen = w.Usable();
         });
         outer.DoModal();
         return seen;
     },
     {false, false, false}},
    {"a box over the modeless list",
     [](ThreeWindows& w) {
         std::vector<bool> seen;
         Steered box(w.list, [&] { seen = w.Usable(); });
         box.DoModal();
         return seen;
     },
     {false, false, false}},
    {"after the box over the list",
     [](ThreeWindows& w) {
         Steered box(w.list, [] {});
         box.DoModal();
         return w.Usable();
     },
     {true, true, true}},
    {"after a modal over the main window that a box ended under",
     [](ThreeWindows& w) {
         Steered outer(w.main, [&] {
             Steered box(w.main, [] {});
             box.DoModal();
         });
         outer.DoModal();
         return w.Usable();
     },
     {true, true, true}},
    {"a modeless list that was disabled before, after a box over the main window",
     [](ThreeWindows& w) {
         w.list.EnableWindow(false);
         Steered box(w.main, [] {});
         box.DoModal();
         return w.Usable();
     },
     {true, false, true}},
};

TEST(Dialog, NoWindowOfTheThreadTakesInputUnderAModalChoiceAndEndingOneRestoresExactlyWhatItFound)
{
    for (const ChoiceRow& row : kChoiceRows) {
        ThreeWindows windows;
        EXPECT_EQ(row.run(windows), row.expected) << row.what << " (main, list, map)";
    }
}

// Its loop's PreTranslateMessage chain throws at the first key.
class ThrowingLoop : public ui::Dialog
{
  public:
    explicit ThrowingLoop(HWND parent) : ui::Dialog(IDD_TEST_DIALOG, parent) {}

  protected:
    BOOL OnInitDialog() override
    {
        PostMessage(WM_KEYDOWN, VK_F7, 0);
        return TRUE;
    }
    bool PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == WM_KEYDOWN)
            throw std::runtime_error("pre-translation");
        return ui::Dialog::PreTranslateMessage(msg);
    }
};

struct ThrowRow
{
    const char* what;
    // Runs a modal dialog over the main window that an exception ends; the
    // dialog's window when the exception came out of DoModal as itself.
    HWND (*run)(ThreeWindows& w, bool* thrown_as_itself);
};

const ThrowRow kThrowRows[] = {
    {"an exception out of the loop's pre-translation",
     [](ThreeWindows& w, bool* thrown) {
         ThrowingLoop dialog(w.main);
         try {
             dialog.DoModal();
         } catch (const std::runtime_error&) {
             *thrown = true;
         }
         return dialog.Handle();
     }},
    // The first allocation is the list of the thread's windows, made while
    // the system enumerates them: an earlier run has left room in the list
    // of running modals.
    {"no memory for the thread's windows as the run begins",
     [](ThreeWindows& w, bool* thrown) {
         Steered earlier(w.main, [] {});
         earlier.DoModal();
         Steered dialog(w.main, [] {});
         try {
             test_support::RefuseNextAllocation();
             dialog.DoModal();
         } catch (const std::bad_alloc&) {
             *thrown = true;
         }
         return dialog.Handle();
     }},
};

// A modal run that an exception ends hands it on with the thread as it
// found it: every window takes input, the dialog's window is gone, and a
// later close's end of every modal loop ends only the running ones.
TEST(Dialog, AModalRunThatAnExceptionEndsPutsItsThreadBack)
{
    for (const ThrowRow& row : kThrowRows) {
        ThreeWindows windows;
        bool thrown = false;
        EXPECT_EQ(row.run(windows, &thrown), nullptr) << row.what;
        EXPECT_TRUE(thrown) << row.what;
        EXPECT_EQ(windows.Usable(), (std::vector<bool>{true, true, true})) << row.what;
        Steered after(windows.main, [] { ui::Dialog::EndModalLoops(IDCANCEL); });
        EXPECT_EQ(after.DoModal(), IDOK) << row.what;
        EXPECT_EQ(windows.Usable(), (std::vector<bool>{true, true, true})) << row.what;
    }
}

// A dialog box that the system runs, as a file picker is: it ends only on
// Cancel. Once started, it ends every modal loop of its thread while no
// allocation succeeds; if that throws, it ends itself with IDABORT.
bool g_endThrew = false, g_endAllocated = false;
constexpr UINT kEndAll = WM_APP + 11;
INT_PTR CALLBACK EndingAllWithoutMemory(HWND hwnd, UINT message, WPARAM wp, LPARAM)
{
    if (message == WM_INITDIALOG) {
        PostMessageW(hwnd, kEndAll, 0, 0);
        return TRUE;
    }
    if (message == kEndAll) {
        try {
            test_support::RefuseNextAllocation();
            ui::Dialog::EndModalLoops(IDCANCEL);
        } catch (const std::bad_alloc&) {
            g_endThrew = true;
            EndDialog(hwnd, IDABORT);
            return TRUE;
        }
        // The refusal is still due when nothing took memory.
        try {
            int* volatile probe = new int(0);
            delete probe;
            g_endAllocated = true;
        } catch (const std::bad_alloc&) {
        }
        return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wp) == IDCANCEL) {
        EndDialog(hwnd, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

// A close must end the loops even when memory has run out, or it stays
// half done.
TEST(Dialog, EndingEveryModalLoopNeedsNoMemory)
{
    ThreeWindows windows;
    g_endThrew = g_endAllocated = false;
    INT_PTR system_result = 0;
    Steered running(
        windows.main,
        [&] {
            system_result = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_TEST_DIALOG), running,
                                            &EndingAllWithoutMemory, 0);
            // Left running, it would never end.
            if (running.IsWindowVisible())
                running.EndDialog(IDABORT);
        },
        false);
    EXPECT_EQ(running.DoModal(), IDCANCEL);
    EXPECT_FALSE(g_endThrew);
    EXPECT_FALSE(g_endAllocated);
    EXPECT_EQ(system_result, IDCANCEL);
    EXPECT_EQ(windows.Usable(), (std::vector<bool>{true, true, true}));
}

} // namespace
