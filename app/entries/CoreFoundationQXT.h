#pragma once

#include "services/FolderItem.h"

#include <string>

// The CoreFoundation wrappers (companion plug-in, through the entry table). Each holds a reference to
// its host object; a nil one answers false to operator bool.
class CFStringQXT {
public:
    explicit CFStringQXT(Ref<Object> handle) : handle_(std::move(handle)) {}
    explicit operator bool() const { return bool(handle_); }
    std::string Str() const;

private:
    Ref<Object> handle_;
};

class CFURLQXT {
public:
    explicit CFURLQXT(Ref<Object> handle) : handle_(std::move(handle)) {}
    explicit operator bool() const { return bool(handle_); }
    Ref<FolderItem> file() const;
    const Ref<Object>& Handle() const { return handle_; }

private:
    Ref<Object> handle_;
};

class CFBundleQXT {
public:
    explicit CFBundleQXT(Ref<Object> handle) : handle_(std::move(handle)) {}
    explicit operator bool() const { return bool(handle_); }
    CFURLQXT ExecutableFile() const;
    CFStringQXT Identifier() const;

private:
    Ref<Object> handle_;
};

namespace CFURLGlobalsQXT {
CFURLQXT NewCFURLQXTFile(const Ref<FolderItem>& f);
} // namespace CFURLGlobalsQXT

namespace CFBundleGlobalsQXT {
CFBundleQXT CreateBundleQXT(const CFURLQXT& url);
CFBundleQXT CreateBundleQXT(const Ref<FolderItem>& file);
} // namespace CFBundleGlobalsQXT
