// The message box under Wine: button texts by type from the English texts,
// its size and button places, its results, and the main window's shutdown
// closing every open box over it or its panels (nested ones with the same
// text too) with Cancel, which a handler that goes on after its box learns.
#include "app/core/info_box.h"
#include "app/core/info_dlg.h"
#include "app/core/language.h"
#include "platform/ui/window_class.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace kestrin;

// The steps run one per timer tick inside the boxes' modal loops, each once
// a box with its title is up.
struct Script
{
    struct Step
    {
        const wchar_t* title;
        std::function<void(CInfoDlg&)> action;
    };
    std::vector<Step> steps;
    std::size_t next = 0;
    DWORD last_step_tick = GetTickCount();
};

Script* g_script = nullptr;

CInfoDlg* FindBox(const wchar_t* title)
{
    HWND hwnd = FindWindowW(L"#32770", title);
    if (!hwnd || !IsWindowVisible(hwnd))
        return nullptr;
    return dynamic_cast<CInfoDlg*>(ui::Window::FromHandle(hwnd));
}

// A box that a step could not end would keep its modal loop, and the test
// run, waiting for ever: past the limit every box of the thread ends. The
// first box of a process takes seconds (Wine loads its fonts).
constexpr DWORD kStepLimitMs = 30000;
constexpr INT_PTR kAbandoned = -2;

BOOL CALLBACK EndOpenBox(HWND hwnd, LPARAM)
{
    if (auto* box = dynamic_cast<CInfoDlg*>(ui::Window::FromHandle(hwnd)))
        box->EndDialog(kAbandoned);
    return TRUE;
}

void CALLBACK RunScript(HWND, UINT, UINT_PTR, DWORD)
{
    if (!g_script)
        return;
    if (g_script->next < g_script->steps.size()) {
        Script::Step& step = g_script->steps[g_script->next];
        if (CInfoDlg* box = FindBox(step.title)) {
            ++g_script->next; // before the action: it may open a nested box
            g_script->last_step_tick = GetTickCount();
            step.action(*box);
            return;
        }
    }
    if (GetTickCount() - g_script->last_step_tick > kStepLimitMs) {
        ADD_FAILURE() << "a box was still open " << kStepLimitMs << " ms after step " << g_script->next;
        g_script->last_step_tick = GetTickCount();
        EnumThreadWindows(GetCurrentThreadId(), EndOpenBox, 0);
    }
}

class InfoBox : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetCurrentLanguage(kLanguageEnglish);
        script_.last_step_tick = GetTickCount();
        timer_ = SetTimer(nullptr, 0, 20, &RunScript);
        g_script = &script_;
    }
    void TearDown() override
    {
        KillTimer(nullptr, timer_);
        g_script = nullptr;
        EXPECT_EQ(script_.next, script_.steps.size()) << "not every step ran";
        SetInfoBoxHost(nullptr, nullptr);
        SetCurrentLanguage(kLanguageChinese);
    }
    Script script_;
    UINT_PTR timer_ = 0;
};

// A click as the user makes it: the pointer over the button, then the press
// (the skinned button clicks only when released under the pointer).
void Click(const ui::Window& button)
{
    const RECT r = button.GetWindowRect();
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    button.SendMessage(BM_CLICK);
}

int ButtonLeft(const CInfoDlg& box, const ui::Window& button)
{
    RECT r = button.GetWindowRect();
    MapWindowPoints(nullptr, box.Handle(), reinterpret_cast<POINT*>(&r), 2);
    return r.left;
}

TEST_F(InfoBox, ButtonsOfEachType)
{
    const struct
    {
        int type;
        const wchar_t *first, *second;
        bool second_shown;
        int first_left;
    } cases[] = {
        {kInfoBoxOk, L"OK", L"", false, 135},
        {kInfoBoxOkCancel, L"OK", L"Cancel", true, 80},
        {kInfoBoxYesNo, L"Yes", L"No", true, 80},
    };
    for (const auto& c : cases) {
        script_.steps.push_back({L"Types", [c](CInfoDlg& box) {
                                     EXPECT_EQ(box.m_btn1.m_strText, ui::WideString(c.first));
                                     EXPECT_EQ(box.m_btn2.m_strText, ui::WideString(c.second));
                                     EXPECT_EQ(box.m_btn2.IsWindowVisible(), c.second_shown);
                                     EXPECT_EQ(ButtonLeft(box, box.m_btn1), c.first_left);
                                     if (c.second_shown) {
                                         EXPECT_EQ(ButtonLeft(box, box.m_btn2), c.first_left + 110);
                                     }
                                     Click(box.m_btn1);
                                 }});
        EXPECT_EQ(ShowInfoBox(nullptr, L"Text", L"Types", c.type, L"", L"", 20), IDOK) << c.type;
    }
}

TEST_F(InfoBox, GivenTextsAndWidthAreKept)
{
    script_.steps.push_back({L"Given", [](CInfoDlg& box) {
                                 EXPECT_EQ(box.m_btn1.m_strText, ui::WideString(L"Retry"));
                                 EXPECT_EQ(box.m_btn2.m_strText, ui::WideString(L"Quit"));
                                 EXPECT_EQ(box.m_btn1.GetWindowRect().right - box.m_btn1.GetWindowRect().left, 120);
                                 Click(box.m_btn2);
                             }});
    EXPECT_EQ(ShowInfoBox(nullptr, L"Text", L"Given", kInfoBoxYesNo, L"Retry", L"Quit", 120), IDCANCEL);
}

TEST_F(InfoBox, SizeFollowsTheText)
{
    int one_line = 0;
    script_.steps.push_back({L"Short", [&one_line](CInfoDlg& box) {
                                 const RECT r = box.GetWindowRect();
                                 EXPECT_EQ(r.right - r.left, 350);
                                 one_line = r.bottom - r.top;
                                 box.PostMessage(WM_CLOSE);
                             }});
    script_.steps.push_back({L"Long", [&one_line](CInfoDlg& box) {
                                 const RECT r = box.GetWindowRect();
                                 EXPECT_GT(r.bottom - r.top, one_line + 10) << "three lines are taller than one";
                                 box.PostMessage(WM_CLOSE);
                             }});
    EXPECT_EQ(ShowInfoBox(nullptr, L"Short", L"Short", kInfoBoxOk, L"", L"", 80), IDCANCEL);
    EXPECT_GT(one_line, 117);
    std::wstring long_text;
    for (int i = 0; i < 30; ++i)
        long_text += L"word ";
    EXPECT_EQ(ShowInfoBox(nullptr, long_text.c_str(), L"Long", kInfoBoxOk, L"", L"", 80), IDCANCEL);
}

// A top-level window, or a child of the parent.
class PlainWindow : public ui::Window
{
  public:
    bool Create(HWND parent = nullptr)
    {
        return CreateEx(
            0, ui::RegisterPlainClass(0, nullptr, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), L"plain",
            (parent ? WS_CHILD : WS_POPUP) | WS_VISIBLE, RECT{100, 100, 700, 500}, parent, 0);
    }
};

TEST_F(InfoBox, ShutdownClosesEveryBoxWithCancel)
{
    PlainWindow main;
    ASSERT_TRUE(main.Create());
    InfoBoxRegistry open_boxes;
    SetInfoBoxHost(main, &open_boxes);

    INT_PTR inner = 0;
    script_.steps.push_back({L"Same", [&](CInfoDlg&) {
                                 EXPECT_EQ(open_boxes.Count(), 1u);
                                 // A second box with the same text, opened inside the first one's loop.
                                 inner = ShowInfoBox(main, L"Same text", L"Same", kInfoBoxOkCancel, L"", L"", 80);
                             }});
    script_.steps.push_back({L"Same", [&](CInfoDlg&) {
                                 EXPECT_EQ(open_boxes.Count(), 2u);
                                 open_boxes.CloseAll(); // as the main window does when it closes
                             }});
    EXPECT_EQ(ShowInfoBox(nullptr, L"Same text", L"Same", kInfoBoxOkCancel, L"", L"", 80), IDCANCEL);
    EXPECT_EQ(inner, IDCANCEL);
    EXPECT_EQ(open_boxes.Count(), 0u);
}

// A box over a panel of the main window, asked by a handler that goes on
// after it: the main window's close ends it, and the handler learns that
// the window closed meanwhile.
TEST_F(InfoBox, ABoxOverAPanelEndsWithTheMainWindowWhichItsHandlerLearns)
{
    PlainWindow main, panel;
    ASSERT_TRUE(main.Create());
    ASSERT_TRUE(panel.Create(main));
    InfoBoxRegistry open_boxes;
    SetInfoBoxHost(main, &open_boxes);
    const MainWindowWatch watch;
    script_.steps.push_back({L"Panel", [&](CInfoDlg&) {
                                 EXPECT_EQ(open_boxes.Count(), 1u);
                                 open_boxes.CloseAll();
                             }});
    EXPECT_EQ(AskInfoBox(panel, L"Text", L"Panel", kInfoBoxOk, L"", L"", 80), BoxAnswer::kWindowClosed);
    EXPECT_TRUE(watch.Closed());
}

TEST_F(InfoBox, AnAnsweredBoxOrOneWithoutAMainWindowIsNoClose)
{
    script_.steps.push_back({L"Alone", [](CInfoDlg& box) { Click(box.m_btn1); }});
    const MainWindowWatch alone;
    EXPECT_EQ(AskInfoBox(nullptr, L"Text", L"Alone", kInfoBoxOk, L"", L"", 80), BoxAnswer::kOk);
    EXPECT_FALSE(alone.Closed());

    PlainWindow main;
    ASSERT_TRUE(main.Create());
    InfoBoxRegistry open_boxes;
    SetInfoBoxHost(main, &open_boxes);
    script_.steps.push_back({L"Asked", [](CInfoDlg& box) { Click(box.m_btn2); }});
    EXPECT_EQ(AskInfoBox(main, L"Text", L"Asked", kInfoBoxOkCancel, L"", L"", 80), BoxAnswer::kCancel);
    EXPECT_FALSE(MainWindowWatch().Closed());
}

TEST_F(InfoBox, BoxesOverOtherWindowsAreNotRegistered)
{
    PlainWindow main, other;
    ASSERT_TRUE(main.Create());
    ASSERT_TRUE(other.Create());
    InfoBoxRegistry open_boxes;
    SetInfoBoxHost(main, &open_boxes);
    script_.steps.push_back({L"Other", [&](CInfoDlg& box) {
                                 EXPECT_EQ(open_boxes.Count(), 0u);
                                 EXPECT_EQ(::GetWindow(box.Handle(), GW_OWNER), other.Handle());
                                 Click(box.m_btn1);
                             }});
    EXPECT_EQ(ShowInfoBox(other, L"Text", L"Other", kInfoBoxOk, L"", L"", 80), IDOK);
}

} // namespace
