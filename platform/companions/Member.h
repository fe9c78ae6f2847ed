#pragma once

#include "machine/CompanionMembers.h"
#include "machine/Machine.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Exceptions.h"
#include "runtime/HostServices.h"
#include "runtime/Registry.h"
#include "runtime/Saturate.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// How companion members are registered: each is a plain function with the plug-in signature, wrapped
// so that no C++ exception leaves it (it becomes the host's pending exception) and so that the
// machine profile can make it fail, answering nil or raising, before the function runs.
namespace Companion {

// Applies a failure the profile forces on the member, by its "Owner.Member" key: raises it as
// pending, or answers nil. True when the member must not run.
bool ForcedFailure(std::string_view memberKey);
// The same for object construction, keyed "Owner.Constructor".
bool ForcedConstructionFailure(std::string_view className);

// Every lookup text registered so far.
const std::vector<std::string>& RegisteredTexts();
void Record(std::string text, void* function);

template <const auto& Member, auto Function>
struct Guarded;

template <const auto& Member, class R, class... A, R (*Function)(A...)>
struct Guarded<Member, Function> {
    static R Call(A... args) noexcept
    {
        try {
            if (ForcedFailure(Member.key)) return R();
            return Function(args...);
        } catch (...) {
            HostServices::RaiseCurrentException();
            return R();
        }
    }
};

// Registers Function as the member; a function whose signature is not the member's does not compile.
template <const auto& Member, typename std::remove_cvref_t<decltype(Member)>::Function Function>
void Add()
{
    Record(Member.text, Member.Erased(&Guarded<Member, Function>::Call));
}

// The object behind a self or argument reference; NilObjectException for nil or another class.
template <class T>
T& Self(REALobject object)
{
    auto* typed = dynamic_cast<T*>(object);
    if (!typed) throw NilObjectException();
    return *typed;
}

// A new object of a companion class, with the one reference handed to the caller.
template <class T>
Ref<T> New(std::string_view className)
{
    return ClassRegistry::Instance().New<T>(className);
}

template <class T>
void RegisterClass(const char* name)
{
    ClassRegistry::Instance().RegisterHostClass<T>(name);
}

inline const zelvanto::machine::Machine& Mac() { return zelvanto::machine::currentMachine(); }

} // namespace Companion
