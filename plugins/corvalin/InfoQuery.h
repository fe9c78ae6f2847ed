// The info queries of OpenCL (clGetPlatformInfo, clGetDeviceInfo, ...), one way for every member.
//
// Values are asked for at the width OpenCL defines for the query (the Value type: cl_uint,
// cl_bool, size_t, cl_ulong, a handle), never at a width the host type suggests. Results go into
// the last errors; a failed or missing query answers 0 or nil.
//
// Each query comes in two shapes: an info function with its handle and query, or an Ask, any
// callable ask(valueSize, value, sizeReturn) for the queries that take more (a program's build
// information for one device).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "LastErrors.h"
#include "OpenCLApi.h"
#include "plugin_abi.h"

namespace corvalin {

template <class Handle, class Query>
using InfoFunction = cl_int (*)(Handle, Query, std::size_t, void*, std::size_t*);

template <class Handle, class Query>
auto askOf(InfoFunction<Handle, Query> info, Handle handle, Query query)
{
    return [=](std::size_t size, void* value, std::size_t* sizeReturn) {
        return info(handle, query, size, value, sizeReturn);
    };
}

// One call with a zero-filled Value; the value on success, else 0.
template <class Value, class Ask>
Value askValue(LastErrors& errors, Ask ask)
{
    Value value{};
    const cl_int result = ask(sizeof value, &value, nullptr);
    errors.set(result);
    return result == CL_SUCCESS ? value : Value{};
}

template <class Value, class Handle, class Query>
Value queryValue(LastErrors& errors, InfoFunction<Handle, Query> info, Handle handle, std::type_identity_t<Query> query)
{
    if (info == nullptr) return Value{};
    return askValue<Value>(errors, askOf(info, handle, query));
}

// Text above this size is refused (the buffer gets 16 spare zero bytes and must stay below 2^31).
inline constexpr std::size_t kLargestText = 0x7FFFFFFF - 16;

// A host string of text up to its first NUL or length bytes; nil for an empty text.
REALstring buildText(const char* text, std::size_t length, std::uint32_t encoding = kREALEncodingUTF8);

// A query's text up to its first NUL: the size first, then the text into a zero-filled buffer.
// False for an empty text (size 1 or less), with the success left in the last errors; false with
// -4 when the size is too large or the buffer cannot be had.
template <class Ask>
bool askText(LastErrors& errors, Ask ask, std::string& text)
{
    text.clear();
    std::size_t size = 0;
    cl_int result = ask(0, nullptr, &size);
    errors.set(result);
    if (result != CL_SUCCESS || size <= 1) return false;
    errors.set(CL_MEM_OBJECT_ALLOCATION_FAILURE);
    if (size > kLargestText) return false;
    try {
        text.assign(size + 16, '\0');
    } catch (const std::bad_alloc&) {
        return false;
    }
    // No size return here: an implementation that reports a different size now cannot make us
    // read past what we asked for.
    result = ask(size + 16, text.data(), nullptr);
    errors.set(result);
    text.resize(result == CL_SUCCESS ? strnlen(text.c_str(), size - 1) : 0);
    return result == CL_SUCCESS;
}

// A query's text as a host string (see askText); nil for an empty text or a failure.
template <class Ask>
REALstring askString(LastErrors& errors, Ask ask, std::uint32_t encoding = kREALEncodingUTF8)
{
    std::string text;
    return askText(errors, ask, text) ? buildText(text.data(), text.size(), encoding) : nullptr;
}

template <class Handle, class Query>
REALstring queryString(LastErrors& errors, InfoFunction<Handle, Query> info, Handle handle,
                       std::type_identity_t<Query> query, std::uint32_t encoding = kREALEncodingUTF8)
{
    if (info == nullptr) return nullptr;
    return askString(errors, askOf(info, handle, query), encoding);
}

// A query whose value is a list (device ids, binary sizes): the size in bytes first, then the
// list into a zero-filled buffer with 16 spare bytes. Answers the OpenCL result, -4 when the
// buffer cannot be had; list holds the reported size's whole elements.
template <class Element, class Handle, class Query>
cl_int queryList(LastErrors& errors, InfoFunction<Handle, Query> info, Handle handle, std::type_identity_t<Query> query,
                 std::vector<Element>& list)
{
    list.clear();
    std::size_t size = 0;
    cl_int result = info(handle, query, 0, nullptr, &size);
    errors.set(result);
    if (result != CL_SUCCESS) return result;
    errors.set(CL_MEM_OBJECT_ALLOCATION_FAILURE);
    if (size > kLargestText) return CL_MEM_OBJECT_ALLOCATION_FAILURE;
    try {
        list.resize((size + 16 + sizeof(Element) - 1) / sizeof(Element));
    } catch (const std::bad_alloc&) {
        return CL_MEM_OBJECT_ALLOCATION_FAILURE;
    }
    result = info(handle, query, size + 16, list.data(), nullptr);
    errors.set(result);
    list.resize(result == CL_SUCCESS ? size / sizeof(Element) : 0);
    return result;
}

} // namespace corvalin
