/*
 * Implements the web-map control's members as static handlers that kMembers maps to dispatch ids.
 * Each handler casts the control back to WebMap, updates the page and language, the named markers,
 * the named lines or the view, and appends a line starting with its dispatch id to a journal. Most
 * then redraw; the range and correction members only answer. Every handler answers a short 0, and
 * the journal is written only while an environment variable names its file.
 */
#include "platform/belvash/web_map.h"

#include "platform/belvash/belvash_ids.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace belvash {
namespace {

WebMap& Self(com::Control& control)
{
    // The handlers reach here only through kMembers, which the WebMap constructor registers, so
    // the control is a WebMap.
    return static_cast<WebMap&>(control);
}

HRESULT Done(VARIANT* result)
{
    // Every member answers S_OK with a short 0.
    VariantInit(result);
    V_VT(result) = VT_I2;
    V_I2(result) = 0;
    return S_OK;
}

std::wstring Text(BSTR text)
{
    // A null BSTR gives empty text; the length comes from SysStringLen, so embedded NULs are kept.
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out += (c > 0 && c < 0x80) ? static_cast<char>(c) : '?';
    return out;
}

} // namespace

const com::Member WebMap::kMembers[] = {
    {kGMSethtmlfilepath, INVOKE_FUNC, &WebMap::SetHtmlFilePath},
    {kGMDrawpoint, INVOKE_FUNC, &WebMap::DrawPoint},
    {kGMDeleteallpoints, INVOKE_FUNC, &WebMap::DeleteAllPoints},
    {kGMDeletealltrail, INVOKE_FUNC, &WebMap::DeleteAllTrails},
    {kGMSetmapcenter, INVOKE_FUNC, &WebMap::SetMapCenter},
    {kGMSetmapzoom, INVOKE_FUNC, &WebMap::SetMapZoom},
    {kGMGetmapcurrentrange, INVOKE_FUNC, &WebMap::GetMapCurrentRange},
    {kGMErrorToCorrect, INVOKE_FUNC, &WebMap::ErrorToCorrect},
    {kGMDrawlineEx, INVOKE_FUNC, &WebMap::DrawLineEx},
};

com::Control* WebMap::Create()
{
    return new WebMap();
}

// The member count is taken from the table itself.
WebMap::WebMap() : Control(kDispatchIid, kEventsIid, kMembers, sizeof kMembers / sizeof kMembers[0])
{
}

WebMap::~WebMap()
{
    // The base destroys a window left behind; its procedure must not find
    // this object any more.
    if (Window())
        SetWindowLongPtrW(Window(), GWLP_USERDATA, 0);
}

HRESULT WebMap::SetHtmlFilePath(Control& control, const com::CallArgs& args, VARIANT* result)
{
    WebMap& self = Self(control);
    // The path is only stored, never checked; PostPageLoaded and Redraw follow.
    self.page_ = Text(args.Bstr(0));
    self.language_ = Text(args.Bstr(1));
    self.Journal("1 %s %s", Narrow(self.page_).c_str(), Narrow(self.language_).c_str());
    self.PostPageLoaded();
    self.Redraw();
    return Done(result);
}

HRESULT WebMap::DrawPoint(Control& control, const com::CallArgs& args, VARIANT* result)
{
    WebMap& self = Self(control);
    // Argument 0 is the marker's id, 2 and 3 its longitude and latitude, 7 its text, and 8 whether
    // to centre on it.
    const LonLat at{args.R8(2), args.R8(3)};
    if (std::isfinite(at.longitude) && std::isfinite(at.latitude)) {
        // An existing id is replaced. Non-finite coordinates store nothing but are still
        // journaled.
        self.markers_[Text(args.Bstr(0))] = {at, Text(args.Bstr(7))};
        if (args.I2(8)) {
            // Centring moves the view without changing its level.
            self.view_.longitude = at.longitude;
            self.view_.latitude = at.latitude;
        }
    }
    self.Journal("9 %s %.6f %.6f %s %d", Narrow(Text(args.Bstr(0))).c_str(), at.longitude, at.latitude,
                 Narrow(Text(args.Bstr(7))).c_str(), args.I2(8));
    self.Redraw();
    return Done(result);
}

HRESULT WebMap::DeleteAllPoints(Control& control, const com::CallArgs&, VARIANT* result)
{
    Self(control).markers_.clear();
    Self(control).Journal("11");
    Self(control).Redraw();
    return Done(result);
}

HRESULT WebMap::DeleteAllTrails(Control& control, const com::CallArgs&, VARIANT* result)
{
    Self(control).lines_.clear();
    Self(control).Journal("16");
    Self(control).Redraw();
    return Done(result);
}

HRESULT WebMap::SetMapCenter(Control& control, const com::CallArgs& args, VARIANT* result)
{
    WebMap& self = Self(control);
    // Non-finite values leave the view unchanged, yet the journal records them as given.
    if (std::isfinite(args.R8(0)) && std::isfinite(args.R8(1))) {
        self.view_.longitude = args.R8(0);
        self.view_.latitude = args.R8(1);
    }
    self.Journal("24 %.6f %.6f", args.R8(0), args.R8(1));
    self.Redraw();
    return Done(result);
}

HRESULT WebMap::SetMapZoom(Control& control, const com::CallArgs& args, VARIANT* result)
{
    WebMap& self = Self(control);
    const short level = args.I2(0);
    // A level outside 0 to kMaxLevel is ignored but still journaled.
    if (level >= 0 && level <= kMaxLevel)
        self.view_.level = level;
    self.Journal("25 %d", level);
    self.Redraw();
    return Done(result);
}

HRESULT WebMap::GetMapCurrentRange(Control& control, const com::CallArgs& args, VARIANT* result)
{
    // Fills out argument 0 with the longitude, 1 with the latitude and 2 with the level; nothing
    // is redrawn.
    WebMap& self = Self(control);
    *args.R8Ref(0) = self.view_.longitude;
    *args.R8Ref(1) = self.view_.latitude;
    *args.I2Ref(2) = static_cast<short>(self.view_.level);
    self.Journal("26 %.6f %.6f %d", self.view_.longitude, self.view_.latitude, self.view_.level);
    return Done(result);
}

HRESULT WebMap::ErrorToCorrect(Control& control, const com::CallArgs& args, VARIANT* result)
{
    // The page's map needs no offset: the position stays as it is.
    *args.R8Ref(2) = args.R8(0);
    *args.R8Ref(3) = args.R8(1);
    Self(control).Journal("63 %.6f %.6f", args.R8(0), args.R8(1));
    return Done(result);
}

HRESULT WebMap::DrawLineEx(Control& control, const com::CallArgs& args, VARIANT* result)
{
    WebMap& self = Self(control);
    const std::wstring id = Text(args.Bstr(0));
    // Argument 0 is the line's id, 2 its point text, and 3 whether to fit the view to it. Items
    // that do not parse are dropped before journaling.
    std::vector<LonLat> points = ParseLinePoints(Text(args.Bstr(2)));
    std::string listed;
    for (const LonLat& p : points) {
        char item[64];
        // Each parsed point is journaled as " lon,lat" with six decimals.
        snprintf(item, sizeof item, " %.6f,%.6f", p.longitude, p.latitude);
        listed += item;
    }
    self.Journal("68 %s %d%s", Narrow(id).c_str(), args.I2(3), listed.c_str());
    if (args.I2(3) && !points.empty()) {
        // Without a window, a 400 by 300 client is assumed, which leaves 360 by 260 pixels of room
        // in FitLevel.
        RECT client{0, 0, 400, 300};
        if (self.Window())
            GetClientRect(self.Window(), &client);
        const LonLat middle = Middle(points);
        self.view_ = {middle.longitude, middle.latitude, FitLevel(points, client.right, client.bottom)};
    }
    // An existing line with this id is replaced, even by an empty point list.
    self.lines_[id] = std::move(points);
    self.Redraw();
    return Done(result);
}

void WebMap::Journal(const char* format, ...)
{
    wchar_t path[MAX_PATH];
    // Journaling is off when the variable is unset or its value does not fit in MAX_PATH.
    const DWORD length = GetEnvironmentVariableW(L"KESTRIN_BELVASH_JOURNAL", path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    char line[2048];
    va_list args;
    va_start(args, format);
    // Two bytes are held back so a '\n' can replace the terminator; longer text is cut to 2045
    // characters.
    const int n = vsnprintf(line, sizeof line - 2, format, args);
    va_end(args);
    if (n < 0)
        return;
    const size_t size = strlen(line);
    line[size] = '\n';
    // The file is opened, appended to and closed for each line, created if missing, and shared for
    // reading and writing so other processes can follow it.
    HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, line, static_cast<DWORD>(size + 1), &written, nullptr);
    CloseHandle(file);
}

} // namespace belvash
