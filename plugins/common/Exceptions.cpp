/*
 * Builds host exception objects and makes them the pending exception of the current native call.
 * Bounds messages are formatted into a measured heap buffer, and C++ exceptions are rethrown and
 * matched to host classes.
 */
#include "Exceptions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <typeinfo>

#include "HostServices.h"
#include "UnicodeString.h"

namespace {

void RaiseParameterOutOfBounds(const char* parameter, const char* methodPart, const char* methodName,
                               std::int64_t first, std::int64_t last, std::int64_t value)
{
    // Only the sign picks the wording; both callers start the range at 0, so -1 reads too small
    // and 64 reads too big.
    const char* format = value < 0 ? "Parameter %s %s%s is too small. Range is %lld to %lld, but value is %lld."
                                   : "Parameter %s %s%s is too big. Range is %lld to %lld, but value is %lld.";
    const auto print = [&](char* buffer, std::size_t size) {
        return std::snprintf(buffer, size, format, parameter, methodPart, methodName, static_cast<long long>(first),
                             static_cast<long long>(last), static_cast<long long>(value));
    };
    // A nil buffer of size 0 makes snprintf return the length without writing anything; the +1
    // below makes room for the NUL.
    const int length = print(nullptr, 0);
    char* message = length > 0 ? static_cast<char*>(std::malloc(static_cast<std::size_t>(length) + 1)) : nullptr;
    // A format error or a failed allocation still raises, with a fixed message.
    if (message == nullptr) {
        RaiseException("OutOfBoundsException", "Out of Bounds");
        return;
    }
    print(message, static_cast<std::size_t>(length) + 1);
    RaiseException("OutOfBoundsException", message);
    std::free(message);
}

} // namespace

void RaiseException(const char* className, const char* message)
{
    REALstring text =
        message != nullptr
            ? REALBuildUnicodeString(message, static_cast<std::int64_t>(std::strlen(message)), kREALEncodingASCII)
            : nullptr;
    REALobject exception = REALnewInstance(className);
    // A class the host cannot create falls back to RuntimeException; if that fails too, nothing is
    // raised, but text is still released below.
    if (exception == nullptr) exception = REALnewInstance("RuntimeException");
    if (exception != nullptr) {
        REALSetPropValueString(exception, "Message", text);
        REALSetPropValueInteger(exception, "ErrorNumber", 0);
        REALRaiseException(exception);
        // The host holds its own reference once the exception is raised, so the one from
        // REALnewInstance is dropped here.
        REALUnlockObject(exception);
    }
    REALUnlockString(text);
}

void RaiseOutOfBoundsException(std::int64_t value, IndexBounds bounds)
{
    // Count 5 gives the range 0 to 4.
    RaiseParameterOutOfBounds("index", "", "", 0, bounds.count - 1, value);
}

void RaiseOutOfBoundsException(std::int64_t value, SignalIndexBounds bounds)
{
    const bool named = bounds.methodName != nullptr && bounds.methodName[0] != '\0';
    RaiseParameterOutOfBounds("signalIndex", named ? "to method " : "", named ? bounds.methodName : "", 0, 63, value);
}

void RaiseCurrentCppException()
{
    try {
        // Order matters: the range, overflow and underflow errors and out_of_range are caught
        // before their logic_error and runtime_error bases, and bad_cast before std::exception.
        throw;
    } catch (const std::bad_alloc&) {
        RaiseException("OutOfMemoryException", "Failed to allocate memory.");
    } catch (const std::range_error& e) {
        RaiseException("OutOfBoundsException", e.what());
    } catch (const std::out_of_range& e) {
        RaiseException("OutOfBoundsException", e.what());
    } catch (const std::overflow_error& e) {
        RaiseException("OutOfBoundsException", e.what());
    } catch (const std::underflow_error& e) {
        RaiseException("OutOfBoundsException", e.what());
    } catch (const std::logic_error& e) {
        RaiseException("RuntimeException", e.what());
    } catch (const std::runtime_error& e) {
        RaiseException("RuntimeException", e.what());
    } catch (const std::bad_cast& e) {
        RaiseException("IllegalCastException", e.what());
    } catch (const std::exception& e) {
        RaiseException("RuntimeException", e.what());
    } catch (...) {
        RaiseException("RuntimeException", "Sorry, but there was an unnamed C++ Exception.");
    }
}
