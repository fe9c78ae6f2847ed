/*
 * Checks how an exception raised by native code through the plug-in services reaches C++ callers.
 * SetUpTestSuite binds the Raiser entry to RaiseAndReturn and fills the entry table once. That
 * native member raises an exception of the class named in gRaiseClass and then returns normally.
 * CaughtAs reports which of five catch clauses takes what the call throws. The cases cover class
 * mapping, the fallback for unknown classes, host objects behind C++ exceptions, and registering
 * further classes. gRaiseClass and gRanToTheEnd are shared between the cases and the native
 * member, so a case sets them before it calls Raiser.
 */
#include "ServiceLookup.h"
#include "runtime/ClassRegistry.h"
#include "runtime/EntryTable.h"
#include "runtime/Registry.h"
#include "log/DebugLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Raises className the way plug-in support code does: create, set Message and ErrorNumber, raise,
// unlock, then carry on.
void RaiseLikeAPlugin(const char* className, const char* message, intptr_t number)
{
    REALobject e = Service<PluginNewInstanceProc>("PluginNewInstance")(className);
    // An unknown class name gives nil here, so the exception falls back to RuntimeException;
    // AnUnknownClassRaisesARuntimeException depends on this.
    if (!e) e = Service<PluginNewInstanceProc>("PluginNewInstance")("RuntimeException");
    StringRef text = HostString::FromUTF8(message);
    Service<REALSetPropValueStringProc>("REALSetPropValueString")(e, "Message", text.Get());
    Service<REALSetPropValueIntegerProc>("REALSetPropValueInteger")(e, "ErrorNumber", number);
    // The raise does not unwind this frame: control comes back here, so the unlock below and the
    // caller's remaining code still run.
    Service<RuntimeRaiseExceptionProc>("RuntimeRaiseException")(e);
    // Drops the reference taken by PluginNewInstance; the tests still read Message and ErrorNumber
    // from the exception thrown after the call returns.
    Service<REALUnlockObjectProc>("REALUnlockObject")(e);
}

std::string gRaiseClass;
bool gRanToTheEnd = false;

intptr_t RaiseAndReturn(intptr_t value)
{
    // The message and the number 42 are what the second part of the first test expects to read
    // back.
    RaiseLikeAPlugin(gRaiseClass.c_str(), "raised in native code", 42);
    // Set only after the raise, so it proves the native function ran to its end before anything
    // was thrown.
    gRanToTheEnd = true;
    return value;
}

PluginEntry<intptr_t(intptr_t)> Raiser{"ExceptionTestQXT.Raise(value as Integer) as Integer"};

class Exceptions_ : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // EntryTable::Fill resolves entries from the registry, so the member has to be added
        // before Fill runs.
        Registry::Instance().AddMember(Raiser.Text(), reinterpret_cast<void*>(&RaiseAndReturn));
        EntryTable::Fill();
    }
};

// Runs body and names the most specific of the five exception types that catches what it throws.
std::string CaughtAs(const std::function<void()>& body)
{
    // Derived types come before RuntimeException, which every kind derives from, so the last
    // clause only takes what no earlier one matches. A subclass such as CustomExceptionQXT reports
    // as its nearest listed base.
    try {
        body();
    } catch (const NilObjectException&) {
        return "NilObjectException";
    } catch (const OutOfBoundsException&) {
        return "OutOfBoundsException";
    } catch (const OutOfMemoryException&) {
        return "OutOfMemoryException";
    } catch (const IllegalCastException&) {
        return "IllegalCastException";
    } catch (const RuntimeException&) {
        return "RuntimeException";
    }
    // Returned when body throws nothing at all; an unrelated type is not caught here.
    return "nothing";
}

TEST_F(Exceptions_, APendingExceptionIsThrownAfterTheNativeFunctionReturns)
{
    for (const char* cls : {"NilObjectException", "OutOfBoundsException", "OutOfMemoryException",
                            "IllegalCastException", "RuntimeException"}) {
        SCOPED_TRACE(cls);
        gRaiseClass = cls;
        gRanToTheEnd = false;
        // Raiser(1) would return 1, but the pending exception is thrown first.
        EXPECT_EQ(CaughtAs([] { Raiser(1); }), cls);
        EXPECT_TRUE(gRanToTheEnd);
    }
    // gRaiseClass still holds the loop's last value, RuntimeException, so the class name checked
    // below is RuntimeException.
    try {
        Raiser(1);
    } catch (const RuntimeException& e) { // every kind is a RuntimeException
        EXPECT_EQ(e.Message(), "raised in native code");
        EXPECT_STREQ(e.what(), "raised in native code");
        EXPECT_EQ(e.ErrorNumber(), 42);
        EXPECT_EQ(e.ClassName(), "RuntimeException");
        EXPECT_FALSE(e.Stack().empty());
    }
    // Throwing the exception consumes it, so no later call picks it up again.
    EXPECT_FALSE(PendingException::Take());
}

TEST_F(Exceptions_, AnUnknownClassRaisesARuntimeException)
{
    gRaiseClass = "NoSuchException";
    EXPECT_EQ(CaughtAs([] { Raiser(1); }), "RuntimeException");
    // Creating the host object directly takes the same fallback as raising does.
    Ref<Object> obj = Exceptions::MakeObject("NoSuchException", "m", 3);
    EXPECT_EQ(obj->Class()->name, "RuntimeException");
}

TEST_F(Exceptions_, CxxExceptionsAreHostObjectsThatPluginsCanChange)
{
    NilObjectException e("nil here", 7);
    const Ref<Object>& obj = e.HostObject();
    ASSERT_TRUE(obj);
    EXPECT_TRUE(obj->IsA("NilObjectException"));
    EXPECT_TRUE(obj->IsA("RuntimeException"));
    EXPECT_EQ(e.ErrorNumber(), 7);
    // ErrorNumber lives in the host object, so a plug-in's property write is seen through the C++
    // exception.
    Service<REALSetPropValueIntProc>("REALSetPropValueInt")(obj.Get(), "ErrorNumber", -1);
    EXPECT_EQ(e.ErrorNumber(), -1);
    // Throw picks the C++ type from the object's class.
    EXPECT_EQ(CaughtAs([&] { Exceptions::Throw(obj); }), "NilObjectException");
}

class CustomExceptionQXT : public NilObjectException {
public:
    explicit CustomExceptionQXT(Ref<Object> obj) : NilObjectException(std::move(obj)) {}
};

TEST_F(Exceptions_, FurtherExceptionClassesCanBeRegistered)
{
    ASSERT_TRUE(Exceptions::Register<CustomExceptionQXT>("CustomExceptionQXT", "NilObjectException"));
    gRaiseClass = "CustomExceptionQXT";
    // A registered class is thrown as its own C++ type, and that type is also caught by its base
    // clause below.
    EXPECT_THROW(Raiser(1), CustomExceptionQXT);
    EXPECT_EQ(CaughtAs([] { Raiser(1); }), "NilObjectException");

    System::DebugLogCapture log;
    // Refused, because the parent class given is not an exception class.
    EXPECT_FALSE(Exceptions::Register<CustomExceptionQXT>("NotAnException", "MemoryBlock"));
    // Refused, because the name is already registered.
    EXPECT_FALSE(Exceptions::Register<CustomExceptionQXT>("CustomExceptionQXT", "RuntimeException"));
}

TEST_F(Exceptions_, AnObjectThatIsNoExceptionStillArrivesAsRuntimeException)
{
    Ref<Object> block = ClassRegistry::Instance().New("MemoryBlock");
    try {
        Exceptions::Throw(block);
        FAIL();
    } catch (const RuntimeException& e) {
        // The object is kept as it is, and ClassName reports its real class.
        EXPECT_EQ(e.HostObject(), block);
        EXPECT_EQ(e.ClassName(), "MemoryBlock");
    }
}

} // namespace
