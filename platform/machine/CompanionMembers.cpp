/*
 * Builds the profile table at compile time from the member and constructed-class lists. It takes
 * one row per entry, then drops repeated names, keeping first occurrences in list order.
 */
#include "CompanionMembers.h"

#include <algorithm>
#include <array>

namespace zelvanto::machine {

namespace {
// One row per member of the list; overloads share one.
constexpr CompanionMember kRows[] = {
#define ZELVANTO_MEMBER_ROW(name, signature, text) {companion::name.key, TypedMember<signature>::kMayAnswerNil},
    ZELVANTO_COMPANION_MEMBERS(ZELVANTO_MEMBER_ROW)
#undef ZELVANTO_MEMBER_ROW
#define ZELVANTO_CONSTRUCTOR_ROW(name, text) {text ".Constructor", false},
        ZELVANTO_COMPANION_CONSTRUCTED_CLASSES(ZELVANTO_CONSTRUCTOR_ROW)
#undef ZELVANTO_CONSTRUCTOR_ROW
};

// Evaluated only at compile time, it tells whether row i repeats the name of an earlier row.
constexpr bool SeenBefore(std::size_t i)
{
    for (std::size_t j = 0; j < i; ++j)
        if (kRows[j].name == kRows[i].name) return true;
    return false;
}

constexpr std::size_t CountNames()
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < std::size(kRows); ++i) count += SeenBefore(i) ? 0 : 1;
    return count;
}

// Both CreateBundleQXT overloads share the key CFBundleGlobalsQXT.CreateBundleQXT, so they make a
// single entry here.
constexpr auto kMembers = [] {
    std::array<CompanionMember, CountNames()> members{};
    std::size_t next = 0;
    for (std::size_t i = 0; i < std::size(kRows); ++i)
        if (!SeenBefore(i)) members[next++] = kRows[i];
    return members;
}();

// A profile makes a member fail by its name alone, so its overloads must answer alike.
static_assert([] {
    for (const CompanionMember& row : kRows)
        for (const CompanionMember& member : kMembers)
            if (row.name == member.name && row.mayAnswerNil != member.mayAnswerNil) return false;
    return true;
}());

constexpr std::string_view kExceptionClasses[] = {
    "RuntimeException",     "NilObjectException",   "OutOfBoundsException",
    "OutOfMemoryException", "IllegalCastException", "NSExceptionQXT",
};
} // namespace

std::span<const CompanionMember> companionMembers() { return kMembers; }

// A linear search by exact name; it returns nullptr when no member has that name.
const CompanionMember* findCompanionMember(std::string_view name)
{
    auto it = std::ranges::find(kMembers, name, &CompanionMember::name);
    return it == kMembers.end() ? nullptr : &*it;
}

// The span views a static array, so it stays valid for the life of the program.
std::span<const std::string_view> raisableExceptionClasses() { return kExceptionClasses; }

} // namespace zelvanto::machine
