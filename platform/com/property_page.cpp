/*
 * Builds the property page objects that a page class factory hands out. Each page shows its
 * class's dialog template as a child window of the frame, reports that template's size and tab
 * caption through GetPageInfo, and holds one reference to the frame's site and to each selected
 * object until they are replaced or the page is destroyed. CreatePage is the creation function
 * given to MakeClassFactory, and every page holds a module lock for its whole life. Show and Move
 * need a window from Activate and answer E_UNEXPECTED without one, while Deactivate may be called
 * any number of times.
 */
#include "platform/com/property_page.h"

#include "platform/com/class_factory.h"
#include "platform/com/stopped_exception.h"
#include "platform/com/unknown_object.h"

#include <ocidl.h>

#include <cstring>
#include <cwchar>
#include <vector>

namespace com {
namespace {

// Serves both the sizing probe and the live page, and handles no message. Answering TRUE to
// WM_INITDIALOG lets the dialog manager set the default focus.
INT_PTR CALLBACK PageProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

// The template as a popup that is not shown: the dialog manager then
// measures it in the template's own font, as the page will be.
SIZE DialogSize(UINT dialog)
{
    // A zero size comes back whenever the template cannot be found, loaded or created.
    SIZE size{0, 0};
    HINSTANCE module = ModuleInstance();
    // RT_DIALOG, as a wide name.
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(dialog), MAKEINTRESOURCEW(5));
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data)
        return size;
    // The style is rewritten in this copy, never in the loaded resource.
    std::vector<BYTE> copy(static_cast<const BYTE*>(data),
                           static_cast<const BYTE*>(data) + SizeofResource(module, found));
    // DLGTEMPLATEEX begins with version 1 and signature 0xFFFF; its style
    // follows the help id and the extended style.
    WORD head[2];
    std::memcpy(head, copy.data(), sizeof head);
    // In an extended template the style sits at byte 12, after the version (2 bytes), the
    // signature (2), the help id (4) and the extended style (4). In a plain DLGTEMPLATE the style
    // is the first DWORD.
    const std::size_t style_at = head[0] == 1 && head[1] == 0xFFFF ? 12 : 0;
    DWORD style;
    std::memcpy(&style, copy.data() + style_at, sizeof style);
    // The child bit is cleared because a child template needs a parent. The visible bit is cleared
    // so the probe never appears on screen.
    style = (style & ~(WS_CHILD | WS_VISIBLE)) | WS_POPUP;
    std::memcpy(copy.data() + style_at, &style, sizeof style);
    HWND probe = CreateDialogIndirectParamW(module, reinterpret_cast<LPCDLGTEMPLATEW>(copy.data()), nullptr,
                                            &PageProc, 0);
    if (probe) {
        RECT client;
        GetClientRect(probe, &client);
        // A client rectangle always starts at 0,0, so right and bottom are the width and the
        // height in pixels.
        size = {client.right, client.bottom};
        DestroyWindow(probe);
    }
    return size;
}

class PropertyPage final : public UnknownObject<IPropertyPage>
{
  public:
    // class_ refers to the PageClass entry the factory was made with, so that entry must outlive
    // every page. The lock taken here keeps ModuleInUse true until the destructor runs.
    explicit PropertyPage(const PageClass& page_class) : class_(page_class) { LockModule(); }
    ~PropertyPage() override
    {
        // Releases whatever the frame left behind: the window, the object references and the site
        // reference. The module lock goes last, so DllCanUnloadNow can answer S_OK once the last
        // page is gone.
        Deactivate();
        SetObjects(0, nullptr);
        SetPageSite(nullptr);
        UnlockModule();
    }
    bool Answers(REFIID iid) const override { return IsEqualIID(iid, IID_IPropertyPage); }

    HRESULT STDMETHODCALLTYPE SetPageSite(IPropertyPageSite* site) override
    {
        // The new site gains its reference before the old one is released, so passing the same
        // site again never drops it to zero. A null site only lets the old one go.
        if (site)
            site->AddRef();
        if (site_)
            site_->Release();
        site_ = site;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Activate(HWND parent, LPCRECT rect, BOOL) override
    {
        if (!rect)
            return E_POINTER;
        // Only one window exists at a time: a second Activate without a Deactivate in between is
        // refused.
        if (window_)
            return E_UNEXPECTED;
        window_ = CreateDialogParamW(ModuleInstance(), MAKEINTRESOURCEW(class_.dialog), parent, &PageProc, 0);
        // Any failure to create the dialog is reported as E_OUTOFMEMORY.
        if (!window_)
            return E_OUTOFMEMORY;
        // The frame's rectangle becomes a position and a size. For example, {10, 20, 310, 220}
        // gives 300 by 200 at (10, 20). No repaint is asked for because the window is not shown
        // yet.
        MoveWindow(window_, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, FALSE);
        ShowWindow(window_, SW_SHOW);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Deactivate() override
    {
        if (window_)
            DestroyWindow(window_);
        window_ = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPageInfo(PROPPAGEINFO* info) override
    {
        if (!info)
            return E_POINTER;
        return AnswerStopped([&] {
            const SIZE size = DialogSize(class_.dialog);
            // The caption is cut at 255 characters. A missing string resource leaves the zeroed
            // buffer, which gives an empty title.
            wchar_t caption[256] = {};
            LoadStringW(ModuleInstance(), class_.caption_string, caption, 256);
            // The byte count includes the terminator: a 4-character caption takes 10 bytes.
            const std::size_t bytes = (wcslen(caption) + 1) * sizeof(wchar_t);
            // The title is allocated with the COM task allocator because the frame frees pszTitle.
            auto* title = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
            if (!title)
                return E_OUTOFMEMORY;
            std::memcpy(title, caption, bytes);
            info->cb = sizeof *info;
            info->pszTitle = title;
            info->size = size;
            info->pszDocString = nullptr;
            info->pszHelpFile = nullptr;
            info->dwHelpContext = 0;
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE SetObjects(ULONG count, IUnknown** objects) override
    {
        // A count of zero clears the list whatever the pointer is. Null entries are kept in the
        // list but are never counted.
        if (count && !objects)
            return E_POINTER;
        return AnswerStopped([&] {
            // The new list is made before the old one is let go.
            std::vector<IUnknown*> held(objects, objects + count);
            for (IUnknown* object : held)
                if (object)
                    object->AddRef();
            // The swap installs the new list before the old references are released. An object
            // that is in both lists therefore keeps a count above zero throughout.
            held.swap(objects_);
            for (IUnknown* object : held)
                if (object)
                    object->Release();
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE Show(UINT command) override
    {
        if (!window_)
            return E_UNEXPECTED;
        // The frame's command, such as SW_SHOW or SW_HIDE, goes straight to ShowWindow.
        ShowWindow(window_, command);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Move(LPCRECT rect) override
    {
        if (!rect)
            return E_POINTER;
        if (!window_)
            return E_UNEXPECTED;
        // Unlike Activate, a move of the visible page repaints it.
        MoveWindow(window_, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, TRUE);
        return S_OK;
    }
    // The page edits nothing, so there is never anything to apply.
    HRESULT STDMETHODCALLTYPE IsPageDirty() override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE Apply() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Help(LPCOLESTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG*) override { return S_FALSE; }

  private:
    const PageClass& class_;
    // site_ and each non-null entry of objects_ hold one reference. window_ is null whenever the
    // page is inactive.
    IPropertyPageSite* site_ = nullptr;
    std::vector<IUnknown*> objects_;
    HWND window_ = nullptr;
};

HRESULT CreatePage(const void* page_class, REFIID iid, void** object)
{
    // The page starts with a count of 1. A successful QueryInterface adds the caller's reference,
    // and the Release leaves the caller as its only owner. When the interface is refused, the
    // count falls to 0 and the page is deleted.
    auto* page = new PropertyPage(*static_cast<const PageClass*>(page_class));
    const HRESULT hr = page->QueryInterface(iid, object);
    page->Release();
    return hr;
}

} // namespace

HRESULT GetPageFactory(const PageClass& page_class, REFIID iid, void** object)
{
    // The PageClass address becomes the factory's opaque argument, and CreatePage casts it back.
    return MakeClassFactory(&page_class, &CreatePage, iid, object);
}

} // namespace com
