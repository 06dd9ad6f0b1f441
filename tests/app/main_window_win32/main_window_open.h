// The real main window in a test: opened shown, and closed as the user
// closes it unless the test closed it itself.
#pragma once

#include "app/core/main_window/kestrin_dlg.h"

#include <memory>

namespace main_window_test {

// Null panels keep the window's own; null when the window cannot be made.
std::unique_ptr<kestrin::CKestrinDlg> OpenMainWindow(kestrin::MainPanelCalls* panels);
void CloseMainWindow(std::unique_ptr<kestrin::CKestrinDlg>& dialog);

} // namespace main_window_test
