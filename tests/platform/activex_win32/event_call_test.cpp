// What an event handler reads of an event's arguments: values converted to
// the type it asks for, references as the sender's pointers.
#include "platform/ui/event_sink.h"

#include <gtest/gtest.h>

namespace {

TEST(EventCall, ReadsArgumentsInDeclaredOrder)
{
    short state = 3;
    double position = 1.5;
    VARIANT args[5]; // last argument first, as Invoke passes them
    for (VARIANT& a : args)
        VariantInit(&a);
    V_VT(&args[4]) = VT_I4;
    V_I4(&args[4]) = 7;
    V_VT(&args[3]) = VT_BYREF | VT_I2;
    V_I2REF(&args[3]) = &state;
    V_VT(&args[2]) = VT_BSTR;
    V_BSTR(&args[2]) = SysAllocString(L"12");
    V_VT(&args[1]) = VT_BYREF | VT_R8;
    V_R8REF(&args[1]) = &position;
    V_VT(&args[0]) = VT_BOOL;
    V_BOOL(&args[0]) = VARIANT_TRUE;
    DISPPARAMS params{args, nullptr, 5, 0};
    const ui::EventCall call(42, params);

    EXPECT_EQ(call.Id(), 42);
    EXPECT_EQ(call.Count(), 5u);
    EXPECT_EQ(call.I4(0), 7);
    EXPECT_EQ(call.I2(0), 7);
    // A reference: read through, and written back to the sender.
    EXPECT_EQ(call.I2(1), 3);
    ASSERT_EQ(call.I2Ref(1), &state);
    *call.I2Ref(1) = 9;
    EXPECT_EQ(state, 9);
    EXPECT_EQ(call.I4Ref(1), nullptr); // another type
    EXPECT_EQ(call.Text(2), L"12");
    EXPECT_EQ(call.I4(2), 12);
    EXPECT_EQ(call.R8Ref(3), &position);
    EXPECT_DOUBLE_EQ(call.R8(3), 1.5);
    EXPECT_TRUE(call.Bool(4));
    // Beyond the arguments, and a value that does not convert.
    EXPECT_EQ(call.I4(5), 0);
    EXPECT_EQ(call.I2Ref(5), nullptr);
    EXPECT_EQ(call.Text(7), L"");
    V_BSTR(&args[2]) = SysAllocString(L"twelve");
    EXPECT_EQ(call.I4(2), 0);
    for (VARIANT& a : args)
        VariantClear(&a);
}

} // namespace
