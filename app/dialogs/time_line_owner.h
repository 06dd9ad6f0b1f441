// What the time line asks of the main window: seeks, the cut range's ends,
// the thumbnails of a range and the live map's track cleared after a jump.
#pragma once

namespace kestrin {

class TimeLineOwner
{
  public:
    virtual ~TimeLineOwner() = default;
    // Positions 0..1000 of the range the main window set.
    virtual void SeekToPosition(int position) = 0;
    virtual void SetCutStart(int position) = 0;
    virtual void SetCutEnd(int position) = 0;
    virtual void ShowCutThumbnails(int begin_percent, int end_percent) = 0;
    // Empties the live map's GPS point list and deletes its trails.
    virtual void ClearLiveMapTrack() = 0;
};

} // namespace kestrin
