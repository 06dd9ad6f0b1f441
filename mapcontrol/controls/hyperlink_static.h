// A static line of plain and link parts. Link parts are underlined and
// blue, turn red on the hover colour under the mouse and, when clicked,
// post the target's message with the part's shown text and link text
// (link_posts.h).
#pragma once

#include "mapcontrol/controls/text_frame.h"
#include "platform/ui/controls.h"
#include "platform/ui/gdi.h"

#include <memory>
#include <vector>

namespace quillon {

class CHyperlinkStatic : public ui::Static
{
  public:
    static constexpr COLORREF kHoverColour = RGB(255, 0, 0);
    static constexpr COLORREF kBackground = RGB(238, 247, 255);
    static constexpr COLORREF kLinkColour = RGB(0, 0, 255);
    static constexpr int kPartGap = 10;

    void SetNotify(HWND target, UINT message)
    {
        target_ = target;
        message_ = message;
    }
    // link empty: plain text.
    void AddPart(const std::wstring& shown, const std::wstring& link);
    void Clear();
    // Measures every part and places them left to right.
    void Layout();
    const std::vector<std::unique_ptr<CTextFrame>>& Parts() const { return parts_; }
    // The part under a client point, or -1.
    int HitTest(POINT point) const;

  protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;
    bool OnReflectedCommand(int code) override;

  private:
    void TakeFonts();
    void OnPaint();
    void OnMouseMove(POINT point);
    void DropHover();

    std::vector<std::unique_ptr<CTextFrame>> parts_;
    HWND target_ = nullptr;
    UINT message_ = 0;
    ui::Font normal_font_;
    ui::Font underlined_font_;
    RECT client_{0, 0, 0, 0};
    int hovered_ = -1;
    bool hover_ = false;
    HCURSOR hand_ = nullptr;
};

} // namespace quillon
