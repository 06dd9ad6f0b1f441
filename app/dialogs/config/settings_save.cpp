/*
 * Writes the Path page's folders and download type without comparing them. For the Other page, it
 * writes only values that differ from config.ini. A map change first needs the user's confirmation
 * through SaveDialogSide, and one yes covers the rest of the save. A declined change comes back as
 * pending, and the result also says whether a restart is needed.
 */
#include "app/dialogs/config/settings_save.h"

namespace kestrin {

namespace {

constexpr const wchar_t* kMapTip = L"MapPathTypeChangeTip";
constexpr const wchar_t* kRestartTip = L"RestartTip";

// The map kind after the question: written at once (and the maps told) when
// confirmed, now or before, else kept for the dialog's end.
void ChangeMapType(ConfigStore& config, const wchar_t* type, bool& confirmed, SaveDialogSide& dialog,
                   MapLanguageSaved& saved)
{
    // After one yes in this save, no further question is asked.
    if (!confirmed && !dialog.Confirm(kMapTip)) {
        saved.pending_map_type = type;
        return;
    }
    confirmed = true;
    config.Write(type, L"Map", L"map_type");
    dialog.NotifyMaps(kMapTypeChanged);
}

} // namespace

void SavePaths(ConfigStore& config, const PathChoice& paths)
{
    config.Write(paths.picture, L"Path", L"picture_path");
    config.Write(paths.video, L"Path", L"video_path");
    config.Write(paths.avi, L"Path", L"avi_path");
    config.Write(paths.avi_default ? L"avi_path" : L"video_path", L"Path", L"default_path");
}

MapLanguageSaved SaveMapAndLanguage(ConfigStore& config, const OtherChoice& choice, SaveDialogSide& dialog)
{
    MapLanguageSaved saved;
    bool confirmed = false;
    const int map_type = config.GetInt(L"Map", L"map_type", 0);
    if (choice.vector_map) {
        if (choice.map_path != config.GetString(L"Map", L"map_path", L"")) {
            if (dialog.Confirm(kMapTip)) {
                config.Write(choice.map_path, L"Map", L"map_path");
                dialog.NotifyMaps(kMapFileChanged);
                confirmed = true;
            } else {
                saved.pending_map_path = choice.map_path;
            }
        }
        if (map_type == 1)
            ChangeMapType(config, L"0", confirmed, dialog, saved);
    } else if (choice.web_map && map_type == 0) {
        ChangeMapType(config, L"1", confirmed, dialog, saved);
    }

    const int track = choice.track ? 1 : 0;
    // The default is 1. The value is rewritten only when the stored one is the opposite of the
    // choice: a checked track (1) replaces a stored 0.
    if (config.GetInt(L"Map", L"map_track", 1) == 1 - track) {
        config.Write(track ? L"1" : L"0", L"Map", L"map_track");
        dialog.NotifyMaps(kMapTrackChanged);
    }

    const int language = config.GetInt(L"Language", L"lang", 0);
    if ((choice.chinese && language != 0) || (choice.english && language != 1)) {
        config.Write(choice.chinese ? L"0" : L"1", L"Language", L"lang");
        // A confirmed map change already implies a restart, so the restart question is skipped in
        // that case.
        saved.restart = confirmed || dialog.Confirm(kRestartTip);
    } else {
        saved.restart = confirmed;
    }
    return saved;
}

} // namespace kestrin
