// Loading the map, moving and zooming its view, switching its tools and
// saving it as a picture.
#include "mapcontrol/map_bitmap.h"
#include "mapcontrol/map_texts.h"
#include "mapcontrol/mapx/map_error_box.h"
#include "mapcontrol/model/map_file_name.h"
#include "mapcontrol/model/zoom_levels.h"
#include "mapcontrol/quillon_args.h"
#include "mapcontrol/quillon_ctrl.h"
#include "mapcontrol/quillon_ids.h"
#include "platform/com/member_results.h"

#include <cwctype>

namespace quillon {
namespace {

// Properties the map is loaded with, and their values.
enum LoadSetting : DISPID {
    kLoadSetting25 = 25,
    kLoadSetting26 = 26,
    kLoadSetting28 = 28,
    kLoadSetting51 = 51,
};

// True for a folder as well as a file; any failure to read the attributes, not only absence, reads
// as missing.
bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Every level of the folder, outermost first; failures show later as a
// file that cannot be written.
void CreateFolderLevels(const std::wstring& folder)
{
    // Each backslash ends one prefix to create; at > 0 skips the empty prefix of a path that
    // starts with a backslash. For "C:\maps\out" the loop tries "C:" and "C:\maps", and levels
    // that already exist simply fail.
    for (std::size_t at = folder.find(L'\\'); at != std::wstring::npos; at = folder.find(L'\\', at + 1))
        if (at > 0)
            CreateDirectoryW(folder.substr(0, at).c_str(), nullptr);
    // The last level has no backslash after it, so the loop never reaches it.
    CreateDirectoryW(folder.c_str(), nullptr);
}

} // namespace

// Handles the view's dispatch ids and answers each with a short in result, which is 0 unless the
// case sets it. Any other id returns false and leaves result untouched.
bool CQuillonCtrl::RunView(DISPID id, const com::CallArgs& args, VARIANT* result)
{
    short answer = 0;
    switch (id) {
    case kGMSethtmlfilepath:
        LoadMap(std::wstring(TextArg(args, 0)), TextArg(args, 1));
        break;
    case kGMOpenmeasuredistance:
        StartMeasuring(kDistanceMode, kToolMeasureDistance);
        break;
    case kGMOpenmeasurearea:
        StartMeasuring(kAreaMode, kToolMeasureArea);
        break;
    case kGMClosemeasuredistance:
    case kGMClosemeasurearea:
        EndMeasuring();
        break;
    case kGMOpenframezoom:
        SetMapTool(kToolFrameZoom);
        break;
    case kGMCloseframezoom:
        SetMapTool(kNeutralTool);
        RepaintPage();
        break;
    case kGMSetcurrenttool:
        SetHostTool(args.I2(0));
        break;
    case kGMGetcurrenttool:
        // Without a loaded map the tool is reported as 0.
        answer = static_cast<short>(map_ ? map_->GetCurrentTool() : 0);
        break;
    case kGMSetmapcenter:
        // Keeps the current zoom and moves the centre to argument 0 as X and argument 1 as Y, the
        // same order the current-range case reports them in.
        if (map_)
            map_->ZoomTo(map_->GetZoom(), args.R8(0), args.R8(1));
        break;
    case kGMSetmapzoom:
        // The host's value goes through ZoomLevelOnScale before it is stored; ApplyZoomLevel then
        // moves the view to the stored level.
        if (args.I2(0) != page_.Zoom().level) {
            page_.Zoom().level = ZoomLevelOnScale(args.I2(0));
            page_.ApplyZoomLevel();
        }
        break;
    case kGMGetmapcurrentrange:
        // Out argument 2 takes the level, 1 the centre's Y and 0 its X. Each is written only when
        // its Ref accessor gives a pointer, and the centre reads 0 without a map.
        if (short* level = args.I2Ref(2))
            *level = static_cast<short>(page_.Zoom().level);
        if (double* latitude = args.R8Ref(1))
            *latitude = map_ ? map_->GetCenterY() : 0;
        if (double* longitude = args.R8Ref(0))
            *longitude = map_ ? map_->GetCenterX() : 0;
        break;
    case kGMSavecurrentmaptobmp:
        // Answers 1 when the picture was written, and 0 when the name was refused or saving
        // failed.
        answer = SaveMapPicture(std::wstring(TextArg(args, 0)), TextArg(args, 1)) ? 1 : 0;
        break;
    case kGMMapzoomout:
        // The view is reapplied only when StepOut returns true; StepIn below works the same way.
        if (page_.Zoom().StepOut())
            page_.ApplyZoomLevel();
        break;
    case kGMMapzoomin:
        if (page_.Zoom().StepIn())
            page_.ApplyZoomLevel();
        break;
    default:
        return false;
    }
    com::SetI2(result, answer);
    return true;
}

// A path that does not exist ends here: no language, no tool reset and no initialised event.
void CQuillonCtrl::LoadMap(const std::wstring& path, std::wstring_view language)
{
    if (!Exists(path))
        return;
    language_.assign(language);
    // Lowercased so that "EN" and "en" both select "MapInfoLanguage\en.ini" under ModuleFolder().
    for (wchar_t& c : language_)
        c = static_cast<wchar_t>(std::towlower(c));
    // The first lookup fixes the file the texts are read from.
    GetLanguageText(L"", ModuleFolder() + L"MapInfoLanguage\\" + language_ + L".ini");
    if (map_) {
        try {
            map_->SetGeoSet(path.c_str());
            // Once the geoset is set, the map zooms to its own centre at the current zoom, and the
            // centre is read again for SetInitialCentre after that move.
            const double y = map_->GetCenterY(), x = map_->GetCenterX();
            map_->ZoomTo(map_->GetZoom(), x, y);
            page_.SetInitialCentre(map_->GetCenterX(), map_->GetCenterY());
            map_->SetLoadSetting(kLoadSetting25, 1);
            map_->SetLoadSetting(kLoadSetting28, 15);
            map_->SetLoadSettingR8(kLoadSetting26, 0.0);
            map_->SetLoadSetting(kLoadSetting51, 3);
            // Any MapxError from these steps skips the ones after it, so a failing SetGeoSet
            // leaves the scale bar and the three layers uncreated. The error is shown in a box,
            // and loading still goes on to the tool reset and the event.
            map_->GetLayers().AddNamed(L"ScaleBar", 1);
            CreateCarsLayer();
            CreateTracksLayer();
            CreateTrailsLayer();
        } catch (const MapxError& error) {
            ShowMapErrorBox(Window(), error.Description().c_str());
        }
    }
    // The neutral tool before the host hears of the map: its handler may
    // pick another.
    SetMapTool(kNeutralTool);
    // Fired whether or not the map exists and whether or not loading threw.
    com::EventArgs none;
    FireEvent(kOnGMHtmlinitfinished, none);
}

void CQuillonCtrl::SetMapTool(long tool)
{
    // Does nothing without a map; every tool change in this file goes through here.
    if (map_)
        map_->SetCurrentTool(tool);
}

void CQuillonCtrl::RepaintPage()
{
    // Nothing is painted before the page window is ready. Otherwise the whole page is invalidated
    // with its background erased, and the map is redrawn.
    if (!page_.Ready())
        return;
    InvalidateRect(page_.Handle(), nullptr, TRUE);
    RedrawMap();
}

void CQuillonCtrl::StartMeasuring(std::uint8_t mode, long tool)
{
    // Lines of an unfinished measurement stay on the map.
    measure_.feature_ids.clear();
    measure_.points.clear();
    measure_.mode = mode;
    SetMapTool(tool);
}

void CQuillonCtrl::EndMeasuring()
{
    // The lines go first, then the points are cleared, the neutral tool returns, and the repaint
    // shows the map without the lines. The status text is hidden only if its window was created.
    DeleteMeasuringLines();
    measure_.points.clear();
    SetMapTool(kNeutralTool);
    RepaintPage();
    CStaticEx& status = page_.StatusText();
    if (status.Handle())
        status.ShowWindow(SW_HIDE);
}

void CQuillonCtrl::SetHostTool(short tool)
{
    // Without a map the current tool counts as 0, so a request for tool 0 changes nothing.
    const long current = map_ ? map_->GetCurrentTool() : 0;
    if (current == tool)
        return;
    // Leaving the point tool removes the point it placed before the new tool is chosen. A tool
    // number outside 0 to 4 still does this and then changes nothing else.
    if (current == kToolDrawPoint)
        DeletePoint(kToolPointId);
    switch (tool) {
    case 0:
        SetMapTool(kNeutralTool);
        break;
    case 1:
        SetMapTool(kToolDrawPoint);
        break;
    case 2:
    case 3: {
        // Trail drawing as the host's own tool: its end is reported as
        // this tool's use.
        VARIANT style;
        VariantInit(&style);
        V_VT(&style) = VT_I2;
        // Style 1 for host tool 3 and 0 for host tool 2, passed as the only argument of the
        // trail-drawing member.
        V_I2(&style) = tool == 3 ? 1 : 0;
        VARIANT ignored;
        VariantInit(&ignored);
        // Runs through the same dispatch as a host call; its answer is discarded.
        Run(kGMVehicleopendrawtrail, com::CallArgs(&style, 1), &ignored);
        page_.SetHostToolPending(true);
        break;
    }
    case 4:
        SetMapTool(kToolPointFrameSelect);
        break;
    default:
        break;
    }
}

bool CQuillonCtrl::SaveMapPicture(const std::wstring& folder, std::wstring_view name)
{
    // A name that IsPlainFileName refuses fails before any folder is created.
    if (!IsPlainFileName(name))
        return false;
    if (!Exists(folder))
        CreateFolderLevels(folder);
    // For folder "D:\out" and name "day1", the picture goes to "D:\out\day1.bmp".
    const std::wstring file = folder + L"\\" + std::wstring(name) + L".bmp";
    return SaveWindowToBitmap(-1, -1, file.c_str(), Window()) != FALSE;
}

} // namespace quillon
