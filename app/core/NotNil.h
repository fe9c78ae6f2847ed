#pragma once

#include "runtime/Exceptions.h"
#include "runtime/Ref.h"

#include <memory>

// The object behind a reference, or NilObjectException: what using a nil reference raises.
template <class T>
T& NotNil(const Ref<T>& ref)
{
    if (!ref) throw NilObjectException();
    return *ref;
}

template <class T>
T& NotNil(const std::shared_ptr<T>& ref)
{
    if (!ref) throw NilObjectException();
    return *ref;
}

template <class T>
T& NotNil(T* pointer)
{
    if (!pointer) throw NilObjectException();
    return *pointer;
}
