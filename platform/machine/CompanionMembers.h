// The companion members a machine profile may make fail, keyed "Owner.Member" (the lookup text up
// to its parameter list, result or accessor suffix), and the exception classes it may raise.
#pragma once

#include <span>
#include <string_view>

namespace zelvanto::machine {

struct CompanionMember {
    std::string_view name;
    bool mayAnswerNil; // its result is an object reference
};

std::span<const CompanionMember> companionMembers();
const CompanionMember* findCompanionMember(std::string_view name);

std::span<const std::string_view> raisableExceptionClasses();

} // namespace zelvanto::machine
