// GDI wrappers: device contexts that release themselves, and owned GDI
// objects (bitmap, brush, pen, font, region) that delete theirs.
#pragma once

#include <windows.h>

#include <utility>

namespace ui {

// A device context that this object does not own.
class Dc
{
  public:
    // Nothing is released on destruction. A null handle is passed unchanged to every call.
    explicit Dc(HDC dc = nullptr) : dc_(dc) {}
    HDC Handle() const { return dc_; }
    operator HDC() const { return dc_; }

    // Returns the object it displaced. That object has to be selected back before the new one can
    // be deleted; SelectScope does this for a scope.
    HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(dc_, object); }
    int SetBkMode(int mode) { return ::SetBkMode(dc_, mode); }
    COLORREF SetTextColor(COLORREF colour) { return ::SetTextColor(dc_, colour); }
    COLORREF SetBkColor(COLORREF colour) { return ::SetBkColor(dc_, colour); }
    UINT SetTextAlign(UINT align) { return ::SetTextAlign(dc_, align); }
    void FillSolidRect(const RECT& rect, COLORREF colour);
    void FillRect(const RECT& rect, HBRUSH brush) { ::FillRect(dc_, &rect, brush); }
    void FrameRect(const RECT& rect, HBRUSH brush) { ::FrameRect(dc_, &rect, brush); }
    bool BitBlt(int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop = SRCCOPY)
    {
        return ::BitBlt(dc_, x, y, width, height, source, sx, sy, rop) != FALSE;
    }
    bool StretchBlt(int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh,
                    DWORD rop = SRCCOPY)
    {
        return ::StretchBlt(dc_, x, y, width, height, source, sx, sy, sw, sh, rop) != FALSE;
    }
    TEXTMETRICW GetTextMetrics() const;
    SIZE GetTextExtent(const wchar_t* text, int length) const;
    // The format flags and the result are those of DrawTextW. With DT_CALCRECT the rectangle is
    // adjusted and no text is drawn.
    int DrawText(const wchar_t* text, int length, RECT* rect, UINT format)
    {
        return ::DrawTextW(dc_, text, length, rect, format);
    }
    // No spacing array is passed, so the font's own character advances are used.
    bool ExtTextOut(int x, int y, UINT options, const RECT* rect, const wchar_t* text, int length)
    {
        return ::ExtTextOutW(dc_, x, y, options, rect, text, static_cast<UINT>(length), nullptr) != FALSE;
    }
    bool FrameRgn(HRGN region, HBRUSH brush, int width, int height)
    {
        return ::FrameRgn(dc_, region, brush, width, height) != FALSE;
    }
    // The previous position is not asked for.
    void MoveTo(int x, int y) { MoveToEx(dc_, x, y, nullptr); }
    void LineTo(int x, int y) { ::LineTo(dc_, x, y); }

  protected:
    // Protected so the derived scopes can set it in their constructors after the base has stored
    // null.
    HDC dc_;
};

// BeginPaint / EndPaint.
class PaintDc : public Dc
{
  public:
    // paint_ receives the update rectangle and the erase flag, and the DC is clipped to the update
    // region until EndPaint.
    explicit PaintDc(HWND hwnd) : hwnd_(hwnd) { dc_ = BeginPaint(hwnd, &paint_); }
    // EndPaint runs for every construction, even when BeginPaint gave no DC.
    ~PaintDc() { EndPaint(hwnd_, &paint_); }
    PaintDc(const PaintDc&) = delete;
    PaintDc& operator=(const PaintDc&) = delete;
    const PAINTSTRUCT& Paint() const { return paint_; }

  private:
    HWND hwnd_;
    PAINTSTRUCT paint_{};
};

// GetDC / ReleaseDC; a null window gives the screen's.
class ClientDc : public Dc
{
  public:
    // hwnd_ is kept because ReleaseDC needs the window the DC came from.
    explicit ClientDc(HWND hwnd) : hwnd_(hwnd) { dc_ = GetDC(hwnd); }
    ~ClientDc()
    {
        // A failed GetDC leaves dc_ null, with nothing to release.
        if (dc_)
            ReleaseDC(hwnd_, dc_);
    }
    ClientDc(const ClientDc&) = delete;
    ClientDc& operator=(const ClientDc&) = delete;

  private:
    HWND hwnd_;
};

// A memory DC compatible with another, deleted with the object.
class MemoryDc : public Dc
{
  public:
    // The new memory DC holds only a one-by-one monochrome bitmap. A real bitmap has to be
    // selected into it before drawing gives useful pixels.
    explicit MemoryDc(HDC compatible_with) { dc_ = CreateCompatibleDC(compatible_with); }
    ~MemoryDc()
    {
        if (dc_)
            DeleteDC(dc_);
    }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
};

// Selects an object into a DC for the scope.
class SelectScope
{
  public:
    // previous_ is whatever object the selection displaced, and it is put back when the scope
    // ends.
    SelectScope(HDC dc, HGDIOBJ object) : dc_(dc), previous_(::SelectObject(dc, object)) {}
    // Scopes on one DC have to end in reverse order. Otherwise a late restore reselects an object
    // that a later scope had displaced.
    ~SelectScope() { ::SelectObject(dc_, previous_); }
    SelectScope(const SelectScope&) = delete;
    SelectScope& operator=(const SelectScope&) = delete;

  private:
    HDC dc_;
    HGDIOBJ previous_;
};

// An owned GDI object of handle type H.
template <typename H> class GdiObject
{
  public:
    GdiObject() = default;
    // Takes ownership: the handle is deleted when this object dies or is given another handle.
    explicit GdiObject(H handle) : handle_(handle) {}
    ~GdiObject() { DeleteObject(); }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    // The source is left empty, so only one object ever deletes the handle.
    GdiObject(GdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    GdiObject& operator=(GdiObject&& other) noexcept
    {
        // A self-move does nothing. Otherwise the current handle is deleted, the other's handle is
        // taken, and the other object is left empty.
        if (this != &other)
            Attach(std::exchange(other.handle_, nullptr));
        return *this;
    }

    H Handle() const { return handle_; }
    operator H() const { return handle_; }
    bool IsEmpty() const { return handle_ == nullptr; }
    void Attach(H handle)
    {
        // Any handle already held is deleted first, so the new handle must not be the one already
        // held.
        DeleteObject();
        handle_ = handle;
    }
    // Gives the handle away (to a window that takes ownership, say).
    H Detach() { return std::exchange(handle_, nullptr); }
    // The system does not delete an object that is still selected into a DC, so it has to be
    // deselected first. handle_ is cleared either way.
    void DeleteObject()
    {
        if (handle_)
            ::DeleteObject(handle_);
        handle_ = nullptr;
    }

  private:
    // Null means empty. Each create method below returns false and leaves the object null when its
    // system call fails.
    H handle_ = nullptr;
};

class Bitmap : public GdiObject<HBITMAP>
{
  public:
    // From the resource module; false (and empty) when it holds no such bitmap.
    bool LoadBitmap(UINT id);
    bool CreateCompatibleBitmap(HDC dc, int width, int height);
    // (0, 0) when empty.
    SIZE GetSize() const;
};

class Brush : public GdiObject<HBRUSH>
{
  public:
    Brush() = default;
    // A failed creation is seen only through IsEmpty, because a constructor returns nothing.
    explicit Brush(COLORREF colour) { CreateSolidBrush(colour); }
    bool CreateSolidBrush(COLORREF colour)
    {
        Attach(::CreateSolidBrush(colour));
        return !IsEmpty();
    }
};

class Pen : public GdiObject<HPEN>
{
  public:
    Pen() = default;
    Pen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }
    bool CreatePen(int style, int width, COLORREF colour)
    {
        Attach(::CreatePen(style, width, colour));
        return !IsEmpty();
    }
};

class Font : public GdiObject<HFONT>
{
  public:
    // The font is built from the LOGFONT during the call, so the structure need not outlive it.
    bool CreateFontIndirect(const LOGFONTW& font)
    {
        Attach(::CreateFontIndirectW(&font));
        return !IsEmpty();
    }
};

class Region : public GdiObject<HRGN>
{
  public:
    bool CreateRectRgn(int left, int top, int right, int bottom)
    {
        Attach(::CreateRectRgn(left, top, right, bottom));
        return !IsEmpty();
    }
    // width and height give the size of the rounded corners' ellipse, not the size of the region.
    bool CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height)
    {
        Attach(::CreateRoundRectRgn(left, top, right, bottom, width, height));
        return !IsEmpty();
    }
    // This region becomes a combination of two others (RGN_OR and the like).
    int CombineRgn(HRGN a, HRGN b, int mode) { return ::CombineRgn(Handle(), a, b, mode); }
    // x and y are in the region's own coordinates.
    bool PtInRegion(int x, int y) const { return ::PtInRegion(Handle(), x, y) != FALSE; }
};

} // namespace ui
