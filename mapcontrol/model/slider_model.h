// The arithmetic of the map control's bitmap slider: positions and pixels
// along its axis, keys, and the drag of the thumb, with the messages the
// slider posts to its parent while and when the thumb moves.
#pragma once

#include <optional>

namespace quillon {

// Posted with wParam = control id, lParam = the new position.
constexpr unsigned kSliderMovingMessage = 0x0400 + 9425; // WM_BITMAPSLIDER_MOVING
constexpr unsigned kSliderMovedMessage = 0x0400 + 9426;  // WM_BITMAPSLIDER_MOVED

enum class SliderKey { kPageUp, kPageDown, kEnd, kHome, kRight, kDown, kLeft, kUp, kOther };

struct SliderNotice
{
    unsigned message;
    int position;
};

class SliderModel
{
  public:
    void SetRange(int minimum, int maximum);
    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }
    // Clamped to the range.
    void SetPosition(int position);
    int Position() const { return position_; }
    // Along the axis: the control's length and the thumb's extent; the
    // margins before and after the channel.
    void SetAxis(int length, int thumb, int margin_before = 0, int margin_after = 0);
    int Thumb() const { return thumb_; }

    // The centre pixel of the thumb at a position, and back (truncated).
    int PixelOf(int position) const;
    int PositionOf(int pixel) const;

    std::optional<SliderNotice> OnKey(SliderKey key);
    // A press starts a drag; a press farther than half a thumb from its
    // centre makes the thumb jump under the cursor.
    std::optional<SliderNotice> OnMouseDown(int pixel);
    std::optional<SliderNotice> OnMouseMove(int pixel);
    std::optional<SliderNotice> OnMouseUp();
    bool Dragging() const { return dragging_; }

  private:
    int Clamp(int position) const;
    int minimum_ = 0;
    int maximum_ = 100;
    int position_ = 0;
    int page_ = 20;
    int length_ = 0;
    int thumb_ = 0;
    int margin_before_ = 0;
    int margin_after_ = 0;
    bool dragging_ = false;
    int offset_ = 0;
};

} // namespace quillon
