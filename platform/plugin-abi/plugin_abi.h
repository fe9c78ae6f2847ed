/*
 * The binary interface between the host and its native plug-ins.
 *
 * Plain C: compiles as C and C++, and is, with the log line rule beside it (log_line.h), the only
 * header that plug-ins and the host share.
 * Records are arrays of pointer-sized words (REALword); texts in records are NUL-terminated and
 * owned by the plug-in, which keeps them alive for its lifetime (the host keeps the pointers).
 *
 * A plug-in exports one function, REALPluginMain, and reaches every host service through the
 * resolver it is given. A service the host lacks resolves to NULL; plug-in code checks first.
 */
#ifndef ZELVANTO_PLUGIN_ABI_H
#define ZELVANTO_PLUGIN_ABI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uintptr_t REALword;
typedef int8_t RBBoolean; /* the framework's Boolean: one signed byte */

/* Opaque host handles. Objects, memory blocks and pictures are reference counted with
 * REALLockObject / REALUnlockObject, strings with REALLockString / REALUnlockString. */
typedef struct REALobjectStruct* REALobject;
typedef struct REALstringStruct* REALstring;
typedef struct REALmemoryBlockStruct* REALmemoryBlock;
typedef struct REALpictureStruct* REALpicture;
typedef struct _REALarrayObject* REALobjectArray;
typedef struct _REALarrayString* REALstringArray;
typedef struct _REALarrayInteger* REALintegerArray;
typedef void* REALarray; /* any of the three array handles */

/* ---- record layouts ---------------------------------------------------------------------- */

/* Layout versions 10..13 use the long records, 9 the short prefix of each. */
enum { kREALLayoutOld = 9, kREALLayoutNewest = 13 };

/* REALclassDefinition: word indices */
enum {
    kClassWordVersion = 0,
    kClassWordName = 1,
    kClassWordReserved2 = 2,
    kClassWordDataSize = 3,
    kClassWordDataOffset = 4, /* written by the host at registration */
    kClassWordConstructor = 5,
    kClassWordDestructor = 6,
    kClassWordProperties = 7,
    kClassWordPropertyCount = 8,
    kClassWordMethods = 9,
    kClassWordMethodCount = 10,
    kClassWordEvents = 11,
    kClassWordEventCount = 12,
    kClassWordReserved13 = 13,
    kClassWordReserved14 = 14,
    kClassWordReserved15 = 15,
    kClassWordReserved16 = 16, /* table dropped in layout 9 */
    kClassWordReserved17 = 17,
    kClassWordConstants = 18,
    kClassWordConstantCount = 19,
    kClassWordFlags = 20,
    kClassWordProperties2 = 21,
    kClassWordProperty2Count = 22,
    kClassWordSharedMethods = 23,
    kClassWordSharedMethodCount = 24,
    kClassWordsOld = 25,
    kClassWordsNew = 29
};

/* Word 2 of a class record, when not nil, names an already registered superclass. */
enum { kClassWordSuperName = kClassWordReserved2 };

/* PluginMethodRecord */
enum {
    kMethodWordFunction = 0,
    kMethodWordReserved1 = 1,
    kMethodWordDeclaration = 2,
    kMethodWordFlags = 3,
    kMethodWordsOld = 4,
    kMethodWordsNew = 6
};

/* Method flag: a module method that is also bound as a global method, by its declaration alone. */
enum { kMethodFlagGlobal = 0x10 };

/* REALproperty */
enum {
    kPropertyWordReserved0 = 0,
    kPropertyWordName = 1,
    kPropertyWordType = 2,
    kPropertyWordFlags = 3,
    kPropertyWordGetter = 4,
    kPropertyWordSetter = 5,
    kPropertyWordFieldOffset = 6, /* plain data field: offset within the instance data */
    kPropertyWordsOld = 10,
    kPropertyWordsNew = 12
};

/* A getter and setter of this value mark a plain data field. */
#define kREALPlainField ((REALword)-1)

/* PluginEventRecord */
enum {
    kEventWordDeclaration = 0,
    kEventWordId = 1, /* written by the host; in layout 9 the plug-in stores its copy's address here */
    kEventWordsOld = 2,
    kEventWordsNew = 4
};

/* PluginConstantRecord */
enum { kConstantWordDeclaration = 0, kConstantWordsOld = 3, kConstantWordsNew = 5 };

/* PluginModuleRecord */
enum {
    kModuleWordVersion = 0,
    kModuleWordName = 1,
    kModuleWordMethods = 2,
    kModuleWordMethodCount = 3,
    kModuleWordConstants = 4,
    kModuleWordConstantCount = 5,
    kModuleWordProperties = 6,
    kModuleWordPropertyCount = 7,
    kModuleWordTable8 = 8, /* 6-word records (4 in layout 9); empty in this system */
    kModuleWordTable8Count = 9,
    kModuleWordTable10 = 10, /* 7-word records (5 in layout 9); empty in this system */
    kModuleWordTable10Count = 11,
    kModuleWordsOld = 12,
    kModuleWordsNew = 24
};

/* ---- strings ----------------------------------------------------------------------------- */

/* Encodings, numbered as the platform's string encodings. */
enum {
    kREALEncodingMacRoman = 0,
    kREALEncodingISOLatin1 = 0x201,
    kREALEncodingWindowsLatin1 = 0x500,
    kREALEncodingASCII = 0x600,
    kREALEncodingUTF16 = 0x100,
    kREALEncodingUTF8 = 0x08000100,
    kREALEncodingUTF32 = 0x0C000100,
    kREALEncodingUnknown = 0xFFFF
};

/* What plug-ins for older hosts read of a host string directly. The text starts at the buffer's
 * second byte and is followed by a NUL; the length excludes both. */
enum {
    kStringWordRefCount = 0,
    kStringWordBuffer = 1,
    kStringWordCapacity = 2,
    kStringWordLength = 3,
    kStringWordEncoding = 4,
    kStringWords = 5
};

/* Filled by PluginGetStringData, given back with PluginDisposeStringData. */
typedef struct REALstringData {
    const void* data; /* word 0 */
    REALword length;  /* word 1, in bytes */
    REALword host[3]; /* the host's */
} REALstringData;

/* ---- arrays ------------------------------------------------------------------------------ */

/* Element type codes for RuntimeArrayCreateSingleDimBoundedArray. */
enum {
    kREALArrayInt32 = 1,
    kREALArrayInteger = 2, /* pointer-sized */
    kREALArrayString = 3,
    kREALArrayObject = 4,
    kREALArrayUInt64 = 10
};

/* Word 7 of an array record points to its element storage (one word per element; strings and
 * objects hold one reference each). Read directly only by plug-ins for hosts before 2016.0. */
enum { kArrayWordElementType = 1, kArrayWordCount = 2, kArrayWordStorage = 7, kArrayWords = 8 };

/* Inserts value at index, moving later elements up. The value word is the element itself:
 * a REALobject or REALstring (the array takes its own reference), an integer, or a UInt64. */
typedef void (*REALArrayInsertProc)(REALarray array, intptr_t index, REALword value);

/* ---- pictures ---------------------------------------------------------------------------- */

/* What a picture is underneath, word 0 of its description. */
enum {
    kREALPictureNativeNone = 0,         /* nothing a plug-in can reach */
    kREALPictureNativeGWorld = 4,       /* a legacy offscreen world (never made by this host) */
    kREALPictureNativeBitmapContext = 8 /* nativeHandle points to a REALbitmapContext */
};

/* Filled by "lockPictureDescription"; the caller provides it. */
typedef struct REALpictureDescription {
    REALword nativeType; /* word 0: kREALPictureNative* */
    void* nativeHandle;  /* word 1: may be NULL */
    REALword host[4];    /* words 2..5: the host's */
} REALpictureDescription;

/* How the four bytes of a 32-bit pixel lie in memory (alphaInfo). */
enum {
    kREALBitmapPremultipliedBGRA = 2, /* blue, green, red, alpha premultiplied into the colours */
    kREALBitmapSkipLastBGRx = 5,      /* blue, green, red, then a byte that is not read */
    kREALBitmapSkipFirstxRGB = 6      /* a byte that is not read, then red, green, blue */
};

/* A picture's pixels, rows top to bottom. Owned by the host; valid, and the pixels stay where
 * they are, from "lockPictureDescription" until the matching "unlockPictureDescription". */
typedef struct REALbitmapContext {
    void* data;           /* the top row's first byte */
    intptr_t width;       /* in pixels */
    intptr_t height;      /* in rows */
    intptr_t bytesPerRow; /* at least width * bitsPerPixel / 8 */
    uint32_t bitsPerPixel;
    uint32_t alphaInfo; /* kREALBitmap* for 32 bits per pixel */
} REALbitmapContext;

/* ---- services ---------------------------------------------------------------------------- */

typedef void* (*REALResolver)(const char* serviceName);
typedef void (*REALPluginMainProc)(REALResolver resolver);

typedef double (*REALGetRBVersionProc)(void);
typedef void (*RegisterPluginVersionProc)(int32_t layoutVersion);
typedef void (*PluginRegisterClassProc)(REALword* classRecord);
typedef void (*PluginRegisterModuleProc)(REALword* moduleRecord);
typedef void (*PluginRegisterMethodProc)(REALword* methodRecord);

/* A new object of the named class with one reference for the caller, or NULL. */
typedef REALobject (*PluginNewInstanceProc)(const char* className);
/* The function implementing an event in obj's class, or NULL. Async-signal-safe. */
typedef void* (*GetEventInstanceProc)(REALobject obj, REALword eventId);

typedef void (*REALLockObjectProc)(REALobject obj);
typedef void (*REALUnlockObjectProc)(REALobject obj);
typedef void (*REALLockStringProc)(REALstring str);
typedef void (*REALUnlockStringProc)(REALstring str);

/* Builders return a new string with one reference for the caller, or NULL. */
typedef REALstring (*REALBuildStringProc)(const void* data, intptr_t byteLength);
typedef REALstring (*REALBuildStringWithEncodingProc)(const void* data, intptr_t byteLength, uint32_t encoding);
typedef void (*REALSetStringEncodingProc)(REALstring str, uint32_t encoding);
typedef uint32_t (*REALGetStringEncodingProc)(REALstring str);
typedef REALstring (*REALConvertStringProc)(REALstring str, uint32_t encoding);
typedef RBBoolean (*PluginGetStringDataProc)(REALstring str, uint32_t encoding, REALstringData* out);
typedef void (*PluginDisposeStringDataProc)(REALstringData* data);

/* Records obj as the pending exception of the current native call (the host takes its own
 * reference); it is raised when the native function returns. */
typedef void (*RuntimeRaiseExceptionProc)(REALobject exception);
typedef RBBoolean (*REALSetPropValueStringProc)(REALobject obj, const char* propName, REALstring value);
typedef RBBoolean (*REALSetPropValueIntegerProc)(REALobject obj, const char* propName, intptr_t value);
typedef RBBoolean (*REALSetPropValueIntProc)(REALobject obj, const char* propName, int32_t value);

typedef intptr_t (*RuntimeUBoundProc)(REALarray array);
/* Element with one reference for the caller, or NULL. */
typedef REALstring (*RuntimeDirectReadStringArrayProc)(REALstringArray array, intptr_t index);
typedef REALobject (*RuntimeDirectReadObjectArrayProc)(REALobjectArray array, intptr_t index);
/* A new array with one reference for the caller. */
typedef REALarray (*RuntimeArrayCreateSingleDimBoundedArrayProc)(int32_t elementType, intptr_t upperBound);
/* "PluginObjectArrayInsertProc" and its twins, and "RuntimeArrayDirectGetInsertProc". */
typedef REALArrayInsertProc (*PluginArrayInsertProcProc)(REALarray array);

typedef void* (*memoryBlockGetPtrProc)(REALmemoryBlock block);
typedef intptr_t (*memoryBlockGetSizeProc)(REALmemoryBlock block);
/* A block viewing ptr without owning it (size unknown), with one reference for the caller. */
typedef REALmemoryBlock (*PtrToMemoryBlockProc)(void* ptr);

/* Describes pic's pixels and keeps them in place until unlocked; locks nest and must balance.
 * A NULL or unreachable picture gets kREALPictureNativeNone; unlocking it does nothing. */
typedef void (*lockPictureDescriptionProc)(REALpicture pic, REALpictureDescription* description);
typedef void (*unlockPictureDescriptionProc)(REALpicture pic);
/* Drops what the host drew pic from, so that it is drawn from its pixels as they are now. */
typedef void (*REALPictureClearCacheProc)(REALpicture pic);

typedef void (*RuntimeMsgBoxProc)(REALstring message);

/* The plug-in's single export. */
#if defined(__GNUC__)
#define REAL_PLUGIN_EXPORT __attribute__((visibility("default")))
#else
#define REAL_PLUGIN_EXPORT
#endif

#ifdef __cplusplus
}
#endif

#endif /* ZELVANTO_PLUGIN_ABI_H */
