// What the settings dialog's OK writes of its Path and Other pages, in the
// order it writes them: the folders and the download type, then the map
// file, the map kind, the track display and the language, with the
// questions before a change that needs a restart.
#pragma once

#include "app/dialogs/config/config_store.h"
#include "platform/ui/wide_string.h"

namespace kestrin {

struct PathChoice
{
    ui::WideString picture, video, avi;
    bool avi_default = false;
};

// [Path] picture_path, video_path, avi_path and default_path (the NAME of
// the key whose folder receives downloads: "avi_path" or "video_path").
void SavePaths(ConfigStore& config, const PathChoice& paths);

struct OtherChoice
{
    bool vector_map = false, web_map = false;
    ui::WideString map_path;
    bool track = false;
    bool chinese = false, english = false;
};

// The wparam of WM_MAP_CONFIG_CHANGED.
enum MapChange : int {
    kMapFileChanged = 1,
    kMapTypeChanged = 2,
    kMapTrackChanged = 3,
};

// What the save needs of the dialog: a question with the text of a key
// (true for the first button), and both map windows told of a change.
class SaveDialogSide
{
  public:
    virtual ~SaveDialogSide() = default;
    virtual bool Confirm(const wchar_t* text_key) = 0;
    virtual void NotifyMaps(MapChange change) = 0;
};

struct MapLanguageSaved
{
    // A map change the user declined: written when the dialog goes; empty
    // for none.
    ui::WideString pending_map_path, pending_map_type;
    bool restart = false;
};

MapLanguageSaved SaveMapAndLanguage(ConfigStore& config, const OtherChoice& choice, SaveDialogSide& dialog);

} // namespace kestrin
