#pragma once

#include "machine/UnderRoot.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/RegularFile.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The framework's file or folder: a path on this machine, which may or may not exist. Host class
// "FolderItem", so companions take it as an object. Nothing here follows a symbolic link: a link is
// an item of its own, never a folder, and a walk never goes through it. An item on the Mac's disk is
// reached as the Mac would reach it: links in the folders above it lead where they would on the Mac,
// never off the disk.
class FolderItem : public Object {
public:
    using Time = std::chrono::system_clock::time_point;

    // An item for an absolute path; relative paths are taken from the working folder.
    static Ref<FolderItem> Make(const std::filesystem::path& path);
    // A Mac path ("/Applications"), resolved under the machine's root folder.
    static Ref<FolderItem> FromMacPath(std::string_view macPath);
    // Index 0 is the machine's root folder (a profile's root, or "/"); there are no others: nil.
    static Ref<FolderItem> Volume(int index);

    // The enclosing folder; nil for the machine's root folder and for "/".
    Ref<FolderItem> Parent() const;
    // The item of that name inside this folder, existing or not; nil for a name with "/" or "..".
    Ref<FolderItem> Child(std::string_view name) const;

    // The folder's entries in byte order of their names, counted from 1. Count reads the folder
    // again; Item reads it only when it was not read yet. Item outside 1..Count is nil.
    int Count() const;
    Ref<FolderItem> Item(int index) const;
    Ref<FolderItem> TrueItem(int index) const { return Item(index); }

    bool Exists() const;
    bool Directory() const;
    bool Visible() const; // the name does not begin with "."
    std::string Name() const;
    std::string DisplayName() const; // the name, without ".app" for an application bundle
    // The classic four-character file type, kept in the user extended attribute "user.mactype";
    // empty when there is none.
    std::string MacType() const;
    static std::string MacTypeAt(const std::filesystem::path& path); // the same for any path, on any thread
    bool SetMacType(std::string_view type) const;
    std::int64_t Length() const; // bytes of a file, 0 for anything else
    std::optional<Time> ModificationDate() const;
    std::optional<Time> CreationDate() const;
    bool Delete() const; // a file, a link, or an empty folder
    // The item opened with open(2)'s flags; a link leads where it would on the Mac.
    zelvanto::machine::Descriptor Open(int flags) const;
    // Where the item lies on this machine, every link on the way to it resolved (as Open resolves
    // them), the item itself not: for programs that take a path and would resolve it as the host does.
    std::optional<std::filesystem::path> RealPath() const;
    // The whole file, read as RegularFile reads it.
    RegularFile Read(std::size_t maxBytes) const;

    std::string POSIXPath() const; // "/Users/anna/Rechnung.pdf"
    std::string ShellPath() const; // the POSIX path quoted for a shell command line
    std::string URLPath() const;   // "file:///Users/anna/Neuer%20Ordner/" (folders end in "/")

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
    mutable std::optional<std::vector<std::string>> entries_;
};
