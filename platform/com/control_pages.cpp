// ISpecifyPropertyPages of a control and the properties verb's frame.
#include "platform/com/control.h"

#include <olectl.h>

namespace com {

HRESULT PropertyPagesTearOff::GetPages(CAUUID* pages)
{
    if (!pages)
        return E_POINTER;
    pages->cElems = 0;
    pages->pElems = nullptr;
    const PageList list = owner->PropertyPages();
    if (!list.count)
        return S_OK;
    // The caller frees the array with CoTaskMemFree.
    pages->pElems = static_cast<GUID*>(CoTaskMemAlloc(list.count * sizeof(GUID)));
    if (!pages->pElems)
        return E_OUTOFMEMORY;
    for (std::size_t i = 0; i < list.count; ++i)
        pages->pElems[i] = list.ids[i];
    pages->cElems = static_cast<ULONG>(list.count);
    return S_OK;
}

HRESULT Control::ShowPropertyPages(HWND parent)
{
    const PageList list = PropertyPages();
    IUnknown* self = static_cast<IDispatch*>(&dispatch_);
    HWND owner = parent ? parent : window_;
    // Held for the frame's life: a host may release us from inside it.
    AddRef();
    const HRESULT hr = OleCreatePropertyFrame(owner, 0, 0, class_ ? class_->name : L"", 1, &self,
                                              static_cast<ULONG>(list.count), const_cast<CLSID*>(list.ids),
                                              LOCALE_USER_DEFAULT, 0, nullptr);
    Release();
    return hr;
}

} // namespace com
