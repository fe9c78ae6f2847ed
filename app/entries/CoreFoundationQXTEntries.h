/*
 * Declares the CoreFoundation wrappers as EntryObject subclasses that inherit its handle
 * constructor, so each is a single host reference that may be nil. Free functions make a URL from
 * a FolderItem, and a bundle from either a URL or a FolderItem.
 */
#pragma once

#include "EntryObject.h"

#include "services/FolderItem.h"

#include <string>

// The CoreFoundation wrappers (companion plug-in, through the entry table).
class CFStringQXT : public EntryObject {
public:
    using EntryObject::EntryObject;
    std::string Str() const;
};

class CFURLQXT : public EntryObject {
public:
    using EntryObject::EntryObject;
    Ref<FolderItem> file() const;
};

class CFBundleQXT : public EntryObject {
public:
    using EntryObject::EntryObject;
    CFURLQXT ExecutableFile() const;
    CFStringQXT Identifier() const;
};

namespace CFURLGlobalsQXT {
CFURLQXT NewCFURLQXTFile(const Ref<FolderItem>& f);
} // namespace CFURLGlobalsQXT

namespace CFBundleGlobalsQXT {
CFBundleQXT CreateBundleQXT(const CFURLQXT& url);
CFBundleQXT CreateBundleQXT(const Ref<FolderItem>& file);
} // namespace CFBundleGlobalsQXT
