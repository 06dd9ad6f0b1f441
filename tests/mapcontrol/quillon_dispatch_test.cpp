// A plain COM client of the vector-map control: every GM name at its
// dispatch id, every method called with its declared argument types and
// answering its declared result type, the members it does not have, and
// the safety options it declares.
#include "mapcontrol/quillon_ids.h"
#include "platform/ui/control_host.h"
#include "platform/ui/dispatch_call.h"
#include "platform/ui/dispatch_journal.h"

#include <objsafe.h>
#include <ocidl.h>
#include <olectl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The interface table: name, dispatch id, type of the result.
struct GoldenMethod
{
    // Exact name passed to GetIDsOfNames, spelling included.
    const wchar_t* name;
    DISPID id;
    // VARTYPE the result VARIANT must carry after a call with default arguments; VT_EMPTY means
    // the method returns nothing.
    VARTYPE result;
};

// Ids run from 1 to 68 without a gap, so any id outside that range, such as 69, names no method.
const GoldenMethod kMethods[] = {
    {L"GMSethtmlfilepath", 1, VT_I2},
    {L"GMOpenmeasuredistance", 2, VT_I2},
    {L"GMClosemeasuredistance", 3, VT_I2},
    {L"GMOpenframezoom", 4, VT_I2},
    {L"GMCloseframezoom", 5, VT_I2},
    {L"GMOpenmeasurearea", 6, VT_I2},
    {L"GMClosemeasurearea", 7, VT_I2},
    {L"GMGeographychange", 8, VT_I2},
    {L"GMDrawpoint", 9, VT_I2},
    {L"GMDeletepoint", 10, VT_I2},
    {L"GMDeleteallpoints", 11, VT_I2},
    {L"GMDrawline", 12, VT_I2},
    {L"GMDeleteline", 13, VT_I2},
    {L"GMDrawarea", 14, VT_I2},
    {L"GMDeletearea", 15, VT_I2},
    {L"GMDeletealltrail", 16, VT_I2},
    {L"GMSetcurrenttool", 17, VT_I2},
    {L"GMGetdistancebylnglats", 18, VT_R8},
    {L"GMGetlnglatbygeography", 19, VT_I2},
    {L"GMGetgeographybylnglat", 20, VT_I2},
    {L"GMGetdistancelnglattoline", 21, VT_R8},
    {L"GMChecklnglatinarea", 22, VT_I2},
    {L"GMGetcurrenttool", 23, VT_I2},
    {L"GMSetmapcenter", 24, VT_I2},
    {L"GMSetmapzoom", 25, VT_I2},
    {L"GMGetmapcurrentrange", 26, VT_I2},
    {L"GMAddoverviewmapcontrol", 27, VT_I2},
    {L"GMDeleteoverviewcontrol", 28, VT_I2},
    {L"GMSavecurrentmaptobmp", 29, VT_I2},
    {L"GMMapzoomout", 30, VT_I2},
    {L"GMMapzoomin", 31, VT_I2},
    {L"GMVehicledrawtrack", 32, VT_I2},
    {L"GMVehiclesetareapts", 33, VT_I2},
    {L"GMVehiclesettrackpts", 34, VT_I2},
    {L"GMVehiclegetareastate", 35, VT_I2},
    {L"GMVehiclegettrackstate", 36, VT_I2},
    {L"GMVehicleremovetrack", 37, VT_I2},
    {L"GMVehicleremovealltrack", 38, VT_I2},
    {L"GMVehicleplaybacktrack", 39, VT_I2},
    {L"GMVehiclesetplaybacktrackparameter", 40, VT_I2},
    {L"GMVehiclestopplaybacktrack", 41, VT_I2},
    {L"GMVehiclefindtrackinmap", 42, VT_I2},
    {L"GMVehicledrawsimulatefirstpt", 43, VT_I2},
    {L"GMVehicleopendrawsimulatetrack", 44, VT_I2},
    {L"GMVehicleclosedrawsimulateteack", 45, VT_I2},
    {L"GMVehicleopenframeselect", 46, VT_I2},
    {L"GMVehiclecloseframeselect", 47, VT_I2},
    {L"GMVehicleopendrawtrail", 48, VT_I2},
    {L"GMVehicleclosedrawtrail", 49, VT_I2},
    {L"GMVehicledrawtrail", 50, VT_I2},
    {L"GMVehicledeleteonetrail", 51, VT_I2},
    {L"GMVehicledeletealltrail", 52, VT_I2},
    {L"GMVehiclesetfollowptsnum", 53, VT_I2},
    {L"GMVehiclesetzerospeed", 54, VT_I2},
    {L"GMVehiclesettrackdistance", 55, VT_I2},
    {L"GMSetInternetProxy", 56, VT_EMPTY},
    {L"GMDrawpointEx", 57, VT_I2},
    {L"GMDrawpointbyexcel", 58, VT_I2},
    {L"GMSetpointshowlevel", 59, VT_I2},
    {L"GMGeographytogeographys", 60, VT_I2},
    {L"GMNotifyshowpoint", 61, VT_I2},
    {L"GMCorrectToError", 62, VT_I2},
    {L"GMErrorToCorrect", 63, VT_I2},
    {L"GMDrawpointEx2", 64, VT_I2},
    {L"GMFromContainerPixelToLatLng", 65, VT_I2},
    {L"GMFromLatLngToContainerPixel", 66, VT_I2},
    {L"GMDrawlineEx", 67, VT_I2},
    {L"GMCloseTipWindow", 68, VT_I2},
};

// Each test gets a fresh control created in-process; DeclaredArgs reads its type info to build
// arguments and Invoke calls by dispatch id.
class QuillonDispatchTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        // Hosting must be initialised before the control is created; TearDown ends it again in
        // every case.
        ASSERT_EQ(ui::InitControlHosting(), S_OK);
        // The control is asked for IDispatch directly, with no container or site, so no window
        // exists during these calls.
        ASSERT_EQ(CoCreateInstance(quillon::kClassId, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                   reinterpret_cast<void**>(&dispatch_)),
                  S_OK)
            << "is Quillon.ocx registered (Regocx.bat)?";
        // Type info 0 describes the dispatch interface; DeclaredArgs and the help and event tests
        // read the function tables from it.
        ASSERT_EQ(dispatch_->GetTypeInfo(0, LOCALE_USER_DEFAULT, &info_), S_OK);
    }
    void TearDown() override
    {
        // A failed ASSERT in SetUp can leave either pointer null, so each release is guarded.
        if (info_)
            info_->Release();
        if (dispatch_)
            dispatch_->Release();
        ui::EndControlHosting();
    }

    // Arguments of the declared types: empty texts, zeros, references to
    // the fixture's variables.
    void DeclaredArgs(DISPID id, ui::DispatchArgs& args)
    {
        // Builds one argument per declared parameter, in declared order, by scanning every
        // function description for the one whose memid is id.
        TYPEATTR* attributes = nullptr;
        ASSERT_EQ(info_->GetTypeAttr(&attributes), S_OK);
        // The count is copied out because the attribute block is invalid once released.
        const WORD count = attributes->cFuncs;
        info_->ReleaseTypeAttr(attributes);
        for (UINT i = 0; i < count; ++i) {
            FUNCDESC* desc = nullptr;
            ASSERT_EQ(info_->GetFuncDesc(i, &desc), S_OK);
            if (desc->memid == id) {
                for (SHORT p = 0; p < desc->cParams; ++p)
                    AddArg(desc->lprgelemdescParam[p].tdesc, args);
            }
            // Every description is released, matching or not, so none leaks during the scan.
            info_->ReleaseFuncDesc(desc);
        }
    }
    void AddArg(const TYPEDESC& type, ui::DispatchArgs& args)
    {
        // A pointer parameter is folded into its pointee type plus VT_BYREF: a declared double*
        // (VT_PTR to VT_R8) becomes VT_R8 | VT_BYREF and is given a reference.
        const unsigned declared = type.vt == VT_PTR ? (type.lptdesc->vt | VT_BYREF) : type.vt;
        switch (declared) {
        case VT_BSTR:
            args.Bstr(L"");
            break;
        case VT_I2:
            args.I2(0);
            break;
        case VT_I4:
            args.I4(0);
            break;
        case VT_R4:
            args.R4(0);
            break;
        case VT_R8:
            args.R8(0);
            break;
        case VT_R8 | VT_BYREF:
            // Byref doubles alternate between two fixture slots, so a method with two outputs such
            // as a longitude and a latitude gets two distinct addresses: the first goes to r8_[0],
            // the second to r8_[1], a third back to r8_[0].
            args.R8Ref(&r8_[r8_used_++ % 2]);
            break;
        case VT_I2 | VT_BYREF:
            // All short outputs share one slot.
            args.I2Ref(&i2_);
            break;
        case VT_I4 | VT_BYREF:
            args.I4Ref(&i4_[i4_used_++ % 2]);
            break;
        default:
            // A parameter type with no case here fails the test instead of being silently skipped,
            // since the argument count would then be wrong.
            ADD_FAILURE() << "no test value for type " << type.vt;
        }
    }
    HRESULT Invoke(DISPID id, ui::DispatchArgs& args, VARIANT* result)
    {
        DISPPARAMS params = args.Params(false);
        // The result starts as VT_EMPTY, so a call that fails leaves it empty rather than
        // uninitialised.
        VariantInit(result);
        // Called as a method with no EXCEPINFO or argument-error pointer, so only the HRESULT
        // reports failure.
        return dispatch_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, result, nullptr,
                                 nullptr);
    }

    IDispatch* dispatch_ = nullptr;
    ITypeInfo* info_ = nullptr;
    // Outputs start at -1, a value distinct from the zero inputs, so a write by the control can be
    // seen.
    double r8_[2] = {-1, -1};
    short i2_ = -1;
    long i4_[2] = {-1, -1};
    int r8_used_ = 0, i4_used_ = 0;
};

TEST_F(QuillonDispatchTest, EveryNameHasItsDispatchId)
{
    // Guards the table itself: 68 methods, one per dispatch id.
    EXPECT_EQ(sizeof kMethods / sizeof kMethods[0], 68u);
    for (const GoldenMethod& method : kMethods) {
        DISPID id = 0;
        LPOLESTR name = const_cast<LPOLESTR>(method.name);
        EXPECT_EQ(dispatch_->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id), S_OK)
            << testing::PrintToString(method.name);
        EXPECT_EQ(id, method.id) << testing::PrintToString(method.name);
    }
    // The dispatch table's name holds, not the other spelling.
    LPOLESTR other = const_cast<LPOLESTR>(L"GMDrawpointByexcelX");
    DISPID id = 0;
    // A name not in the dispatch table must not resolve, so lookup is not loose.
    EXPECT_EQ(dispatch_->GetIDsOfNames(IID_NULL, &other, 1, LOCALE_USER_DEFAULT, &id), DISP_E_UNKNOWNNAME);
}

TEST_F(QuillonDispatchTest, TheTypeLibraryCarriesItsHelpTexts)
{
    struct Help
    {
        DISPID id;
        const wchar_t* text;
    };
    // Help strings are compared exactly as the type library stores them.
    const Help helps[] = {
        {quillon::kGMSethtmlfilepath, L"method GMSethtmlfilepath"},
        {quillon::kGMNotifyshowpoint, L"method GMNotifypshowpoint"},
        {quillon::kGMSetInternetProxy, L"method GMSetInternetProxy"},
        // 67 and 68 carry Chinese help texts, which the library (locale
        // 0x409) can only hold as bytes of its Latin code page.
    };
    for (const Help& help : helps) {
        BSTR text = nullptr;
        ASSERT_EQ(info_->GetDocumentation(help.id, nullptr, &text, nullptr, nullptr), S_OK) << help.id;
        // A null help string is compared as empty, so a missing text fails the comparison instead
        // of building a string from null.
        EXPECT_EQ(std::wstring(text ? text : L""), help.text) << help.id;
        SysFreeString(text);
    }
    ITypeLib* library = nullptr;
    UINT index = 0;
    ASSERT_EQ(info_->GetContainingTypeLib(&library, &index), S_OK);
    BSTR name = nullptr, text = nullptr, file = nullptr;
    // Index -1 asks for the documentation of the library itself rather than of one of its types.
    ASSERT_EQ(library->GetDocumentation(-1, &name, &text, nullptr, &file), S_OK);
    EXPECT_EQ(std::wstring(name), L"QuillonLib");
    EXPECT_EQ(std::wstring(text), L"Quillon ActiveX Control module");
    // The help file comes back as a path, so only its file name is checked.
    EXPECT_NE(std::wstring(file).find(L"Quillon.hlp"), std::wstring::npos);
    SysFreeString(name);
    SysFreeString(text);
    SysFreeString(file);
    library->Release();
}

TEST_F(QuillonDispatchTest, EveryMethodAnswersItsDeclaredResultType)
{
    // No container: no window and no map, so each answers its default.
    for (const GoldenMethod& method : kMethods) {
        SCOPED_TRACE(testing::Message() << "dispid " << method.id);
        ui::DispatchArgs args;
        DeclaredArgs(method.id, args);
        VARIANT result;
        // Every call must succeed even with empty strings and zeros, since there is no map to work
        // on.
        ASSERT_EQ(Invoke(method.id, args, &result), S_OK);
        // For example, GMGetdistancebylnglats must answer VT_R8 and GMSetInternetProxy VT_EMPTY.
        EXPECT_EQ(V_VT(&result), method.result);
        VariantClear(&result);
    }
}

struct DefaultAnswer
{
    DISPID id;
    // DescribeVariant form of the result: type name, a colon and the value, doubles printed with
    // six decimals.
    std::string result;
};

TEST_F(QuillonDispatchTest, MethodsNotBuiltYetAnswerTheirDefaults)
{
    // Each method receives only the default arguments from DeclaredArgs, so these values come from
    // the method itself and not from its inputs.
    const DefaultAnswer answers[] = {
        {quillon::kGMSetmapzoom, "I2:0"},
        {quillon::kGMGetdistancebylnglats, "R8:0.000000"},
        {quillon::kGMGetdistancelnglattoline, "R8:999999999.000000"},
        {quillon::kGMChecklnglatinarea, "I2:-1"},
        {quillon::kGMSetInternetProxy, "EMPTY"},
        {quillon::kGMDrawpointEx, "I2:1"},
        {quillon::kGMDrawpointbyexcel, "I2:1"},
        {quillon::kGMSetpointshowlevel, "I2:1"},
        {quillon::kGMGeographytogeographys, "I2:1"},
        {quillon::kGMNotifyshowpoint, "I2:1"},
        {quillon::kGMDrawpointEx2, "I2:0"},
        {quillon::kGMFromContainerPixelToLatLng, "I2:0"},
        {quillon::kGMCloseTipWindow, "I2:0"},
    };
    for (const DefaultAnswer& answer : answers) {
        ui::DispatchArgs args;
        DeclaredArgs(answer.id, args);
        VARIANT result;
        ASSERT_EQ(Invoke(answer.id, args, &result), S_OK) << answer.id;
        // Compares type and value together, so "I2:0" and "R8:0.000000" differ even though both
        // hold zero.
        EXPECT_EQ(ui::DescribeVariant(result), answer.result) << answer.id;
        VariantClear(&result);
    }
}

TEST_F(QuillonDispatchTest, CorrectionCopiesTheInputAndPixelLookupLeavesItsOutputs)
{
    double lat = 0, lng = 0;
    ui::DispatchArgs correct;
    // Two doubles in, then two byref doubles out; the outputs start at 0 so copying is visible.
    correct.R8(39.9).R8(116.4).R8Ref(&lat).R8Ref(&lng);
    VARIANT result;
    ASSERT_EQ(Invoke(quillon::kGMCorrectToError, correct, &result), S_OK);
    EXPECT_EQ(lat, 39.9);
    EXPECT_EQ(lng, 116.4);

    // The outputs are preset to 7 and 8, distinct from the pixel inputs 10 and 20, so any write to
    // them would show.
    lng = 7, lat = 8;
    ui::DispatchArgs pixel;
    pixel.I4(10).I4(20).R8Ref(&lng).R8Ref(&lat);
    ASSERT_EQ(Invoke(quillon::kGMFromContainerPixelToLatLng, pixel, &result), S_OK);
    EXPECT_EQ(lng, 7);
    EXPECT_EQ(lat, 8);
}

TEST_F(QuillonDispatchTest, TheAboutBoxIsDeclaredButNotThere)
{
    ui::DispatchArgs none;
    VARIANT result;
    // The about box has its standard dispatch id but no implementation, and the result stays
    // VT_EMPTY.
    EXPECT_EQ(Invoke(DISPID_ABOUTBOX, none, &result), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(V_VT(&result), VT_EMPTY);
    // 69 is one past the last method id in the table.
    EXPECT_EQ(Invoke(69, none, &result), DISP_E_MEMBERNOTFOUND);
}

TEST_F(QuillonDispatchTest, EventsHaveTheirDeclaredTypes)
{
    ITypeLib* library = nullptr;
    UINT index = 0;
    ASSERT_EQ(info_->GetContainingTypeLib(&library, &index), S_OK);
    ITypeInfo* events = nullptr;
    // The event interface is looked up by its IID in the control's own type library, not through
    // the control.
    ASSERT_EQ(library->GetTypeInfoOfGuid(quillon::kEventsIid, &events), S_OK);
    library->Release();
    struct EventTypes
    {
        DISPID id;
        std::vector<VARTYPE> params;
    };
    const EventTypes table[] = {
        {quillon::kOnGMHtmlinitfinished, {}},
        {quillon::kOnGMLnglattogeography, {VT_R8, VT_R8, VT_I2, VT_BSTR}},
        {quillon::kOnGMGeographytolnglat, {VT_BSTR, VT_I2, VT_R8, VT_R8}},
        {quillon::kOnGMVehiclePlaybackvideo, {VT_UI4, VT_I2}},
        {quillon::kOnGMclickpoint, {VT_LPWSTR}},
        {quillon::kOnGMRClickMarker, {VT_LPWSTR, VT_UI2, VT_UI2}},
    };
    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(events->GetTypeAttr(&attributes), S_OK);
    // The interface declares 21 events; the table checks the parameter types of six of them.
    EXPECT_EQ(attributes->cFuncs, 21);
    const WORD count = attributes->cFuncs;
    events->ReleaseTypeAttr(attributes);
    for (const EventTypes& expected : table) {
        bool found = false;
        for (UINT i = 0; i < count; ++i) {
            FUNCDESC* desc = nullptr;
            ASSERT_EQ(events->GetFuncDesc(i, &desc), S_OK);
            if (desc->memid == expected.id) {
                found = true;
                // Checked with ASSERT because the loop below indexes expected.params by the
                // declared count.
                ASSERT_EQ(static_cast<std::size_t>(desc->cParams), expected.params.size()) << expected.id;
                for (SHORT p = 0; p < desc->cParams; ++p)
                    EXPECT_EQ(desc->lprgelemdescParam[p].tdesc.vt,
                              expected.params[static_cast<std::size_t>(p)])
                        << "event " << expected.id << " parameter " << p;
            }
            events->ReleaseFuncDesc(desc);
        }
        // Catches an event id absent from the interface, which the loop alone would pass silently.
        EXPECT_TRUE(found) << expected.id;
    }
    events->Release();
}

struct SafetyCase
{
    const char* what;
    const IID* iid;
    HRESULT hr;
    // Bit 1 is INTERFACESAFE_FOR_UNTRUSTED_CALLER and bit 2 INTERFACESAFE_FOR_UNTRUSTED_DATA from
    // objsafe.h, so 3 means both are supported.
    DWORD supported;
    DWORD enabled;
};

TEST_F(QuillonDispatchTest, SafetyOptionsAnswerAsDeclared)
{
    IObjectSafety* safety = nullptr;
    ASSERT_EQ(dispatch_->QueryInterface(IID_IObjectSafety, reinterpret_cast<void**>(&safety)), S_OK);
    const IID unknown = {0x0BADC1D0, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x44, 0x44, 0x44, 0x44}};
    // IDispatch reports option 1 enabled and the four persistence interfaces option 2; any other
    // IID gets E_NOINTERFACE with supported still 3 and enabled 0.
    const SafetyCase cases[] = {
        {"IDispatch", &IID_IDispatch, S_OK, 3, 1},
        {"IPersistStreamInit", &IID_IPersistStreamInit, S_OK, 3, 2},
        {"IPersistPropertyBag", &IID_IPersistPropertyBag, S_OK, 3, 2},
        {"IPersistStorage", &IID_IPersistStorage, S_OK, 3, 2},
        {"IPersistMemory", &IID_IPersistMemory, S_OK, 3, 2},
        {"an implemented interface that is neither", &IID_IOleObject, E_NOINTERFACE, 3, 0},
        {"an interface the control does not have", &unknown, E_NOINTERFACE, 3, 0},
    };
    for (const SafetyCase& c : cases) {
        // Preset to 99 so the test shows that both outputs are written, including on
        // E_NOINTERFACE.
        DWORD supported = 99, enabled = 99;
        EXPECT_EQ(safety->GetInterfaceSafetyOptions(*c.iid, &supported, &enabled), c.hr) << c.what;
        EXPECT_EQ(supported, c.supported) << c.what;
        EXPECT_EQ(enabled, c.enabled) << c.what;
    }
    DWORD value = 0;
    // Either output pointer being null is rejected with E_POINTER.
    EXPECT_EQ(safety->GetInterfaceSafetyOptions(IID_IDispatch, nullptr, &value), E_POINTER);
    EXPECT_EQ(safety->GetInterfaceSafetyOptions(IID_IDispatch, &value, nullptr), E_POINTER);

    struct SetCase
    {
        const char* what;
        const IID* iid;
        DWORD mask, enabled;
        HRESULT hr;
    };
    // A zero mask succeeds for any IID, even one the control lacks; asking for an option succeeds
    // only where that interface already has it enabled, and switching an option off or asking for
    // the other option fails.
    const SetCase sets[] = {
        {"nothing asked", &unknown, 0, 0, S_OK},
        {"caller safety on IDispatch", &IID_IDispatch, 1, 1, S_OK},
        {"caller safety switched off on IDispatch", &IID_IDispatch, 1, 0, E_FAIL},
        {"data safety on IDispatch", &IID_IDispatch, 2, 2, E_FAIL},
        {"data safety on IPersistStreamInit", &IID_IPersistStreamInit, 2, 2, S_OK},
        {"data safety on IPersistMemory", &IID_IPersistMemory, 2, 2, S_OK},
        {"caller safety on IPersistStreamInit", &IID_IPersistStreamInit, 1, 1, E_FAIL},
        {"an interface the control does not have", &unknown, 1, 1, E_FAIL},
    };
    for (const SetCase& c : sets)
        EXPECT_EQ(safety->SetInterfaceSafetyOptions(*c.iid, c.mask, c.enabled), c.hr) << c.what;
    safety->Release();
}

} // namespace
