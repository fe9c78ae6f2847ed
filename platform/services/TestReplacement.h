#pragma once

#include <utility>

// What a test puts in place of something that needs a person or the desktop (a dialog, the browser,
// the address book). Empty until a test sets it; while set, the caller asks it instead of the real
// thing. One per Tag, a type private to the file that owns it. Not for use across threads.
template <class Function, class Tag>
class TestReplacement {
public:
    // The replacement in force; empty when there is none.
    static const Function& Current() { return Slot(); }
    // An empty function restores the real thing. Returns the previous replacement.
    static Function Set(Function replacement) { return std::exchange(Slot(), std::move(replacement)); }

private:
    static Function& Slot()
    {
        static Function function;
        return function;
    }
};
