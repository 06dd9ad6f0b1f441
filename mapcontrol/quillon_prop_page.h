// The map host page: the child dialog (template 201) that fills the
// control and hosts the MapX map as child 300.
#pragma once

#include "mapcontrol/mapx/map_x.h"
#include "platform/ui/dialog.h"

namespace quillon {

class CQuillonPropPage final : public ui::Dialog
{
  public:
    CQuillonPropPage();

    CMapX& Map() { return map_; }
    // Set once MapX exists.
    bool Ready() const { return ready_; }

  private:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;

    bool ready_ = false;
    CMapX map_;
};

} // namespace quillon
