#pragma once

#include "plugin_abi.h"

// Record words as a plug-in fills them, and its service look-up.
template <class F>
REALword W(F* f)
{
    return reinterpret_cast<REALword>(f);
}

inline REALword T(const char* text) { return reinterpret_cast<REALword>(text); }

template <class F>
F ServiceFrom(REALResolver resolver, const char* name)
{
    return reinterpret_cast<F>(resolver(name));
}
