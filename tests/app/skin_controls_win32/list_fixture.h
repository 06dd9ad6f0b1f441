// A skinned list of report rows in a recording parent, with check boxes
// whose state images are the program's check bitmap.
#pragma once

#include "app/controls/skin_list_ctrl.h"
#include "recording_parent.h"

#include <gtest/gtest.h>

namespace skintest {

class SkinListTest : public testing::Test
{
  protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    void Fill(int rows);
    // Real input, posted to a window and handled.
    static void Click(HWND window, POINT at);
    static void Post(HWND window, UINT message, POINT at, WPARAM keys = 0);
    POINT CheckBoxOf(int row) const;
    int HeaderImage() const { return list_->m_HeaderCtrl.GetItemImage(0); }
    int CheckedRows() const;

    static RecordingParent* parent_;
    kestrin::CSkinListCtrl* list_ = nullptr;
    HIMAGELIST checks_ = nullptr;
};

} // namespace skintest
