#pragma once

#include "ClassInfo.h"
#include "Exceptions.h"
#include "FieldAccess.h"
#include "HostArray.h"
#include "HostString.h"
#include "MemoryBlock.h"
#include "Object.h"
#include "plugin_abi.h"

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <vector>

// One slot of the plug-in entry table: a lookup text and the C signature of the member. Declare each
// as a global, e.g.
//   PluginEntry<REALobjectArray(int64_t)> AllDevices{"OpenCLQXT.AllDevices(types as Int64) as CLDeviceQXT()"};
// or, for a member declared once for both sides (its Signature and text together),
//   PluginEntry gMacVRAMSize{companion::kMacVRAMSize};
// EntryTable::Fill() binds every slot once at start-up. Calling a slot that nothing supplied throws
// RuntimeException naming its text; a call holds its object and string arguments for its duration and
// throws, as the matching C++ exception, whatever the member raised.
class PluginEntryBase {
public:
    explicit PluginEntryBase(const char* lookupText);
    ~PluginEntryBase();
    PluginEntryBase(const PluginEntryBase&) = delete;
    PluginEntryBase& operator=(const PluginEntryBase&) = delete;

    const char* Text() const noexcept { return text_; }
    bool Supplied() const noexcept { return function_ != nullptr || field_ != nullptr; }

protected:
    [[noreturn]] void ThrowMissing() const;
    [[noreturn]] void ThrowBadFieldUse() const;

    void* function_ = nullptr;
    const PropertyInfo* field_ = nullptr;

private:
    friend class EntryTable;
    const char* text_;
};

class EntryTable {
public:
    // Binds every declared entry from the registry and logs each one nothing supplied. Returns the
    // number of those.
    static std::size_t Fill();
    static std::vector<PluginEntryBase*> Entries();
};

namespace EntryCall {

// Keeps a reference-counted argument alive for the duration of a call.
template <class A>
struct Hold {
    explicit Hold(const A&) noexcept {}
};
template <class T>
    requires requires(T* p)
    {
        p->Lock();
        p->Unlock();
    }
struct Hold<T*> {
    explicit Hold(T* p) noexcept : ref(Ref<T>::Retain(p)) {}
    Ref<T> ref;
};
template <class A>
    requires(std::is_same_v<A, REALobjectArray> || std::is_same_v<A, REALstringArray> ||
             std::is_same_v<A, REALintegerArray>)
struct Hold<A> {
    explicit Hold(A p) noexcept : ref(Ref<HostArray>::Retain(HostArray::From(p))) {}
    Ref<HostArray> ref;
};

// Drops a result reference the caller will never see (the member raised).
template <class R>
void Discard(R r) noexcept
{
    if constexpr (std::is_same_v<R, REALobjectArray> || std::is_same_v<R, REALstringArray> ||
                  std::is_same_v<R, REALintegerArray>) {
        if (r) HostArray::From(r)->Unlock();
    } else if constexpr (requires(R x) { x->Unlock(); }) {
        if (r) r->Unlock();
    }
}

} // namespace EntryCall

template <class Signature>
class PluginEntry;

template <class R, class... A>
class PluginEntry<R(A...)> : public PluginEntryBase {
public:
    using Function = R (*)(A...);
    using PluginEntryBase::PluginEntryBase;

    // Only a member declared with this very signature fits.
    template <class Member>
        requires std::is_same_v<typename Member::Signature, R(A...)>
    explicit PluginEntry(const Member& member) : PluginEntryBase(member.text) {}

    R operator()(A... args) const
    {
        if (field_) return AccessField(args...);
        if (!function_) ThrowMissing();
        [[maybe_unused]] std::tuple<EntryCall::Hold<A>...> held{EntryCall::Hold<A>(args)...};
        PendingException::Scope scope;
        auto fn = reinterpret_cast<Function>(function_);
        if constexpr (std::is_void_v<R>) {
            fn(args...);
            if (Ref<Object> raised = scope.Finish()) Exceptions::Throw(std::move(raised));
        } else {
            R result = fn(args...);
            if (Ref<Object> raised = scope.Finish()) {
                EntryCall::Discard(result);
                Exceptions::Throw(std::move(raised));
            }
            return result;
        }
    }

private:
    template <class First, class...>
    static constexpr bool kTakesObject = std::is_convertible_v<First, REALobject>;

    R AccessField(A... args) const
    {
        using namespace FieldAccess;
        if constexpr (sizeof...(A) == 1 && !std::is_void_v<R>) {
            if constexpr (kTakesObject<A...>) {
                REALobject obj = std::get<0>(std::tuple<A...>(args...));
                if constexpr (std::is_integral_v<R>) return static_cast<R>(ReadInteger(obj, *field_));
                else if constexpr (std::is_floating_point_v<R>) return static_cast<R>(ReadFloat(obj, *field_));
                else if constexpr (std::is_pointer_v<R>) return static_cast<R>(ReadPointer(obj, *field_));
            }
        } else if constexpr (sizeof...(A) == 2 && std::is_void_v<R>) {
            if constexpr (kTakesObject<A...>) {
                auto [obj, value] = std::tuple<A...>(args...);
                using V = std::decay_t<decltype(value)>;
                if constexpr (std::is_integral_v<V>) return WriteInteger(obj, *field_, static_cast<int64_t>(value));
                else if constexpr (std::is_floating_point_v<V>)
                    return WriteFloat(obj, *field_, static_cast<double>(value));
                else if constexpr (std::is_pointer_v<V>) return WritePointer(obj, *field_, static_cast<void*>(value));
            }
        }
        ThrowBadFieldUse();
    }
};

template <class Member>
PluginEntry(const Member&) -> PluginEntry<typename Member::Signature>;

// The entry type of a member declared once for both sides, for a declaration in a header.
template <const auto& Member>
using PluginEntryFor = PluginEntry<typename std::remove_cvref_t<decltype(Member)>::Signature>;
