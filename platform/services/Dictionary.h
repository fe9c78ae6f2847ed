#pragma once

#include "runtime/Object.h"
#include "runtime/Ref.h"

#include <string>
#include <string_view>
#include <unordered_map>

// The framework's dictionary with text keys, which it compares without regard to ASCII letter case.
// Values are host objects (nil allowed).
class Dictionary {
public:
    bool HasKey(std::string_view key) const;
    // The value stored under key; nil when there is none.
    Ref<Object> Value(std::string_view key) const;
    void SetValue(std::string_view key, Ref<Object> value);
    void Clear() { entries_.clear(); }
    int Count() const { return static_cast<int>(entries_.size()); }

private:
    static std::string Fold(std::string_view key);
    std::unordered_map<std::string, Ref<Object>> entries_;
};
