#include "Dictionary.h"

#include <algorithm>
#include <cctype>

std::string Dictionary::Fold(std::string_view key)
{
    std::string folded(key);
    std::transform(folded.begin(), folded.end(), folded.begin(), [](unsigned char c) { return std::tolower(c); });
    return folded;
}

bool Dictionary::HasKey(std::string_view key) const { return entries_.contains(Fold(key)); }

Ref<Object> Dictionary::Value(std::string_view key) const
{
    const auto it = entries_.find(Fold(key));
    return it == entries_.end() ? nullptr : it->second;
}

void Dictionary::SetValue(std::string_view key, Ref<Object> value) { entries_[Fold(key)] = std::move(value); }

void Dictionary::Remove(std::string_view key) { entries_.erase(Fold(key)); }
