// The host services the libraries call, one wrapper per role.
//
// A wrapper whose service the host lacks does nothing and returns nil, 0 or false; so does one
// given a nil object or string. Objects and strings returned carry one reference for the caller.
#pragma once

#include <cstdint>

#include "plugin_abi.h"

void REALLockObject(REALobject object);
void REALUnlockObject(REALobject object);
void REALLockString(REALstring string);
void REALUnlockString(REALstring string);

// A new object of the named class, or nil.
REALobject REALnewInstance(const char* className);
// The function implementing eventId in object's class, or nil; see FindEventFunction.
void* REALGetEventInstance(REALobject object, REALword eventId);
// Makes exception the pending exception of the current native call (the host takes its own
// reference); it is raised when the native function returns.
void REALRaiseException(REALobject exception);
bool REALSetPropValueString(REALobject object, const char* property, REALstring value);
// Through "REALSetPropValueInteger", or "REALSetPropValueInt" on hosts without it.
bool REALSetPropValueInteger(REALobject object, const char* property, std::intptr_t value);

REALstring REALBuildString(const void* data, std::intptr_t byteLength);
REALstring REALBuildStringWithEncoding(const void* data, std::intptr_t byteLength, std::uint32_t encoding);
// kREALEncodingUnknown when the host cannot tell.
std::uint32_t REALGetStringEncoding(REALstring string);
void REALSetStringEncoding(REALstring string, std::uint32_t encoding);
REALstring REALConvertString(REALstring string, std::uint32_t encoding);
// Fills out with string's text in encoding; a filled record goes back through
// REALDisposeStringData.
bool REALGetStringData(REALstring string, std::uint32_t encoding, REALstringData* out);
void REALDisposeStringData(REALstringData* data);

// -1 for a nil array; 0 when the host cannot tell (the array is then taken to hold one element).
std::intptr_t REALGetArrayUBound(REALarray array);
// A new array of elementType (kREALArray*) with upperBound + 1 elements, or nil.
REALarray REALCreateArray(std::int32_t elementType, std::intptr_t upperBound);
// Insert value at index, moving later elements up; the array takes its own reference.
// False when the host supplies no insert procedure for the array.
bool REALInsertArrayValueObject(REALarray array, std::intptr_t index, REALobject value);
bool REALInsertArrayValueString(REALarray array, std::intptr_t index, REALstring value);
bool REALInsertArrayValueInteger(REALarray array, std::intptr_t index, std::intptr_t value);
bool REALInsertArrayValueUInt64(REALarray array, std::intptr_t index, std::uint64_t value);

void* REALMemoryBlockGetPtr(REALmemoryBlock block);
std::intptr_t REALMemoryBlockGetSize(REALmemoryBlock block);
// A block viewing ptr without owning it, or nil.
REALmemoryBlock REALPtrToMemoryBlock(void* ptr);

// Fills description with what picture is underneath (kREALPictureNativeNone when the host lacks
// the service); every call is matched by REALUnlockPictureDescription.
void REALLockPictureDescriptionWithNativeType(REALpicture picture, REALpictureDescription* description);
void REALUnlockPictureDescription(REALpicture picture);
void REALPictureClearCache(REALpicture picture);

void REALMessageBox(REALstring message);
