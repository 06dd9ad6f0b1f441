// The control's property page: the control names exactly the page class,
// and a page object made by class id shows dialog 201 of the module as a
// child of the frame's window, titled "General"; the properties verb shows
// it in the system's modal frame, which the test closes from a timer.
#include "mapcontrol/quillon_ids.h"
#include "platform/ui/control_host.h"

#include <ocidl.h>
#include <olectl.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Handles nothing, so the reference dialog is built by the dialog manager from the template alone.
INT_PTR CALLBACK EmptyProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

// What the timer saw of the modal property frame that the verb opens.
struct FrameWatch
{
    // frame is the first visible window of the system dialog class in the thread other than the
    // owner; ticks counts timer calls, 50 ms apart.
    HWND frame = nullptr;
    bool page_shown = false;
    int ticks = 0;
};
// Global because a timer callback gets no context pointer; the test resets it before starting the
// timer.
FrameWatch g_watch;

BOOL CALLBACK FindFrame(HWND window, LPARAM owner)
{
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    // "#32770" is the system dialog class; returning FALSE stops the enumeration at the first
    // match.
    if (window != reinterpret_cast<HWND>(owner) && IsWindowVisible(window) &&
        std::wstring(name) == L"#32770") {
        g_watch.frame = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindVisibleDialog(HWND window, LPARAM)
{
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    // The page is the dialog made from the control module's template.
    const auto instance = reinterpret_cast<HMODULE>(GetWindowLongPtrW(window, GWLP_HINSTANCE));
    // A page built from the control module's template carries that module's instance, which keeps
    // other dialogs in the frame from counting.
    if (IsWindowVisible(window) && std::wstring(name) == L"#32770" &&
        instance == GetModuleHandleW(L"Quillon.ocx"))
        g_watch.page_shown = true;
    return TRUE;
}

// Closes the frame once it is up; the watchdog ends a frame that ignores
// Cancel, and the process when even that does not end the modal loop.
void CALLBACK WatchFrame(HWND owner, UINT, UINT_PTR, DWORD)
{
    ++g_watch.ticks;
    if (!g_watch.frame)
        EnumThreadWindows(GetCurrentThreadId(), &FindFrame, reinterpret_cast<LPARAM>(owner));
    // 300 ticks of 50 ms is about 15 seconds; ending the process is the only way out of a modal
    // loop that never returns.
    if (g_watch.ticks > 300)
        ExitProcess(3);
    if (!g_watch.frame)
        return;
    // After 100 ticks, about 5 seconds, Cancel had no effect, so WM_CLOSE is tried; the test then
    // fails its tick check.
    if (g_watch.ticks > 100) {
        PostMessageW(g_watch.frame, WM_CLOSE, 0, 0);
        return;
    }
    // The page is looked for before Cancel, because Cancel takes the frame and the page down.
    EnumChildWindows(g_watch.frame, &FindVisibleDialog, 0);
    PostMessageW(g_watch.frame, WM_COMMAND, IDCANCEL, 0);
}

ULONG References(IUnknown* object)
{
    // AddRef then Release leaves the count as it was and returns it.
    object->AddRef();
    return object->Release();
}

class QuillonPropertyPageTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_EQ(ui::InitControlHosting(), S_OK);
        ASSERT_EQ(CoCreateInstance(quillon::kPageClassId, nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage,
                                   reinterpret_cast<void**>(&page_)),
                  S_OK)
            << "is Quillon.ocx registered (Regocx.bat)?";
        // A visible top-level window serves as parent of the frame and of the page's dialog.
        parent_ = CreateWindowExW(0, L"STATIC", L"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480,
                                  nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent_, nullptr);
    }
    void TearDown() override
    {
        if (page_)
            page_->Release();
        if (parent_)
            DestroyWindow(parent_);
        ui::EndControlHosting();
    }
    IPropertyPage* page_ = nullptr;
    HWND parent_ = nullptr;
};

TEST(QuillonPropertyPages, TheControlNamesExactlyItsPageClass)
{
    ASSERT_EQ(ui::InitControlHosting(), S_OK);
    ISpecifyPropertyPages* specify = nullptr;
    ASSERT_EQ(CoCreateInstance(quillon::kClassId, nullptr, CLSCTX_INPROC_SERVER, IID_ISpecifyPropertyPages,
                               reinterpret_cast<void**>(&specify)),
              S_OK);
    // Starting with 99 and null makes a GetPages that writes nothing fail the checks below.
    CAUUID pages{99, nullptr};
    EXPECT_EQ(specify->GetPages(&pages), S_OK);
    ASSERT_EQ(pages.cElems, 1u);
    ASSERT_NE(pages.pElems, nullptr);
    wchar_t text[40] = {};
    // The braced text form needs 38 characters plus the null, so 40 fits.
    StringFromGUID2(pages.pElems[0], text, 40);
    EXPECT_EQ(std::wstring(text), L"{FF8AEA1C-6676-432B-A0EB-21B90BF7E4AA}");
    // The array belongs to the caller after GetPages and is freed with the task allocator.
    CoTaskMemFree(pages.pElems);
    specify->Release();
    ui::EndControlHosting();
}

TEST_F(QuillonPropertyPageTest, ThePropertiesVerbShowsThePageInAFrame)
{
    IOleObject* control = nullptr;
    ASSERT_EQ(CoCreateInstance(quillon::kClassId, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                               reinterpret_cast<void**>(&control)),
              S_OK);
    g_watch = FrameWatch{};
    // The timer must run before DoVerb, which returns only once the modal frame closes; its ticks
    // arrive inside that modal loop.
    const UINT_PTR timer = SetTimer(parent_, 1, 50, &WatchFrame);
    ASSERT_NE(timer, 0u);
    const HRESULT hr = control->DoVerb(OLEIVERB_PROPERTIES, nullptr, nullptr, 0, parent_, nullptr);
    KillTimer(parent_, timer);
    control->Release();
    EXPECT_EQ(hr, S_OK);
    EXPECT_NE(g_watch.frame, nullptr);
    // The frame existed and the timer's Cancel destroyed it.
    EXPECT_FALSE(IsWindow(g_watch.frame));
    EXPECT_TRUE(g_watch.page_shown);
    EXPECT_LE(g_watch.ticks, 100) << "the frame ignored Cancel";
}

TEST_F(QuillonPropertyPageTest, PageInfoHasTheCaptionAndTheDialogsSize)
{
    PROPPAGEINFO info{};
    ASSERT_EQ(page_->GetPageInfo(&info), S_OK);
    ASSERT_NE(info.pszTitle, nullptr);
    EXPECT_EQ(std::wstring(info.pszTitle), L"General");
    CoTaskMemFree(info.pszTitle);

    // The same template made here as a child: the dialog manager's own size.
    HMODULE module = LoadLibraryW(L"Quillon.ocx");
    ASSERT_NE(module, nullptr);
    // Made from the same template 201 to learn the client size the dialog manager gives it, which
    // GetPageInfo must report.
    HWND reference = CreateDialogParamW(module, MAKEINTRESOURCEW(201), parent_, &EmptyProc, 0);
    ASSERT_NE(reference, nullptr);
    RECT client;
    GetClientRect(reference, &client);
    DestroyWindow(reference);
    FreeLibrary(module);
    // A page wider than tall, so the checks below cannot pass with width and height swapped.
    EXPECT_GT(client.right, client.bottom);
    EXPECT_EQ(info.size.cx, client.right);
    EXPECT_EQ(info.size.cy, client.bottom);
}

TEST_F(QuillonPropertyPageTest, ActivateShowsTheDialogInsideTheParentAndDeactivateDestroysIt)
{
    ASSERT_EQ(page_->SetPageSite(nullptr), S_OK);
    const RECT rect{10, 20, 310, 220};
    // The rectangle is in parent_ client coordinates and the page is activated modal.
    ASSERT_EQ(page_->Activate(parent_, &rect, TRUE), S_OK);
    HWND shown = GetWindow(parent_, GW_CHILD);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(GetParent(shown), parent_);
    EXPECT_TRUE(IsWindowVisible(shown));
    RECT placed;
    GetWindowRect(shown, &placed);
    // Converts both corners from screen to parent_ client coordinates in one call.
    MapWindowPoints(nullptr, parent_, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, 10);
    EXPECT_EQ(placed.top, 20);
    EXPECT_EQ(placed.right, 310);
    EXPECT_EQ(placed.bottom, 220);

    const RECT moved{0, 0, 100, 50};
    // Move resizes the shown dialog to 100 x 50, as its client rectangle shows.
    EXPECT_EQ(page_->Move(&moved), S_OK);
    GetClientRect(shown, &placed);
    EXPECT_EQ(placed.right, 100);
    EXPECT_EQ(placed.bottom, 50);
    EXPECT_EQ(page_->Show(SW_HIDE), S_OK);
    EXPECT_FALSE(IsWindowVisible(shown));

    EXPECT_EQ(page_->Deactivate(), S_OK);
    EXPECT_FALSE(IsWindow(shown));
    EXPECT_EQ(GetWindow(parent_, GW_CHILD), nullptr);
    // After Deactivate there is no dialog left, so Show reports E_UNEXPECTED.
    EXPECT_EQ(page_->Show(SW_SHOW), E_UNEXPECTED);
}

TEST_F(QuillonPropertyPageTest, ObjectsAreHeldUntilReplacedAndThePageIsNeverDirty)
{
    IUnknown* control = nullptr;
    ASSERT_EQ(CoCreateInstance(quillon::kClassId, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&control)),
              S_OK);
    const ULONG before = References(control);
    // One object adds one reference, a count of zero releases it, and a null array with a count of
    // one is refused with E_POINTER.
    ASSERT_EQ(page_->SetObjects(1, &control), S_OK);
    EXPECT_EQ(References(control), before + 1);
    EXPECT_EQ(page_->SetObjects(0, nullptr), S_OK);
    EXPECT_EQ(References(control), before);
    EXPECT_EQ(page_->SetObjects(1, nullptr), E_POINTER);

    // The page has nothing to save: never dirty, Apply succeeds, Help is not implemented and no
    // key is translated.
    EXPECT_EQ(page_->IsPageDirty(), S_FALSE);
    EXPECT_EQ(page_->Apply(), S_OK);
    EXPECT_EQ(page_->Help(nullptr), E_NOTIMPL);
    MSG msg{};
    EXPECT_EQ(page_->TranslateAccelerator(&msg), S_FALSE);
    control->Release();
}

} // namespace
