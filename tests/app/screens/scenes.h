// The harness's scenes; each returns the program's exit code.
#pragma once

#include "screen_phases.h"

namespace screens {

int ButtonScene(Phases& phases);
int CaptionScene(Phases& phases);
int SliderScene(Phases& phases);
int BarScene(Phases& phases);
int ListScene(Phases& phases);
// Message boxes of types 0, 1 and 4 with the English texts.
int InfoBoxScene(Phases& phases);
// The update's progress dialog at 40 %.
int ProgressScene(Phases& phases);
int SearchDialogsScene(Phases& phases);
// The splash window in English and in another language.
int SplashScene(Phases& phases);
// The date-time fields, calendars, edit and combo box.
int PickersScene(Phases& phases);
// Plays the recording of the disk image at `image` (which it writes first).
int PlaybackScene(Phases& phases, const char* image);
// The video-window control's layouts, and the recording played into a pane.
int GridScene(Phases& phases, const char* folder, const char* image);
// The player's video grid dialog with its status line.
int VideoGroupScene(Phases& phases);
// The main window after the first search of a four-channel disk image.
int MainWindowScene(Phases& phases, const char* image);
// The download list, the watermark check's list and its detail list, with rows.
int DownloadListScene(Phases& phases);
int WaterMarkListScene(Phases& phases);
int DetailListScene(Phases& phases);
// The device log with two items, one with an empty detail.
int DeviceLogScene(Phases& phases);
// The quick locate dialog in English.
int QuickLocateScene(Phases& phases);
// The settings dialog's three pages in English, the Window page in two layouts.
int ConfigScene(Phases& phases);
// The time line in normal mode (thumb, current time, both cut marks) and in cut mode.
int TimeLineScene(Phases& phases);
// The play bar's picture and volume pop-ups.
int PopUpsScene(Phases& phases);

} // namespace screens
