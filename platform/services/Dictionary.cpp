/*
 * Every key passes through Fold (Text::Lower) before it is stored or looked up, so keys that lower
 * alike share one entry; Value gives nullptr when absent.
 */
#include "Dictionary.h"

#include "runtime/TextToolkit.h"

std::string Dictionary::Fold(std::string_view key) { return Text::Lower(key); }

bool Dictionary::HasKey(std::string_view key) const { return entries_.contains(Fold(key)); }

Ref<Object> Dictionary::Value(std::string_view key) const
{
    const auto it = entries_.find(Fold(key));
    return it == entries_.end() ? nullptr : it->second;
}

void Dictionary::SetValue(std::string_view key, Ref<Object> value) { entries_[Fold(key)] = std::move(value); }
