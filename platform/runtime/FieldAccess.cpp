/*
 * Reads and writes an object's properties either directly in the instance bytes at the property's
 * field offset, or through its getter and setter. ShapeOf maps the declared type name to a kind
 * and a width. Checked rejects a nil object or a kind the caller cannot take; every public
 * function except ReleaseField calls it first. Plain fields are copied with memcpy at the declared
 * width, and accessors are called through a function pointer cast to the exact value type. Plain
 * String and object fields own a reference, which the write functions and ReleaseField keep
 * balanced.
 */
#include "FieldAccess.h"

#include "Exceptions.h"
#include "HostString.h"
#include "Object.h"
#include "TextToolkit.h"

#include <cstring>

namespace {

enum class Kind { Signed, Unsigned, Float, String, Object, Raw };

struct Shape {
    Kind kind;
    std::size_t width;
};

// Compares names with Text::Same against the fixed table. Any name not listed, such as a class
// name, MemoryBlock or Picture, is treated as an object pointer. Boolean is handled as a one-byte
// signed integer.
Shape ShapeOf(const std::string& type)
{
    struct Known {
        const char* name;
        Shape shape;
    };
    static const Known known[] = {
        {"Integer", {Kind::Signed, sizeof(intptr_t)}},
        {"UInteger", {Kind::Unsigned, sizeof(uintptr_t)}},
        {"Boolean", {Kind::Signed, 1}},
        {"Int8", {Kind::Signed, 1}},
        {"UInt8", {Kind::Unsigned, 1}},
        {"Byte", {Kind::Unsigned, 1}},
        {"Int16", {Kind::Signed, 2}},
        {"UInt16", {Kind::Unsigned, 2}},
        {"Int32", {Kind::Signed, 4}},
        {"UInt32", {Kind::Unsigned, 4}},
        {"Color", {Kind::Unsigned, 4}},
        {"Int64", {Kind::Signed, 8}},
        {"UInt64", {Kind::Unsigned, 8}},
        {"Single", {Kind::Float, 4}},
        {"Double", {Kind::Float, 8}},
        {"String", {Kind::String, sizeof(void*)}},
        {"Ptr", {Kind::Raw, sizeof(void*)}},
    };
    for (const Known& k : known) {
        if (Text::Same(k.name, type)) return k.shape;
    }
    return {Kind::Object, sizeof(void*)}; // a class name, Memoryblock, Picture
}

// The field sits fieldOffset bytes past the address of the object itself.
unsigned char* FieldAddress(REALobject obj, const PropertyInfo& prop)
{
    return reinterpret_cast<unsigned char*>(obj) + prop.fieldOffset;
}

// The three flags name the kinds the caller accepts. For example, ReadFloat passes only floating,
// so an Int32 property throws IllegalCastException naming its declared type.
Shape Checked(REALobject obj, const PropertyInfo& prop, bool integer, bool floating, bool pointer)
{
    if (!obj) throw NilObjectException("Property " + prop.name + " of a nil object");
    Shape s = ShapeOf(prop.type);
    bool fits = (integer && (s.kind == Kind::Signed || s.kind == Kind::Unsigned)) ||
                (floating && s.kind == Kind::Float) ||
                (pointer && (s.kind == Kind::String || s.kind == Kind::Object || s.kind == Kind::Raw));
    if (!fits) throw IllegalCastException("Property " + prop.name + " is of type " + prop.type);
    return s;
}

[[noreturn]] void ThrowNoAccessor(const PropertyInfo& prop, const char* which)
{
    throw RuntimeException("Property " + prop.name + " has no " + which);
}

// T must be the accessor's own value type: a call through another function type is undefined,
// even where the two types are passed alike.
template <class T>
T CallGetter(REALobject obj, const PropertyInfo& prop)
{
    if (!prop.getter) ThrowNoAccessor(prop, "getter");
    return reinterpret_cast<T (*)(REALobject)>(prop.getter)(obj);
}

template <class T>
void CallSetter(REALobject obj, const PropertyInfo& prop, T value)
{
    if (!prop.setter) ThrowNoAccessor(prop, "setter");
    reinterpret_cast<void (*)(REALobject, T)>(prop.setter)(obj, value);
}

// The pointer type an accessor of a String, object or Ptr property takes and gives.
enum class PointerType { String, Object, MemoryBlock, Picture, Raw };

// Kind already separates String and Ptr. Object kinds are split further by type name because
// MemoryBlock and Picture accessors take their own pointer types.
PointerType PointerTypeOf(const PropertyInfo& prop, Kind kind)
{
    if (kind == Kind::String) return PointerType::String;
    if (kind == Kind::Raw) return PointerType::Raw;
    if (Text::Same(prop.type, "MemoryBlock")) return PointerType::MemoryBlock;
    if (Text::Same(prop.type, "Picture")) return PointerType::Picture;
    return PointerType::Object;
}

void* CallPointerGetter(REALobject obj, const PropertyInfo& prop, Kind kind)
{
    switch (PointerTypeOf(prop, kind)) {
    case PointerType::String: return CallGetter<REALstring>(obj, prop);
    case PointerType::Object: return CallGetter<REALobject>(obj, prop);
    case PointerType::MemoryBlock: return CallGetter<REALmemoryBlock>(obj, prop);
    case PointerType::Picture: return CallGetter<REALpicture>(obj, prop);
    case PointerType::Raw: break;
    }
    // Raw falls through to an accessor typed with void*.
    return CallGetter<void*>(obj, prop);
}

void CallPointerSetter(REALobject obj, const PropertyInfo& prop, Kind kind, void* value)
{
    switch (PointerTypeOf(prop, kind)) {
    case PointerType::String: return CallSetter(obj, prop, static_cast<REALstring>(value));
    case PointerType::Object: return CallSetter(obj, prop, static_cast<REALobject>(value));
    case PointerType::MemoryBlock: return CallSetter(obj, prop, static_cast<REALmemoryBlock>(value));
    case PointerType::Picture: return CallSetter(obj, prop, static_cast<REALpicture>(value));
    case PointerType::Raw: break;
    }
    CallSetter(obj, prop, value);
}

// Only the String and Object kinds are counted, and Raw pointers are left as they are. MemoryBlock
// and Picture fields are classed as Object, so they are locked through REALobject.
void Retain(Kind kind, void* p)
{
    if (!p) return;
    if (kind == Kind::String) static_cast<REALstring>(p)->Lock();
    if (kind == Kind::Object) static_cast<REALobject>(p)->Lock();
}

void Release(Kind kind, void* p)
{
    if (!p) return;
    if (kind == Kind::String) static_cast<REALstring>(p)->Unlock();
    if (kind == Kind::Object) static_cast<REALobject>(p)->Unlock();
}

} // namespace

namespace FieldAccess {

int64_t ReadInteger(REALobject obj, const PropertyInfo& prop)
{
    Shape s = Checked(obj, prop, true, false, false);
    bool sign = s.kind == Kind::Signed;
    // Plain fields are read at exactly the declared width. For example, a byte 0xFF reads as 255
    // in a UInt8 field and as -1 in an Int8 field.
    if (prop.plainField) {
        int64_t v = 0;
        unsigned char* at = FieldAddress(obj, prop);
        switch (s.width) {
        case 1: {
            int8_t x;
            std::memcpy(&x, at, 1);
            v = sign ? x : static_cast<uint8_t>(x);
            break;
        }
        case 2: {
            int16_t x;
            std::memcpy(&x, at, 2);
            v = sign ? x : static_cast<uint16_t>(x);
            break;
        }
        case 4: {
            int32_t x;
            std::memcpy(&x, at, 4);
            v = sign ? x : static_cast<uint32_t>(x);
            break;
        }
        // Width 8 is the only other width the table produces. Integer and UInteger use the case
        // that matches the pointer width.
        default: std::memcpy(&v, at, 8); break;
        }
        return v;
    }
    switch (s.width) {
    case 1: return sign ? CallGetter<int8_t>(obj, prop) : CallGetter<uint8_t>(obj, prop);
    case 2: return sign ? CallGetter<int16_t>(obj, prop) : CallGetter<uint16_t>(obj, prop);
    case 4: return sign ? CallGetter<int32_t>(obj, prop) : CallGetter<uint32_t>(obj, prop);
    // A UInt64 getter's result keeps its bits, so values above INT64_MAX come back negative.
    default: return sign ? CallGetter<int64_t>(obj, prop) : static_cast<int64_t>(CallGetter<uint64_t>(obj, prop));
    }
}

void WriteInteger(REALobject obj, const PropertyInfo& prop, int64_t value)
{
    Shape s = Checked(obj, prop, true, false, false);
    // Only the low bytes of value are stored. For example, writing 300 into a UInt8 field stores
    // 44.
    if (prop.plainField) {
        unsigned char* at = FieldAddress(obj, prop);
        switch (s.width) {
        case 1: {
            auto x = static_cast<int8_t>(value);
            std::memcpy(at, &x, 1);
            break;
        }
        case 2: {
            auto x = static_cast<int16_t>(value);
            std::memcpy(at, &x, 2);
            break;
        }
        case 4: {
            auto x = static_cast<int32_t>(value);
            std::memcpy(at, &x, 4);
            break;
        }
        default: std::memcpy(at, &value, 8); break;
        }
        return;
    }
    // Each setter is called with the declared type's own width and signedness, so the cast
    // function type matches the accessor.
    if (s.kind == Kind::Signed) {
        switch (s.width) {
        case 1: return CallSetter(obj, prop, static_cast<int8_t>(value));
        case 2: return CallSetter(obj, prop, static_cast<int16_t>(value));
        case 4: return CallSetter(obj, prop, static_cast<int32_t>(value));
        default: return CallSetter(obj, prop, value);
        }
    }
    switch (s.width) {
    case 1: return CallSetter(obj, prop, static_cast<uint8_t>(value));
    case 2: return CallSetter(obj, prop, static_cast<uint16_t>(value));
    case 4: return CallSetter(obj, prop, static_cast<uint32_t>(value));
    default: return CallSetter(obj, prop, static_cast<uint64_t>(value));
    }
}

double ReadFloat(REALobject obj, const PropertyInfo& prop)
{
    Shape s = Checked(obj, prop, false, true, false);
    if (prop.plainField) {
        unsigned char* at = FieldAddress(obj, prop);
        if (s.width == 4) {
            float f;
            std::memcpy(&f, at, 4);
            return f;
        }
        double d;
        std::memcpy(&d, at, 8);
        return d;
    }
    return s.width == 4 ? CallGetter<float>(obj, prop) : CallGetter<double>(obj, prop);
}

void WriteFloat(REALobject obj, const PropertyInfo& prop, double value)
{
    Shape s = Checked(obj, prop, false, true, false);
    if (prop.plainField) {
        unsigned char* at = FieldAddress(obj, prop);
        if (s.width == 4) {
            auto f = static_cast<float>(value);
            std::memcpy(at, &f, 4);
        } else {
            std::memcpy(at, &value, 8);
        }
        return;
    }
    if (s.width == 4) CallSetter<float>(obj, prop, static_cast<float>(value));
    else CallSetter<double>(obj, prop, value);
}

void* ReadPointer(REALobject obj, const PropertyInfo& prop)
{
    Shape s = Checked(obj, prop, false, false, true);
    // Only the plain-field path adds a reference here; a getter's result is returned exactly as
    // the getter gives it.
    if (!prop.plainField) return CallPointerGetter(obj, prop, s.kind);
    void* p;
    std::memcpy(&p, FieldAddress(obj, prop), sizeof p);
    // The caller gets its own reference to a String or object value, and the field keeps its
    // reference.
    Retain(s.kind, p);
    return p;
}

void WritePointer(REALobject obj, const PropertyInfo& prop, void* value)
{
    Shape s = Checked(obj, prop, false, false, true);
    if (!prop.plainField) return CallPointerSetter(obj, prop, s.kind, value);
    unsigned char* at = FieldAddress(obj, prop);
    void* old;
    std::memcpy(&old, at, sizeof old);
    // The new value is retained before the old one is released. Writing a field's current object
    // back into it therefore never drops that object's count to zero in between.
    Retain(s.kind, value);
    std::memcpy(at, &value, sizeof value);
    Release(s.kind, old);
}

void ReleaseField(REALobject obj, const PropertyInfo& prop) noexcept
{
    Kind kind = ShapeOf(prop.type).kind;
    // Only plain String and object fields own a reference here. Accessor-backed properties and all
    // other kinds are left untouched.
    if (!prop.plainField || (kind != Kind::String && kind != Kind::Object)) return;
    unsigned char* at = FieldAddress(obj, prop);
    void* value;
    std::memcpy(&value, at, sizeof value);
    void* nil = nullptr;
    // The field is cleared before Release, so it never holds a pointer whose reference has already
    // been given up.
    std::memcpy(at, &nil, sizeof nil);
    Release(kind, value);
}

} // namespace FieldAccess
