// The map control's own drawn controls and info pop-up, made from this
// program's copy of their resources: the pop-up's links and layout, link
// clicks posted as texts that only the link lines hand out, the slider's
// messages, the skinned button's shape, and the map export's BMP file.
#include "mapcontrol/controls/bitmap_slider.h"
#include "mapcontrol/controls/link_posts.h"
#include "mapcontrol/controls/skin_button.h"
#include "mapcontrol/dlg_tool_tip.h"
#include "mapcontrol/map_bitmap.h"
#include "mapcontrol/map_texts.h"
#include "mapcontrol/model/link_text.h"
#include "mapcontrol/model/slider_model.h"
#include "platform/ui/resources.h"
#include "window_capture.h"
#include "window_steps.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using quillon::CDlgToolTip;
using quillon::TipFill;
using quillon_test::Pump;
using quillon_test::RectIn;

// One posted message as TakePosted returns it.
struct Posted
{
    UINT message;
    WPARAM wp;
    LPARAM lp;
};

// Every posted message of the range for the window, in order.
std::vector<Posted> TakePosted(HWND window, UINT first, UINT last)
{
    std::vector<Posted> posted;
    MSG msg;
    // Removes only the window's messages in the range [first, last], in queue order, until none
    // are left. It serves both to drain old posts and to read what a click posted.
    while (PeekMessageW(&msg, window, first, last, PM_REMOVE))
        posted.push_back({msg.message, msg.wParam, msg.lParam});
    return posted;
}

// The current folder with a trailing backslash, where the pictures are saved.
std::wstring Folder()
{
    wchar_t folder[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, folder);
    return std::wstring(folder) + L"\\";
}

class QuillonTipTest : public testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        // Resources are taken from the test program itself, so the pop-up and slider use this
        // program's copy of them.
        ui::SetResourceModule(GetModuleHandleW(nullptr));
        // The first lookup fixes the language file for the process.
        quillon::GetLanguageText(L"", quillon::ModuleFolder() + L"MapInfoLanguage\\english.ini");
    }
    void SetUp() override
    {
        // A hidden window that receives the link clicks the pop-up posts.
        target_ = CreateWindowExW(0, L"STATIC", L"target", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                  nullptr);
        ASSERT_NE(target_, nullptr);
        ASSERT_TRUE(tip_.Create(target_));
        tip_.SetLinkTarget(target_);
    }
    void TearDown() override
    {
        tip_.DestroyWindow();
        DestroyWindow(target_);
    }
    // Moves onto the part's middle and clicks it.
    void ClickPart(quillon::CHyperlinkStatic& line, std::size_t index)
    {
        const quillon::CTextFrame& part = *line.Parts()[index];
        const RECT client = line.GetClientRect();
        // The click lands at the part's horizontal middle and the line's vertical middle. A part
        // at left 40 and 20 wide is clicked at x = 50.
        const LPARAM at = MAKELPARAM(part.Left() + part.Size().cx / 2, client.bottom / 2);
        // The messages are sent, not posted, so any post a click makes is queued by the time this
        // returns.
        SendMessageW(line, WM_MOUSEMOVE, 0, at);
        SendMessageW(line, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(line, WM_LBUTTONUP, 0, at);
        SendMessageW(line, WM_MOUSELEAVE, 0, 0);
    }
    // The pop-up with one link, clicked; what the click posted.
    std::vector<Posted> ClickOnlyLink(const wchar_t* link)
    {
        TipFill fill;
        fill.links = {link};
        tip_.SetInfo(fill);
        // Older posts are drained so that only this click's posts are returned. Part 0 is the
        // label, so the link is part 1.
        TakePosted(target_, quillon::kTipLinkMessage, quillon::kTipLinkMessage);
        ClickPart(tip_.LinkLine(), 1);
        return TakePosted(target_, quillon::kTipLinkMessage, quillon::kTipLinkMessage);
    }
    HWND target_ = nullptr;
    CDlgToolTip tip_;
};

TEST_F(QuillonTipTest, APointWithTwoEndedLinesShowsTwoLinksAndAClickPostsTheFirst)
{
    TipFill fill;
    fill.title = L"Details";
    fill.details = L"Depot\r\nopen all day\r\n";
    fill.link_label = L"Links:";
    // Two lines each ending in "\r\n" give two links, so the line holds the label and two parts.
    fill.links = quillon::SplitLinks(L"a\r\nb\r\n");
    fill.position = L"116.400000 39.900000";
    tip_.SetInfo(fill);
    tip_.ShowWindow(SW_SHOWNOACTIVATE);
    Pump();

    const auto& parts = tip_.LinkLine().Parts();
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_FALSE(parts[0]->IsLink());
    EXPECT_EQ(parts[1]->Shown(), L"a");
    EXPECT_EQ(parts[1]->Link(), L"4");
    EXPECT_EQ(parts[2]->Shown(), L"b");
    wchar_t text[100] = {};
    GetDlgItemTextW(tip_, 204, text, 100);
    EXPECT_EQ(std::wstring(text), L"Position:  116.400000 39.900000");
    // Two details lines, then the links, no area line.
    EXPECT_EQ(RectIn(tip_.GetDlgItem(205), tip_).bottom - RectIn(tip_.GetDlgItem(205), tip_).top, 26);
    EXPECT_EQ(RectIn(tip_.GetDlgItem(202), tip_).top, 46 + 26);
    // A right edge of 0 means no area line is shown.
    EXPECT_EQ(RectIn(tip_.GetDlgItem(206), tip_).right, 0);

    capture_test::WindowPicture picture(tip_);
    // The window is saved for inspection. Its size matches the 317 by 232 window checked in the
    // cut-out test.
    picture.SaveBmp(Folder() + L"quillon_tip.bmp");
    EXPECT_EQ(picture.Width(), 317);
    EXPECT_EQ(picture.Height(), 232);

    TakePosted(target_, quillon::kTipLinkMessage, quillon::kTipLinkMessage);
    ClickPart(tip_.LinkLine(), 0); // the label: plain text
    EXPECT_TRUE(TakePosted(target_, quillon::kTipLinkMessage, quillon::kTipLinkMessage).empty());
    ClickPart(tip_.LinkLine(), 1);
    const auto posted = TakePosted(target_, quillon::kTipLinkMessage, quillon::kTipLinkMessage);
    ASSERT_EQ(posted.size(), 1u);
    // The posted parameters redeem the texts the click stored, and a second take finds nothing.
    const auto texts = quillon::TakeTipLink(target_, quillon::kTipLinkMessage, posted[0].wp, posted[0].lp);
    ASSERT_TRUE(texts);
    EXPECT_EQ(texts->shown, L"a");
    EXPECT_EQ(texts->link, L"4");
    // Taken once only.
    EXPECT_FALSE(quillon::TakeTipLink(target_, quillon::kTipLinkMessage, posted[0].wp, posted[0].lp));
}

TEST_F(QuillonTipTest, AVehicleOfSixChannelsShowsFourChannelLinksAndItsAreaAndTrack)
{
    TipFill fill;
    fill.title = L"Details";
    fill.details = L"Driver:  Wang\r\nTel:  12580";
    fill.link_label = L"port:";
    // Six channels show four links, so the line holds the label and four parts, numbered 1 to 4.
    fill.links = quillon::ChannelLinks(6);
    fill.vehicle = quillon::TipVehicle{true, false, true, true};
    fill.mode = quillon::kVehicleLinks;
    tip_.SetInfo(fill);

    const auto& parts = tip_.LinkLine().Parts();
    ASSERT_EQ(parts.size(), 5u);
    for (std::size_t i = 1; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i]->Shown(), std::to_wstring(i));
        EXPECT_EQ(parts[i]->Link(), L"2");
    }
    const auto& area = tip_.AreaTrackLine().Parts();
    ASSERT_EQ(area.size(), 3u);
    EXPECT_EQ(area[0]->Shown(), L"Info:");
    EXPECT_EQ(area[1]->Shown(), L"Display area");
    EXPECT_EQ(area[1]->Link(), L"1");
    EXPECT_EQ(area[2]->Shown(), L"Hide track");
    EXPECT_EQ(area[2]->Link(), L"0");
    // One ended details line: one line high.
    const RECT details = RectIn(tip_.GetDlgItem(205), tip_);
    EXPECT_EQ(details.bottom - details.top, 13);
    // Below the 46-pixel top come one 13-pixel details line and the 13-pixel link line.
    EXPECT_EQ(RectIn(tip_.GetDlgItem(206), tip_).top, 46 + 13 + 13);

    // With no channels, the link line shrinks to zero width but still holds its label part.
    fill.links = quillon::ChannelLinks(0);
    tip_.SetInfo(fill);
    const RECT collapsed = RectIn(tip_.GetDlgItem(202), tip_);
    EXPECT_EQ(collapsed.right - collapsed.left, 0);
    EXPECT_EQ(tip_.LinkLine().Parts().size(), 1u); // the label is still added
}

TEST_F(QuillonTipTest, ALinkTextWithAPercentSignIsPostedUnchanged)
{
    // The text is posted as it is, never used as a format string.
    const std::vector<Posted> posted = ClickOnlyLink(L"100%s%n");
    ASSERT_EQ(posted.size(), 1u);
    const auto texts = quillon::TakeTipLink(target_, quillon::kTipLinkMessage, posted[0].wp, posted[0].lp);
    ASSERT_TRUE(texts);
    EXPECT_EQ(texts->shown, L"100%s%n");
}

TEST_F(QuillonTipTest, OnlyTheLinesOwnClicksAreTakenAndAGoingWindowDropsItsQueue)
{
    const std::vector<Posted> posted = ClickOnlyLink(L"x");
    ASSERT_EQ(posted.size(), 1u);
    // The same message with other parameters, or for another window.
    EXPECT_FALSE(quillon::TakeTipLink(target_, quillon::kTipLinkMessage, posted[0].wp, 0));
    EXPECT_FALSE(quillon::TakeTipLink(tip_, quillon::kTipLinkMessage, posted[0].wp, posted[0].lp));
    // The window goes with the click still queued: its texts go with it.
    quillon::DropTipLinks(target_);
    EXPECT_FALSE(quillon::TakeTipLink(target_, quillon::kTipLinkMessage, posted[0].wp, posted[0].lp));
}

TEST_F(QuillonTipTest, ThePopUpIsCutOutOfItsBackgroundAndItsCloseButtonKeepsItsSize)
{
    const RECT window = tip_.GetWindowRect();
    EXPECT_EQ(window.right - window.left, 317);
    EXPECT_EQ(window.bottom - window.top, 232);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(tip_, region), ERROR);
    // The window region leaves out the corner and the area beside the tail, and keeps the middle
    // at 158, 100.
    EXPECT_FALSE(PtInRegion(region, 0, 0)); // a white corner
    EXPECT_TRUE(PtInRegion(region, 158, 100));
    EXPECT_FALSE(PtInRegion(region, 10, 225)); // beside the tail
    DeleteObject(region);

    // After an empty fill, the close button keeps its 15 by 15 size and has no window region.
    tip_.SetInfo(TipFill{});
    HWND close = tip_.GetDlgItem(IDCANCEL);
    const RECT placed = RectIn(close, tip_);
    EXPECT_EQ(placed.right - placed.left, 15);
    EXPECT_EQ(placed.bottom - placed.top, 15);
    HRGN none = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(close, none), ERROR); // no mask, no shape
    DeleteObject(none);
    // Cancel hides the pop-up and clears the object id set just before.
    tip_.SetObjectId(L"7");
    SendMessageW(tip_, WM_COMMAND, IDCANCEL, reinterpret_cast<LPARAM>(close));
    EXPECT_FALSE(tip_.IsWindowVisible());
    EXPECT_TRUE(tip_.ObjectId().empty());
}

TEST(QuillonSlider, KeysAndAJumpClickPostMovingAndMoved)
{
    ui::SetResourceModule(GetModuleHandleW(nullptr));
    HWND parent =
        CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 200, nullptr, nullptr, nullptr, nullptr);
    quillon::CBitmapSlider slider;
    ASSERT_TRUE(slider.CreateEx(WS_EX_TRANSPARENT, L"STATIC", L"", WS_CHILD | WS_VISIBLE | 0x30E,
                                RECT{10, 10, 30, 200}, parent, 205));
    ASSERT_TRUE(slider.SetBitmapChannel(202));
    ASSERT_TRUE(slider.SetBitmapThumb(203));
    const RECT sized = slider.GetClientRect();
    EXPECT_EQ(sized.right, 15); // the channel bitmap's size
    EXPECT_EQ(sized.bottom, 108);
    slider.SetVertical(true);
    slider.SetRange(0, 10);
    slider.SetPos(5);
    // Every message queued so far is drained, so only the slider's own posts remain.
    TakePosted(parent, 0, 0xFFFF);

    // Page down from 5 jumps to the range end of 10. It posts only a moved message, with the
    // slider's id 205 in wp and 10 in lp.
    SendMessageW(slider, WM_KEYDOWN, VK_NEXT, 0);
    auto posted = TakePosted(parent, quillon::kSliderMovingMessage, quillon::kSliderMovedMessage);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].message, quillon::kSliderMovedMessage);
    EXPECT_EQ(posted[0].wp, 205u);
    EXPECT_EQ(posted[0].lp, 10);

    // A click at y = 30 jumps the thumb there, posting moving and then moved.
    SendMessageW(slider, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(7, 30));
    SendMessageW(slider, WM_LBUTTONUP, 0, MAKELPARAM(7, 30));
    posted = TakePosted(parent, quillon::kSliderMovingMessage, quillon::kSliderMovedMessage);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].message, quillon::kSliderMovingMessage);
    EXPECT_EQ(posted[1].message, quillon::kSliderMovedMessage);
    EXPECT_EQ(posted[1].lp, slider.GetPos());
    // 26 / 99 × 10 is about 2.63, truncated to 2.
    EXPECT_EQ(slider.GetPos(), 2); // (30 - 4) / 99 * 10
    slider.DestroyWindow();
    DestroyWindow(parent);
}

TEST(QuillonMapExport, A640By480WindowIsWrittenAsA16BitBottomUpBmp)
{
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    Pump();
    const std::wstring file = Folder() + L"quillon_export.bmp";
    // The second save must give the same file size, so it replaced the first file rather than
    // adding to it.
    for (int round = 0; round < 2; ++round) { // the second save overwrites the first
        ASSERT_EQ(quillon::SaveWindowToBitmap(-1, -1, file.c_str(), window), TRUE);
        std::ifstream in(file.c_str(), std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        ASSERT_GE(bytes.size(), 54u);
        // Reads a little-endian 32-bit field at the offset.
        auto le32 = [&](std::size_t at) {
            return static_cast<unsigned>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                         bytes[at + 3] << 24);
        };
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
        // A 640-pixel row at 2 bytes per pixel is 1280 bytes, already a multiple of 4, so it needs
        // no padding. The 14-byte file header and 40-byte info header bring the file to 54 + 480 ×
        // 1280 bytes.
        EXPECT_EQ(le32(2), 54u + 480u * 1280u);
        EXPECT_EQ(le32(2), bytes.size());
        EXPECT_EQ(le32(10), 54u);
        EXPECT_EQ(le32(14), 40u);
        EXPECT_EQ(le32(18), 640u);
        // A positive height means the rows are stored bottom-up.
        EXPECT_EQ(le32(22), 480u);
        EXPECT_EQ(bytes[28], 16); // bits per pixel
        EXPECT_EQ(le32(30), 0u);  // uncompressed
    }
    // A file that cannot be written is no success, and leaves nothing.
    const std::wstring nowhere = Folder() + L"no such folder\\map.bmp";
    EXPECT_EQ(quillon::SaveWindowToBitmap(-1, -1, nowhere.c_str(), window), FALSE);
    // A failed save leaves no file behind.
    EXPECT_EQ(GetFileAttributesW(nowhere.c_str()), INVALID_FILE_ATTRIBUTES);
    DestroyWindow(window);
}

} // namespace
