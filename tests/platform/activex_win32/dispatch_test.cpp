// A plain COM client of the video-window control: creation by class id,
// every member through GetIDsOfNames and Invoke with its declared types,
// the errors of wrong calls, the property, class information and unloading.
#include "platform/casement/casement_ids.h"
#include "platform/ui/control_host.h"
#include "platform/ui/dispatch_call.h"
#include "platform/ui/dispatch_journal.h"

#include <ocidl.h>
#include <olectl.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace casement;

// Each test gets a new control, made by class id after hosting is set up. TearDown runs even when
// an ASSERT in SetUp stops early, which is why dispatch_ may still be null there.
class DispatchTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_EQ(ui::InitControlHosting(), S_OK);
        ASSERT_EQ(CoCreateInstance(kClassId, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                   reinterpret_cast<void**>(&dispatch_)),
                  S_OK)
            << "is the control registered (Regocx.bat)?";
    }
    void TearDown() override
    {
        if (dispatch_)
            dispatch_->Release();
        ui::EndControlHosting();
    }

    // Invoke as a client makes it; *arg_error gets the failing argument.
    HRESULT Invoke(DISPID id, WORD flags, ui::DispatchArgs& args, VARIANT* result, UINT* arg_error = nullptr)
    {
        // Params is told whether the call is a put, so it can build that call's DISPPARAMS.
        DISPPARAMS params = args.Params((flags & DISPATCH_PROPERTYPUT) != 0);
        VariantInit(result);
        // 99 is a sentinel: the control writes puArgErr only when an argument is at fault, so 99
        // afterwards means it was left alone. WrongCall uses the same value for "not set".
        UINT error = 99;
        const HRESULT hr = dispatch_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                                             (flags & DISPATCH_PROPERTYPUT) ? nullptr : result, nullptr, &error);
        if (arg_error)
            *arg_error = error;
        return hr;
    }

    IDispatch* dispatch_ = nullptr;
};

// One call of the table: the member by name, its arguments in declared
// types, the result and the by-reference arguments after the call.
struct MemberCall
{
    const wchar_t* name;
    DISPID id;
    std::function<void(ui::DispatchArgs&)> args;
    std::string result;
    std::string args_after;
};

// These are globals because the table's lambdas capture nothing. They start at -1, so a written 0
// shows up.
short g_state = -1, g_count = -1;

// The table runs in order against one control. For example, SetWindowCount(5) returns 0 because no
// five-pane layout exists, and that leaves the count at 4, which GetDisplayState then reports as
// I2&:4. SetSinglePane turns the state from 0 into 1.
TEST_F(DispatchTest, EveryMemberAnswersItsDeclaredTypes)
{
    // In order: later calls read what earlier ones set. Without a window
    // (no container) panes have no video area and set-up reports FALSE.
    const MemberCall calls[] = {
        {L"SetWindowCount", kSetWindowCount, [](ui::DispatchArgs& a) { a.I4(4); }, "BOOL:-1", "I4:4"},
        {L"SetWindowCount", kSetWindowCount, [](ui::DispatchArgs& a) { a.I4(5); }, "BOOL:0", "I4:5"},
        {L"SetPaneButton", kSetPaneButton, [](ui::DispatchArgs& a) { a.I4(3).I4(kZoomButton).I2(1); }, "EMPTY",
         "I4:3 I4:5 I2:1"},
        {L"GetPaneButton", kGetPaneButton, [](ui::DispatchArgs& a) { a.I4(3).I4(kZoomButton); }, "I2:1",
         "I4:3 I4:5"},
        {L"GetPaneButton", kGetPaneButton, [](ui::DispatchArgs& a) { a.I4(3).I4(kSoundButton); }, "I2:0",
         "I4:3 I4:1"},
        // Pane numbers outside 0..15 are ignored.
        {L"SetPaneButton", kSetPaneButton, [](ui::DispatchArgs& a) { a.I4(16).I4(kSoundButton).I2(1); }, "EMPTY",
         "I4:16 I4:1 I2:1"},
        {L"GetPaneButton", kGetPaneButton, [](ui::DispatchArgs& a) { a.I4(16).I4(kSoundButton); }, "I2:0",
         "I4:16 I4:1"},
        {L"GetDisplayState", kGetDisplayState, [](ui::DispatchArgs& a) { a.I2Ref(&g_state).I2Ref(&g_count); },
         "EMPTY", "I2&:0 I2&:4"},
        {L"SetSinglePane", kSetSinglePane, [](ui::DispatchArgs& a) { a.Bool(true); }, "EMPTY", "BOOL:-1"},
        {L"GetDisplayState", kGetDisplayState, [](ui::DispatchArgs& a) { a.I2Ref(&g_state).I2Ref(&g_count); },
         "EMPTY", "I2&:1 I2&:4"},
        {L"GetSelectedPane", kGetSelectedPane, [](ui::DispatchArgs&) {}, "I4:0", ""},
        {L"GetPaneWindow", kGetPaneWindow, [](ui::DispatchArgs& a) { a.I4(0); }, "I4:0", "I4:0"},
        {L"SetPaneIdle", kSetPaneIdle, [](ui::DispatchArgs& a) { a.I4(2).Bool(false); }, "EMPTY", "I4:2 BOOL:0"},
        {L"SetLanguageFile", kSetLanguageFile, [](ui::DispatchArgs& a) { a.Bstr(L"Z:\\no\\such\\Lang_EN.ini"); },
         "I4:0", "BSTR:\"Z:\\no\\such\\Lang_EN.ini\""},
        {L"SetOption", kSetOption, [](ui::DispatchArgs& a) { a.I4(8).Bool(true); }, "I4:0", "I4:8 BOOL:-1"},
        {L"SetOption", kSetOption, [](ui::DispatchArgs& a) { a.I4(8).Bool(false); }, "I4:1", "I4:8 BOOL:0"},
        {L"SetZoomMode", kSetZoomMode, [](ui::DispatchArgs& a) { a.I4(1).I2(1); }, "EMPTY", "I4:1 I2:1"},
        {L"RefreshPane", kRefreshPane, [](ui::DispatchArgs& a) { a.I4(1); }, "EMPTY", "I4:1"},
        {L"Initialise", kInitialise, [](ui::DispatchArgs&) {}, "BOOL:0", ""},
        {L"SetFrameWidth", kSetFrameWidth, [](ui::DispatchArgs& a) { a.I2(3); }, "EMPTY", "I2:3"},
    };
    // Each row first resolves its name and checks the id against the header constant, then invokes
    // the member as a method. The result and the arguments after the call are compared as
    // described strings, where BOOL:-1 is VARIANT_TRUE.
    for (const MemberCall& call : calls) {
        SCOPED_TRACE(testing::Message() << "dispid " << call.id);
        DISPID id = 0;
        // GetIDsOfNames takes a non-const array of names that it only reads; the cast just fits
        // the signature.
        LPOLESTR name = const_cast<LPOLESTR>(call.name);
        ASSERT_EQ(dispatch_->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id), S_OK);
        EXPECT_EQ(id, call.id);
        ui::DispatchArgs args;
        call.args(args);
        VARIANT result;
        EXPECT_EQ(Invoke(id, DISPATCH_METHOD, args, &result), S_OK);
        EXPECT_EQ(ui::DescribeVariant(result), call.result);
        EXPECT_EQ(args.Describe(), call.args_after);
        // The result is freed before the next row; the Invoke helper runs VariantInit on it again.
        VariantClear(&result);
    }
}

struct WrongCall
{
    const char* what;
    DISPID id;
    WORD flags;
    std::function<void(ui::DispatchArgs&)> args;
    HRESULT hr;
    UINT arg_error; // 99: not set
};

// puArgErr counts in rgvarg order, which holds the last argument first. So the third argument of
// SetPaneButton is 0, and 1 in the first GetDisplayState case names the first of its two
// arguments.
TEST_F(DispatchTest, WrongCallsFailWithTheirDispatchErrors)
{
    short value = 0;
    long wide = 0;
    const WrongCall calls[] = {
        {"text that is no number", kSetWindowCount, DISPATCH_METHOD, [](ui::DispatchArgs& a) { a.Bstr(L"four"); },
         DISP_E_TYPEMISMATCH, 0},
        {"text as the last argument", kSetPaneButton, DISPATCH_METHOD,
         [](ui::DispatchArgs& a) { a.I4(1).I4(1).Bstr(L"on"); }, DISP_E_TYPEMISMATCH, 0},
        {"a value where a reference is declared", kGetDisplayState, DISPATCH_METHOD,
         [](ui::DispatchArgs& a) { a.I2(0).I2(0); }, DISP_E_TYPEMISMATCH, 1},
        {"a reference of another type", kGetDisplayState, DISPATCH_METHOD,
         [&](ui::DispatchArgs& a) { a.I2Ref(&value).I4Ref(&wide); }, DISP_E_TYPEMISMATCH, 0},
        {"an unknown dispid", 999, DISPATCH_METHOD, [](ui::DispatchArgs&) {}, DISP_E_MEMBERNOTFOUND, 99},
        {"the stock about box", -552, DISPATCH_METHOD, [](ui::DispatchArgs&) {}, DISP_E_MEMBERNOTFOUND, 99},
        {"too few arguments", kSetWindowCount, DISPATCH_METHOD, [](ui::DispatchArgs&) {}, DISP_E_BADPARAMCOUNT, 99},
        {"too many arguments", kSetWindowCount, DISPATCH_METHOD, [](ui::DispatchArgs& a) { a.I4(4).I4(4); },
         DISP_E_BADPARAMCOUNT, 99},
        {"a property called as a method", kBackColor, DISPATCH_METHOD, [](ui::DispatchArgs&) {},
         DISP_E_MEMBERNOTFOUND, 99},
        {"a method read as a property", kGetSelectedPane, DISPATCH_PROPERTYGET, [](ui::DispatchArgs&) {},
         DISP_E_MEMBERNOTFOUND, 99},
    };
    for (const WrongCall& call : calls) {
        ui::DispatchArgs args;
        call.args(args);
        VARIANT result;
        UINT arg_error = 99;
        EXPECT_EQ(Invoke(call.id, call.flags, args, &result, &arg_error), call.hr) << call.what;
        EXPECT_EQ(arg_error, call.arg_error) << call.what;
        // Invoke set result to VT_EMPTY beforehand, so this checks that a failed call wrote
        // nothing into it.
        EXPECT_EQ(V_VT(&result), VT_EMPTY) << call.what;
    }
}

// An I2 where an I4 is declared, and text that parses as a number, are both converted. Nine and
// sixteen panes are layouts that exist, so both calls return TRUE.
TEST_F(DispatchTest, ConvertibleArgumentsAreConverted)
{
    ui::DispatchArgs as_short, as_text;
    as_short.I2(9);
    as_text.Bstr(L"16");
    VARIANT result;
    EXPECT_EQ(Invoke(kSetWindowCount, DISPATCH_METHOD, as_short, &result), S_OK);
    EXPECT_EQ(ui::DescribeVariant(result), "BOOL:-1");
    EXPECT_EQ(Invoke(kSetWindowCount, DISPATCH_METHOD, as_text, &result), S_OK);
    EXPECT_EQ(ui::DescribeVariant(result), "BOOL:-1");
}

TEST_F(DispatchTest, BackColourPropertyRoundTrips)
{
    ui::DispatchArgs colour, none;
    colour.UI4(0x7E5943);
    VARIANT result;
    ASSERT_EQ(Invoke(kBackColor, DISPATCH_PROPERTYPUT, colour, &result), S_OK);
    ASSERT_EQ(Invoke(kBackColor, DISPATCH_PROPERTYGET, none, &result), S_OK);
    EXPECT_EQ(ui::DescribeVariant(result), "UI4:0x7E5943");
    // A client that reads with both flags, as automation clients do.
    ASSERT_EQ(Invoke(kBackColor, DISPATCH_METHOD | DISPATCH_PROPERTYGET, none, &result), S_OK);
    EXPECT_EQ(ui::DescribeVariant(result), "UI4:0x7E5943");

    // A put without its named argument.
    DISPPARAMS bare{};
    VARIANT value;
    V_VT(&value) = VT_UI4;
    V_UI4(&value) = 1;
    bare.rgvarg = &value;
    bare.cArgs = 1;
    // The locale is 0, and the result, exception and argument-error pointers are null; this put
    // needs none of them.
    EXPECT_EQ(dispatch_->Invoke(kBackColor, IID_NULL, 0, DISPATCH_PROPERTYPUT, &bare, nullptr, nullptr, nullptr),
              DISP_E_PARAMNOTFOUND);
}

TEST_F(DispatchTest, UnknownNamesAreReported)
{
    LPOLESTR name = const_cast<LPOLESTR>(L"NoSuchMember");
    DISPID id = 0;
    EXPECT_EQ(dispatch_->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id), DISP_E_UNKNOWNNAME);
}

// Checks that the default source interface from IProvideClassInfo2 is the events IID and that the
// class type info describes this class as a coclass. The connection point container gives a point
// only for the events IID and refuses plain IDispatch.
TEST_F(DispatchTest, ClassInformationNamesTheClassAndItsEvents)
{
    IProvideClassInfo2* info = nullptr;
    ASSERT_EQ(dispatch_->QueryInterface(IID_IProvideClassInfo2, reinterpret_cast<void**>(&info)), S_OK);
    GUID events{};
    EXPECT_EQ(info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &events), S_OK);
    EXPECT_TRUE(IsEqualGUID(events, kEventsIid));
    ITypeInfo* class_info = nullptr;
    ASSERT_EQ(info->GetClassInfo(&class_info), S_OK);
    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(class_info->GetTypeAttr(&attributes), S_OK);
    EXPECT_TRUE(IsEqualGUID(attributes->guid, kClassId));
    EXPECT_EQ(attributes->typekind, TKIND_COCLASS);
    class_info->ReleaseTypeAttr(attributes);
    class_info->Release();
    info->Release();

    IConnectionPointContainer* points = nullptr;
    ASSERT_EQ(dispatch_->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&points)), S_OK);
    IConnectionPoint* point = nullptr;
    EXPECT_EQ(points->FindConnectionPoint(kEventsIid, &point), S_OK);
    // The point is released only when one was found, so a failed expectation above does not lead
    // to a release through null.
    if (point)
        point->Release();
    EXPECT_EQ(points->FindConnectionPoint(IID_IDispatch, &point), CONNECT_E_NOCONNECTION);
    points->Release();
}

// DllCanUnloadNow answers S_FALSE while the one object lives and S_OK once it is released.
TEST(ControlModule, UnloadsOnlyWhenNoObjectIsLeft)
{
    ASSERT_EQ(ui::InitControlHosting(), S_OK);
    IUnknown* object = nullptr;
    ASSERT_EQ(CoCreateInstance(kClassId, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&object)),
              S_OK);
    // GetModuleHandleW adds no reference, so the module's load count stays as COM left it.
    HMODULE module = GetModuleHandleW(L"Casement.ocx");
    ASSERT_NE(module, nullptr);
    auto can_unload = reinterpret_cast<HRESULT(WINAPI*)()>(GetProcAddress(module, "DllCanUnloadNow"));
    ASSERT_NE(can_unload, nullptr);
    EXPECT_EQ(can_unload(), S_FALSE);
    object->Release();
    EXPECT_EQ(can_unload(), S_OK);
    ui::EndControlHosting();
}

TEST(ControlModule, AClassNobodyRegisteredFailsCleanly)
{
    ASSERT_EQ(ui::InitControlHosting(), S_OK);
    const CLSID unknown = {0x0BADC1D0, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x44, 0x44, 0x44, 0x44}};
    // object starts non-null, so the later check shows that CoCreateInstance wrote null into it on
    // failure.
    IUnknown* object = reinterpret_cast<IUnknown*>(1);
    EXPECT_EQ(CoCreateInstance(unknown, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&object)),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
    ui::EndControlHosting();
}

} // namespace

namespace {

using ServerCall = HRESULT(WINAPI*)();

// The key is opened only to learn whether it exists, and is closed at once.
bool KeyExists(HKEY root, const wchar_t* path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// Registration into a classes root where writing fails: the whole root is
// volatile (no lasting key can be made below it), or only its CLSID key is.
struct FailedRegistration
{
    const char* what;
    bool volatile_root;
    HRESULT expected;
};

// Redirects HKEY_CLASSES_ROOT to a test key under HKEY_CURRENT_USER and makes the registration
// fail. A volatile key cannot have lasting subkeys, so a volatile root fails at the type library
// step, and a volatile CLSID key fails at the class step. In each case none of the three keys may
// remain.
TEST(ControlModule, AFailedRegistrationLeavesNothingHalfWritten)
{
    // The test loads the module itself and frees it at the end; registration needs no COM hosting.
    HMODULE module = LoadLibraryW(L"Casement.ocx");
    ASSERT_NE(module, nullptr);
    auto register_server = reinterpret_cast<ServerCall>(GetProcAddress(module, "DllRegisterServer"));
    ASSERT_NE(register_server, nullptr);
    const wchar_t* root_path = L"Software\\KestrinTest\\Classes";
    const FailedRegistration cases[] = {
        {"type library", true, SELFREG_E_TYPELIB},
        {"class", false, SELFREG_E_CLASS},
    };
    for (const FailedRegistration& c : cases) {
        // The tree is deleted before each case, because creating a key that already exists ignores
        // the volatile option, and one case's keys would otherwise carry into the next.
        SHDeleteKeyW(HKEY_CURRENT_USER, L"Software\\KestrinTest");
        HKEY root = nullptr, clsid = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, root_path, 0, nullptr,
                                  c.volatile_root ? REG_OPTION_VOLATILE : 0, KEY_ALL_ACCESS, nullptr, &root, nullptr),
                  ERROR_SUCCESS);
        if (!c.volatile_root) {
            ASSERT_EQ(RegCreateKeyExW(root, L"CLSID", 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                      &clsid, nullptr),
                      ERROR_SUCCESS);
            RegCloseKey(clsid);
        }
        // From here on, this process's HKEY_CLASSES_ROOT means root, so DllRegisterServer writes
        // below the test key.
        ASSERT_EQ(RegOverridePredefKey(HKEY_CLASSES_ROOT, root), ERROR_SUCCESS);
        const HRESULT hr = register_server();
        // The mapping is undone before the checks and before the real registration at the end.
        RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
        EXPECT_EQ(hr, c.expected) << c.what;
        // The checks go through the root handle directly, since the mapping no longer points at
        // it.
        EXPECT_FALSE(KeyExists(root, L"CLSID\\{56405723-8E20-404C-B2DA-3CFE65D9D1A3}")) << c.what;
        EXPECT_FALSE(KeyExists(root, L"Casement.VideoWindow.1")) << c.what;
        EXPECT_FALSE(KeyExists(root, L"TypeLib\\{B096913E-A005-4F6E-B6DF-F8D3F6958DE5}\\1.0")) << c.what;
        RegCloseKey(root);
    }
    SHDeleteKeyW(HKEY_CURRENT_USER, L"Software\\KestrinTest");
    // The real registration, whatever the failed ones touched.
    EXPECT_EQ(register_server(), S_OK);
    FreeLibrary(module);
}

} // namespace
