// The arithmetic of the skinned base dialog: which frame zone a point is in,
// and where the caption buttons go.
#pragma once

namespace kestrin {

struct Box
{
    int left, top, right, bottom;
};

struct Point
{
    int x, y;
};

// The sizing edges of WM_SYSCOMMAND's SC_SIZE, by value.
enum class EdgeZone
{
    none = 0,
    left = 1,
    right = 2,
    top = 3,
    top_left = 4,
    top_right = 5,
    bottom = 6,
    bottom_left = 7,
    bottom_right = 8,
};

// The zone of a client point: the bands between the client rectangle and
// the rectangle shrunk by the border, all bounds inclusive; the lower corner
// zones are `corner` high when that is more than the border.
EdgeZone HitTestEdge(Point point, const Box& client, int border, int corner);

constexpr int kCaptionButtonWidth = 30;
constexpr int kCaptionButtonHeight = 17;

// Left edges of the caption buttons; -1 for a hidden one.
struct CaptionButtonPlaces
{
    int close_x = -1;
    int maximize_x = -1;
    int minimize_x = -1;
    int y = 0;
};

CaptionButtonPlaces PlaceCaptionButtons(int client_width, int border, bool caption, bool close_button,
                                        bool maximize_button, bool minimize_button);

} // namespace kestrin
