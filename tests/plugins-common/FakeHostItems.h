// What the fake host keeps for each string, object and array.
#pragma once

#include "FakeHost.h"

struct FakeHost::String {
    REALword words[kStringWords] = {}; // the handle points here
    const void* handle() const { return words; }
    std::vector<char> buffer; // a leading byte, the text, a NUL
    int references = 1;
};

struct FakeHost::Object {
    // The handle points here; instance data lies at kDataOffset, as the host wrote into the
    // class records.
    alignas(16) unsigned char memory[kDataOffset + 256] = {};
    const void* handle() const { return memory; }
    std::string className;
    int references = 1;
    REALstring message = nullptr;
    bool messageSet = false;
    std::intptr_t errorNumber = -1;
};

struct FakeHost::Array {
    REALword words[kArrayWords] = {}; // the handle points here
    const void* handle() const { return words; }
    std::vector<REALword> elements;
    bool withStorage = true;

    void update()
    {
        words[kArrayWordCount] = elements.size();
        words[kArrayWordStorage] = withStorage ? reinterpret_cast<REALword>(elements.data()) : 0;
    }
};

template <class Item>
Item* FindByHandle(const std::vector<std::unique_ptr<Item>>& items, const void* handle)
{
    for (const auto& item : items) {
        if (item->handle() == handle) return item.get();
    }
    return nullptr;
}
