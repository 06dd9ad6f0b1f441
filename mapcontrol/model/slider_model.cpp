/*
 * Converts between slider positions and thumb-centre pixels, and turns keys and mouse moves into
 * new positions and notices. Every position goes through Clamp. The drag keeps the grab offset
 * from OnMouseDown, so OnMouseMove moves the thumb by the pointer's travel.
 */
#include "mapcontrol/model/slider_model.h"

#include <algorithm>

namespace quillon {

void SliderModel::SetRange(int minimum, int maximum)
{
    minimum_ = minimum;
    maximum_ = maximum;
    // Re-clamps the current position; with minimum above maximum, every position clamps to
    // minimum.
    position_ = Clamp(position_);
}

int SliderModel::Clamp(int position) const
{
    return std::max(minimum_, std::min(maximum_, position));
}

void SliderModel::SetPosition(int position)
{
    position_ = Clamp(position);
}

void SliderModel::SetAxis(int length, int thumb, int margin_before, int margin_after)
{
    length_ = length;
    thumb_ = thumb;
    margin_before_ = margin_before;
    margin_after_ = margin_after;
}

int SliderModel::PixelOf(int position) const
{
    const int span = maximum_ - minimum_;
    // The pixels the centre can travel: length 200, thumb 20 and no margins give 180, so position
    // 50 of 0 to 100 sits at pixel 100.
    const int run = length_ - margin_after_ - thumb_ - margin_before_;
    if (span == 0)
        return margin_before_ + thumb_ / 2;
    return margin_before_ + static_cast<int>(static_cast<double>(run) * (position - minimum_) / span) +
           thumb_ / 2;
}

int SliderModel::PositionOf(int pixel) const
{
    const int run = length_ - margin_after_ - margin_before_ - thumb_;
    if (run <= 0)
        return minimum_;
    // The inverse of PixelOf, truncated toward zero: pixel 100 reads back as 50.
    return minimum_ + static_cast<int>(static_cast<double>(pixel - thumb_ / 2 - margin_before_) / run *
                                       (maximum_ - minimum_));
}

std::optional<SliderNotice> SliderModel::OnKey(SliderKey key)
{
    int position = position_;
    switch (key) {
    case SliderKey::kPageUp:
        position -= page_;
        break;
    case SliderKey::kPageDown:
        position += page_;
        break;
    case SliderKey::kEnd:
        position = maximum_;
        break;
    case SliderKey::kHome:
        position = minimum_;
        break;
    case SliderKey::kRight:
    case SliderKey::kDown:
        ++position;
        break;
    case SliderKey::kLeft:
    case SliderKey::kUp:
        --position;
        break;
    case SliderKey::kOther:
        return std::nullopt;
    }
    SetPosition(position);
    // A moved notice follows every handled key, even one that leaves the position where it was.
    return SliderNotice{kSliderMovedMessage, position_};
}

std::optional<SliderNotice> SliderModel::OnMouseDown(int pixel)
{
    dragging_ = true;
    const int centre = PixelOf(position_);
    // A press inside the thumb keeps its distance from the centre: centre 100, thumb 20 and a
    // press at 105 give offset 5.
    offset_ = (pixel < centre - thumb_ / 2 || pixel > centre + thumb_ / 2) ? 0 : pixel - centre;
    return OnMouseMove(pixel);
}

std::optional<SliderNotice> SliderModel::OnMouseMove(int pixel)
{
    if (!dragging_)
        return std::nullopt;
    const int low = margin_before_ + thumb_ / 2;
    const int high = length_ - margin_after_ - thumb_ / 2;
    const int centre = std::max(low, std::min(high, pixel - offset_));
    if (centre == PixelOf(position_))
        return std::nullopt;
    SetPosition(PositionOf(centre));
    return SliderNotice{kSliderMovingMessage, position_};
}

std::optional<SliderNotice> SliderModel::OnMouseUp()
{
    dragging_ = false;
    return SliderNotice{kSliderMovedMessage, position_};
}

} // namespace quillon
