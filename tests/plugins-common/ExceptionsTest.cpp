/*
 * Checks the plugin exception helpers and array readers against FakeHost, which records the
 * exception left pending, how many were raised, reference counts and live strings. Raising goes by
 * host class name, with RuntimeException for an unknown name. Out-of-range indexes produce fixed
 * message texts, and a C++ exception caught by catch (...) is mapped to a host class. The array
 * tests build object and string arrays through the fake host and check that each element comes
 * back with one extra reference. They also check that an out-of-range index raises and that hosts
 * of different versions, or without some services, are handled.
 */
#include <functional>
#include <new>
#include <stdexcept>
#include <typeinfo>

#include "ArrayReaders.h"
#include "Exceptions.h"
#include "FakeHost.h"
#include "UnicodeString.h"

namespace {

using ExceptionsTest = FakeHostTest;

// OwnException is outside the standard exception hierarchy, so it maps to RuntimeException with
// its what() text.
struct OwnException : std::exception {
    const char* what() const noexcept override { return "own"; }
};

// ASSERT_TRUE leaves only this helper early. The calling test carries on after a failure.
void ExpectPending(const FakeHost& host, const std::string& className, const std::optional<std::string>& message)
{
    const auto raised = host.pending();
    ASSERT_TRUE(raised.has_value());
    EXPECT_EQ(raised->className, className);
    EXPECT_EQ(raised->message, message);
    EXPECT_EQ(raised->errorNumber, 0);
}

TEST_F(ExceptionsTest, RaisesByClassNameWithMessageAndErrorNumberZero)
{
    RaiseException("NilObjectException", "context is nil");
    ExpectPending(*host, "NilObjectException", "context is nil");
    EXPECT_EQ(host->raisedCount(), 1);
}

TEST_F(ExceptionsTest, UnknownClassRaisesARuntimeException)
{
    RaiseException("NoSuchException", "context is nil");
    ExpectPending(*host, "RuntimeException", "context is nil");
}

TEST_F(ExceptionsTest, NilOrEmptyMessageSetsNoText)
{
    // A nil message and an empty message both leave the message unset.
    RaiseException("RuntimeException", nullptr);
    ExpectPending(*host, "RuntimeException", std::nullopt);
    RaiseException("RuntimeException", "");
    ExpectPending(*host, "RuntimeException", std::nullopt);
}

TEST_F(ExceptionsTest, HostsWithoutSomeServices)
{
    newHost(2016.04).removeService("REALSetPropValueInteger");
    host->load();
    RaiseException("OutOfBoundsException", "x");
    ExpectPending(*host, "OutOfBoundsException", "x"); // error number set through the Int32 setter

    // Without PluginNewInstance nothing is raised, and the message string made for the raise is
    // released rather than left live.
    newHost(2016.04).removeService("PluginNewInstance");
    host->load();
    RaiseException("OutOfBoundsException", "x");
    EXPECT_EQ(host->raisedCount(), 0);
    EXPECT_EQ(host->liveStrings(), 0);
}

TEST_F(ExceptionsTest, OutOfBoundsTexts)
{
    const struct {
        std::function<void()> raise;
        const char* message;
    } cases[] = {
        {[] { RaiseOutOfBoundsException(5, IndexBounds{5}); },
         "Parameter index  is too big. Range is 0 to 4, but value is 5."},
        {[] { RaiseOutOfBoundsException(-1, IndexBounds{5}); },
         "Parameter index  is too small. Range is 0 to 4, but value is -1."},
        {[] { RaiseOutOfBoundsException(-1, SignalIndexBounds{"IsFlagSet"}); },
         "Parameter signalIndex to method IsFlagSet is too small. Range is 0 to 63, but value is -1."},
        {[] { RaiseOutOfBoundsException(64, SignalIndexBounds{"SignalStatus"}); },
         "Parameter signalIndex to method SignalStatus is too big. Range is 0 to 63, but value is 64."},
        {[] { RaiseOutOfBoundsException(64, SignalIndexBounds{nullptr}); },
         "Parameter signalIndex  is too big. Range is 0 to 63, but value is 64."},
    };
    for (const auto& c : cases) {
        c.raise();
        ExpectPending(*host, "OutOfBoundsException", c.message);
    }
}

TEST_F(ExceptionsTest, CppExceptionsMapToHostExceptions)
{
    const struct {
        std::function<void()> raise;
        const char* className;
        const char* message;
    } cases[] = {
        {[] { throw std::bad_alloc(); }, "OutOfMemoryException", "Failed to allocate memory."},
        {[] { throw std::out_of_range("index 7"); }, "OutOfBoundsException", "index 7"},
        {[] { throw std::range_error("range"); }, "OutOfBoundsException", "range"},
        {[] { throw std::overflow_error("over"); }, "OutOfBoundsException", "over"},
        {[] { throw std::underflow_error("under"); }, "OutOfBoundsException", "under"},
        {[] { throw std::invalid_argument("invalid"); }, "RuntimeException", "invalid"},
        {[] { throw std::runtime_error("runtime"); }, "RuntimeException", "runtime"},
        {[] { throw std::bad_cast(); }, "IllegalCastException", "std::bad_cast"},
        {[] { throw OwnException(); }, "RuntimeException", "own"},
        {[] { throw 42; }, "RuntimeException", "Sorry, but there was an unnamed C++ Exception."},
    };
    for (const auto& c : cases) {
        try {
            c.raise();
        } catch (...) {
            // This call must be inside the catch block, because it reads the exception being
            // handled.
            RaiseCurrentCppException();
        }
        ExpectPending(*host, c.className, c.message);
    }
}

class ArrayReadersTest : public FakeHostTest {
protected:
    // An object array of five elements, the one at index 2 nil.
    REALarray makeObjects(bool withStorage)
    {
        // The four objects are joined by a nil word inserted at index 2, so the array has five
        // words and elements[2] sits at index 3.
        for (REALobject& element : elements) element = host->makeObject("CLDeviceQXT");
        std::vector<REALword> words;
        for (REALobject element : elements) words.push_back(reinterpret_cast<REALword>(element));
        words.insert(words.begin() + 2, 0);
        REALarray array = host->makeArray(kREALArrayObject, words, withStorage);
        // After this release, the array's reference is the only one left on each element.
        for (REALobject element : elements) host->release(element);
        return array;
    }

    REALobject elements[4] = {};
};

TEST_F(ArrayReadersTest, IndexOutsideTheArrayRaisesAndGivesNil)
{
    auto* array = static_cast<REALobjectArray>(makeObjects(true));
    EXPECT_EQ(REALGetArrayObject(array, 5), nullptr);
    ExpectPending(*host, "OutOfBoundsException", "Parameter index  is too big. Range is 0 to 4, but value is 5.");
    EXPECT_EQ(REALGetArrayObject(array, -1), nullptr);
    ExpectPending(*host, "OutOfBoundsException", "Parameter index  is too small. Range is 0 to 4, but value is -1.");
    // A nil array gives nil without raising, which is why the count stays at 2.
    EXPECT_EQ(REALGetArrayObject(nullptr, 0), nullptr);
    EXPECT_EQ(host->raisedCount(), 2);
}

TEST_F(ArrayReadersTest, ElementsComeWithOneReferenceInEveryEra)
{
    const struct {
        double version;
        bool withStorage;
        bool direct;
    } cases[] = {{2015.9, true, false}, {2015.9, false, true}, {2016.0, true, true}};
    for (const auto& c : cases) {
        useHost(c.version);
        auto* array = static_cast<REALobjectArray>(makeObjects(c.withStorage));
        REALobject element = REALGetArrayObject(array, 3);
        EXPECT_EQ(element, elements[2]);
        // The count is 2: the array's reference plus the one handed back, which the caller must
        // release.
        EXPECT_EQ(host->references(element), 2);
        host->release(element);
        // The nil slot gives nullptr without raising.
        EXPECT_EQ(REALGetArrayObject(array, 2), nullptr);
        EXPECT_EQ(host->directReads() > 0, c.direct) << c.version;
        EXPECT_EQ(host->raisedCount(), 0);
    }
}

TEST_F(ArrayReadersTest, StringArrays)
{
    REALstring text = host->makeString("name", kREALEncodingASCII);
    // The string array has one element, so the valid range is 0 to 0.
    auto* array = static_cast<REALstringArray>(host->makeArray(kREALArrayString, {reinterpret_cast<REALword>(text)}));
    host->release(text);
    REALstring element = REALGetArrayString(array, 0);
    EXPECT_EQ(host->bytes(element), "name");
    host->release(element);
    EXPECT_EQ(REALGetArrayString(array, 1), nullptr);
    ExpectPending(*host, "OutOfBoundsException", "Parameter index  is too big. Range is 0 to 0, but value is 1.");
}

TEST_F(ArrayReadersTest, HostWithoutUpperBoundServiceIsTakenToHoldOneElement)
{
    // Without RuntimeUBound, the reader assumes one element, so index 1 raises even though the
    // array holds five.
    newHost(2016.04).removeService("RuntimeUBound");
    host->load();
    auto* array = static_cast<REALobjectArray>(makeObjects(true));
    REALobject element = REALGetArrayObject(array, 0);
    EXPECT_EQ(element, elements[0]);
    host->release(element);
    EXPECT_EQ(REALGetArrayObject(array, 1), nullptr);
    ExpectPending(*host, "OutOfBoundsException", "Parameter index  is too big. Range is 0 to 0, but value is 1.");
}

} // namespace
