// The interfaces of a control object, one tear-off each. Every tear-off
// answers QueryInterface, AddRef and Release through its control, so the
// object has one identity and one reference count.
#pragma once

#include <objsafe.h>
#include <ocidl.h>
#include <ole2.h>
#include <windows.h>

#include "platform/com/tear_off.h"

namespace com {

// Each tear-off below reaches its control through owner and takes its identity and reference count
// from it.
class Control;

// Dispatch over the type library. Invoke finds the declared function, converts the arguments, runs
// the table member, converts the result back and reports any failure as DISP_E_EXCEPTION.
struct DispatchTearOff final : TearOff<IDispatch, Control>
{
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid,
                                            DISPID* ids) override;
    // Holds the control for the call. The source is the class's prog id, and the description is
    // what the member left with SetErrorInfo.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception, UINT* arg_error) override;

  private:
    // DISP_E_EXCEPTION when the member failed, with its code and the
    // description it left (or null).
    HRESULT CallMember(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result, UINT* arg_error,
                       HRESULT* code, BSTR* description);
};

// Gives the coclass type description and names the events interface as the default source.
struct ClassInfoTearOff final : TearOff<IProvideClassInfo2, Control>
{
    HRESULT STDMETHODCALLTYPE GetClassInfo(ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetGUID(DWORD kind, GUID* guid) override;
};

// A container with a single connection point, for the default source interface. There is no
// enumeration.
struct ConnectionPointContainerTearOff final : TearOff<IConnectionPointContainer, Control>
{
    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** points) override;
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;
};

// Site, verbs, extent and advise holder of the object. Monikers, clipboard data, data
// initialisation and colour schemes answer E_NOTIMPL.
struct OleObjectTearOff final : TearOff<IOleObject, Control>
{
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* site) override;
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** site) override;
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR app, LPCOLESTR object) override;
    HRESULT STDMETHODCALLTYPE Close(DWORD save_option) override;
    HRESULT STDMETHODCALLTYPE SetMoniker(DWORD which, IMoniker* moniker) override;
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD assign, DWORD which, IMoniker** moniker) override;
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject* data, BOOL creation, DWORD reserved) override;
    HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD reserved, IDataObject** data) override;
    // Primary, show, in-place and UI activate run InPlaceActivate; hide hides the window;
    // properties opens the page frame when there are pages.
    HRESULT STDMETHODCALLTYPE DoVerb(LONG verb, LPMSG msg, IOleClientSite* site, LONG index, HWND parent,
                                     LPCRECT rect) override;
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB** verbs) override;
    HRESULT STDMETHODCALLTYPE Update() override;
    HRESULT STDMETHODCALLTYPE IsUpToDate() override;
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* clsid) override;
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD form, LPOLESTR* name) override;
    // Content aspect only; the size is HIMETRIC, one inch each way until set.
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD aspect, SIZEL* size) override;
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, SIZEL* size) override;
    // Sinks are kept by a system advise holder that the first call creates.
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink* sink, DWORD* cookie) override;
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override;
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA** advises) override;
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD aspect, DWORD* status) override;
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE* palette) override;
};

// The window, its position and deactivation. There is no separate UI-active state, so UIDeactivate
// does nothing.
struct InPlaceObjectTearOff final : TearOff<IOleInPlaceObject, Control>
{
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL enter) override;
    // Destroys the window and tells the site; the call always reports S_OK.
    HRESULT STDMETHODCALLTYPE InPlaceDeactivate() override;
    HRESULT STDMETHODCALLTYPE UIDeactivate() override;
    // Moves the window to the position rect. The clip rect is ignored.
    HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT position, LPCRECT clip) override;
    HRESULT STDMETHODCALLTYPE ReactivateAndUndo() override;
};

// No accelerators or mnemonics, and ambient changes are ignored. Only FreezeEvents changes state.
struct OleControlTearOff final : TearOff<IOleControl, Control>
{
    HRESULT STDMETHODCALLTYPE GetControlInfo(CONTROLINFO* info) override;
    HRESULT STDMETHODCALLTYPE OnMnemonic(MSG* msg) override;
    HRESULT STDMETHODCALLTYPE OnAmbientPropertyChange(DISPID id) override;
    // Counts nested freezes on the control, floored at zero.
    HRESULT STDMETHODCALLTYPE FreezeEvents(BOOL freeze) override;
};

// Drawing for a windowless container through the control's DrawTo, with one advise sink. Freezing
// is not supported.
struct ViewTearOff final : TearOff<IViewObject2, Control>
{
    HRESULT STDMETHODCALLTYPE Draw(DWORD aspect, LONG index, void* aspect_info, DVTARGETDEVICE* device,
                                   HDC target_dc, HDC dc, LPCRECTL bounds, LPCRECTL window_bounds,
                                   BOOL(STDMETHODCALLTYPE* cont)(ULONG_PTR), ULONG_PTR cont_value) override;
    HRESULT STDMETHODCALLTYPE GetColorSet(DWORD aspect, LONG index, void* aspect_info, DVTARGETDEVICE* device,
                                          HDC target_dc, LOGPALETTE** colours) override;
    HRESULT STDMETHODCALLTYPE Freeze(DWORD aspect, LONG index, void* aspect_info, DWORD* freeze) override;
    HRESULT STDMETHODCALLTYPE Unfreeze(DWORD freeze) override;
    // Keeps one sink, replacing any earlier one, with its aspects and flags.
    HRESULT STDMETHODCALLTYPE SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) override;
    HRESULT STDMETHODCALLTYPE GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) override;
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, LONG index, DVTARGETDEVICE* device,
                                        LPSIZEL size) override;
};

// Copies the control's page class ids into an array that the caller frees with CoTaskMemFree.
struct PropertyPagesTearOff final : TearOff<ISpecifyPropertyPages, Control>
{
    HRESULT STDMETHODCALLTYPE GetPages(CAUUID* pages) override;
};

// The four persistence interfaces keep no data: each is never dirty, loads accept any non-null
// source, and saves write nothing.
struct PersistStreamTearOff final : TearOff<IPersistStreamInit, Control>
{
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) override;
    HRESULT STDMETHODCALLTYPE IsDirty() override;
    HRESULT STDMETHODCALLTYPE Load(IStream* stream) override;
    HRESULT STDMETHODCALLTYPE Save(IStream* stream, BOOL clear_dirty) override;
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* size) override;
    HRESULT STDMETHODCALLTYPE InitNew() override;
};

struct PersistBagTearOff final : TearOff<IPersistPropertyBag, Control>
{
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) override;
    HRESULT STDMETHODCALLTYPE InitNew() override;
    HRESULT STDMETHODCALLTYPE Load(IPropertyBag* bag, IErrorLog* log) override;
    HRESULT STDMETHODCALLTYPE Save(IPropertyBag* bag, BOOL clear_dirty, BOOL save_all) override;
};

struct PersistMemoryTearOff final : TearOff<IPersistMemory, Control>
{
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) override;
    HRESULT STDMETHODCALLTYPE IsDirty() override;
    HRESULT STDMETHODCALLTYPE Load(LPVOID memory, ULONG size) override;
    HRESULT STDMETHODCALLTYPE Save(LPVOID memory, BOOL clear_dirty, ULONG size) override;
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULONG* size) override;
    HRESULT STDMETHODCALLTYPE InitNew() override;
};

// Storage is checked only for null and never held.
struct PersistStorageTearOff final : TearOff<IPersistStorage, Control>
{
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) override;
    HRESULT STDMETHODCALLTYPE IsDirty() override;
    HRESULT STDMETHODCALLTYPE InitNew(IStorage* storage) override;
    HRESULT STDMETHODCALLTYPE Load(IStorage* storage) override;
    HRESULT STDMETHODCALLTYPE Save(IStorage* storage, BOOL same_as_load) override;
    HRESULT STDMETHODCALLTYPE SaveCompleted(IStorage* storage) override;
    HRESULT STDMETHODCALLTYPE HandsOffStorage() override;
};

} // namespace com
