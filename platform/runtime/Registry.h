#pragma once

#include "ClassInfo.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

// Every member the host can bind, keyed by lookup text exactly as registered:
//   "Owner.declaration"            class, shared and module methods
//   "Owner.Prop.Get" / ".Set"      property accessors (or a plain data field)
//   "Owner.__init" / "__exit"      construction and destruction hooks of a plug-in class
//   "declaration"                  global methods
// Constants are kept by owner and name.
class Registry {
public:
    struct Member {
        void* function = nullptr;
        const PropertyInfo* field = nullptr; // a plain data field in place of an accessor
    };

    static Registry& Instance();

    // The first registration of a text wins; a later one is logged and ignored (returns false).
    bool AddMember(std::string text, void* function);
    bool AddField(std::string text, const PropertyInfo* field);
    bool AddConstant(std::string_view owner, const ConstantInfo& constant);

    std::optional<Member> Find(std::string_view text) const;
    void* FindFunction(std::string_view text) const;

    // The constant's text as declared ("&h10B0"), or its value.
    std::optional<std::string> ConstantText(std::string_view owner, std::string_view name) const;
    std::optional<int64_t> ConstantValue(std::string_view owner, std::string_view name) const;

    // Parses a constant value: decimal, or hexadecimal after "&h"/"&H" (taken as 64-bit two's complement).
    static std::optional<int64_t> ParseConstant(std::string_view text);

private:
    Registry() = default;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Member> members_;
    std::unordered_map<std::string, std::string> constants_; // "owner.name" (lower case) -> value text
};
