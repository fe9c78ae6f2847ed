/*
 * Turns the word records that plug-ins hand over into Registry entries and, for classes, a
 * ClassInfo. Each record is checked first: its name and layout version, then every table's count
 * through TableAt. Only after that are methods, property accessors or plain fields, constants and
 * hooks added to the Registry, keyed as "Owner.member". A class is added to the class registry
 * before its members, and the host then writes the instance data offset and each event id back
 * into the plug-in's own record words. A bad entry inside a table is logged and costs only itself,
 * while an oversized table refuses the whole record.
 */
#include "PluginRecords.h"

#include "ClassRegistry.h"
#include "Registry.h"
#include "log/DebugLog.h"

#include <list>
#include <optional>
#include <string>

namespace {

// Record sizes in words: layout 9 uses the short prefix of each record.
struct Layout {
    // Stride in words between consecutive records of each table kind; TableAt stores one of these
    // as Table::stride.
    std::size_t property, method, event, constant;
};

// Accepts the old layout version and each version from 10 up to kREALLayoutNewest; any other
// version yields nullopt, so the strides are unknown and the caller refuses the record.
std::optional<Layout> LayoutOf(REALword version)
{
    if (version == kREALLayoutOld) return Layout{kPropertyWordsOld, kMethodWordsOld, kEventWordsOld, kConstantWordsOld};
    if (version >= 10 && version <= kREALLayoutNewest)
        return Layout{kPropertyWordsNew, kMethodWordsNew, kEventWordsNew, kConstantWordsNew};
    return std::nullopt;
}

// Reads a record word as a C string pointer; a zero word gives nullptr, which the callers check
// before use.
const char* Text(REALword word) { return reinterpret_cast<const char*>(word); }

// A table of records; a nil table counts as empty whatever its count says.
struct Table {
    REALword* base = nullptr;
    std::size_t count = 0;
    std::size_t stride = 0;
    // Record i starts i * stride words past base, so with a stride of 9, record 2 starts at base +
    // 18; a stride that does not match the layout would read later records out of step.
    REALword* operator[](std::size_t i) const { return base + i * stride; }
};

// Upper bound on a table's declared count; a larger count refuses the whole record rather than
// walking that far past base.
constexpr REALword kMaxTableCount = 100000;

std::optional<Table> TableAt(const REALword* record, int tableWord, int countWord, std::size_t stride,
                             const std::string& owner)
{
    auto* base = reinterpret_cast<REALword*>(record[tableWord]);
    REALword count = record[countWord];
    // The count is only trusted when the table pointer is set: a nil base gives an empty table
    // however large its count word is, and such a record is not refused.
    if (!base) return Table{};
    if (count > kMaxTableCount) {
        System::DebugLog("Plug-in record of " + owner + ": table of " + std::to_string(count) + " entries refused");
        return std::nullopt;
    }
    return Table{base, static_cast<std::size_t>(count), stride};
}

// "kName = value" -> name and value text.
std::optional<ConstantInfo> ParseConstantDeclaration(const char* declaration)
{
    if (!declaration) return std::nullopt;
    std::string_view text(declaration);
    // Splits at the first '=' and trims only spaces: " kLimit = &h10 " gives name "kLimit" and
    // value "&h10", and "a = b = c" gives value "b = c". An empty value is kept, but no '=' or an
    // empty name gives nullopt.
    auto eq = text.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    auto trim = [](std::string_view s) {
        while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
        while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
        return std::string(s);
    };
    ConstantInfo c{trim(text.substr(0, eq)), trim(text.substr(eq + 1))};
    if (c.name.empty()) return std::nullopt;
    return c;
}

void AddMethods(const Table& methods, const std::string& owner)
{
    for (std::size_t i = 0; i < methods.count; ++i) {
        const REALword* m = methods[i];
        const char* declaration = Text(m[kMethodWordDeclaration]);
        // A method needs both its declaration and its function word; one missing either is logged
        // and skipped, and the rest of the table is still registered.
        if (!declaration || !m[kMethodWordFunction]) {
            System::DebugLog("Plug-in method of " + owner + " without declaration or function skipped");
            continue;
        }
        // The key is the owner, a dot, then the declaration text verbatim; if the key is already
        // taken, Registry keeps the first entry.
        Registry::Instance().AddMember(owner + "." + declaration, reinterpret_cast<void*>(m[kMethodWordFunction]));
    }
}

void AddConstants(const Table& constants, const std::string& owner, std::vector<ConstantInfo>* keep)
{
    for (std::size_t i = 0; i < constants.count; ++i) {
        const char* declaration = Text(constants[i][kConstantWordDeclaration]);
        std::optional<ConstantInfo> c = ParseConstantDeclaration(declaration);
        if (!c) {
            System::DebugLog("Plug-in constant of " + owner +
                             " not understood: " + (declaration ? declaration : "(nil)"));
            continue;
        }
        Registry::Instance().AddConstant(owner, *c);
        // keep collects every parsed constant for the class's ClassInfo, including one that
        // Registry refused as a duplicate, since AddConstant's result is not checked.
        if (keep) keep->push_back(*c);
    }
}

// Properties of a class (dataSize > 0 allows plain fields) or a module (no instance data).
std::vector<PropertyInfo> ReadProperties(const Table& table, const std::string& owner, std::size_t dataOffset,
                                         std::size_t dataSize)
{
    std::vector<PropertyInfo> props;
    for (std::size_t i = 0; i < table.count; ++i) {
        const REALword* r = table[i];
        PropertyInfo p;
        const char* name = Text(r[kPropertyWordName]);
        const char* type = Text(r[kPropertyWordType]);
        if (!name || !type) {
            System::DebugLog("Plug-in property of " + owner + " without name or type skipped");
            continue;
        }
        p.name = name;
        p.type = type;
        // A property is a plain field only when both its getter and setter words hold
        // kREALPlainField. Its offset is relative to the class's own data and must lie below
        // dataSize: with dataSize 8, offset 4 is kept as dataOffset + 4 and offset 8 is skipped.
        // With dataSize 0, as for modules, every plain field is skipped.
        if (r[kPropertyWordGetter] == kREALPlainField && r[kPropertyWordSetter] == kREALPlainField) {
            REALword offset = r[kPropertyWordFieldOffset];
            if (offset >= dataSize) {
                System::DebugLog("Plug-in field " + owner + "." + p.name + " lies outside the instance data");
                continue;
            }
            p.plainField = true;
            p.fieldOffset = dataOffset + offset;
        } else {
            // When only one side holds kREALPlainField, that side becomes nullptr, leaving a
            // read-only or write-only property.
            auto accessor = [](REALword w) { return w == kREALPlainField ? nullptr : reinterpret_cast<void*>(w); };
            p.getter = accessor(r[kPropertyWordGetter]);
            p.setter = accessor(r[kPropertyWordSetter]);
        }
        props.push_back(std::move(p));
    }
    return props;
}

void AddPropertyMembers(const std::vector<PropertyInfo>& props, const std::string& owner)
{
    Registry& registry = Registry::Instance();
    for (const PropertyInfo& p : props) {
        std::string prefix = owner + "." + p.name;
        if (p.plainField) {
            // A plain field is bound under both ".Get" and ".Set" to the same PropertyInfo, and
            // the registry keeps that pointer, so props must outlive these entries.
            registry.AddField(prefix + ".Get", &p);
            registry.AddField(prefix + ".Set", &p);
            continue;
        }
        // A null accessor gets no entry at all.
        if (p.getter) registry.AddMember(prefix + ".Get", p.getter);
        if (p.setter) registry.AddMember(prefix + ".Set", p.setter);
    }
}

// The properties of every registered module, for the life of the process: the registry points into
// them until its very end, so they are never destroyed (a list, so none ever moves).
std::list<std::vector<PropertyInfo>>& ModuleProperties()
{
    // Allocated and never deleted, so no destructor runs at process exit; a list keeps each vector
    // at a fixed address as more are added.
    static auto* kept = new std::list<std::vector<PropertyInfo>>;
    return *kept;
}

} // namespace

const ClassInfo* ClassRegistry::RegisterPluginClass(REALword* record)
{
    if (!record) return nullptr;
    const char* name = Text(record[kClassWordName]);
    // Name and version are checked first, because without a known layout the table strides are
    // unknown and nothing else in the record can be read.
    std::optional<Layout> layout = LayoutOf(record[kClassWordVersion]);
    if (!name || !layout) {
        System::DebugLog(std::string("Plug-in class record refused: ") + (name ? name : "(no name)") + ", layout " +
                         std::to_string(record[kClassWordVersion]));
        return nullptr;
    }
    auto info = std::make_unique<ClassInfo>();
    info->name = name;
    info->layout = static_cast<int>(record[kClassWordVersion]);
    // A superclass named by the record must already be registered; a zero word means the class has
    // no superclass.
    if (const char* superName = Text(record[kClassWordSuperName])) {
        info->super = Find(superName);
        if (!info->super) {
            System::DebugLog(info->name + " not registered: unknown superclass " + superName);
            return nullptr;
        }
    }
    // Instance data is stacked: a subclass's data starts where its superclass's ends, and a root
    // class's data starts at Object::InstanceDataOffset(). For example, with a superclass at that
    // offset using 16 bytes, base lies 16 bytes further and at most kInstanceDataCapacity - 16
    // bytes remain.
    std::size_t base = info->super ? info->super->dataOffset + info->super->dataSize : Object::InstanceDataOffset();
    info->dataSize = record[kClassWordDataSize];
    info->dataOffset = base;
    std::size_t end = Object::InstanceDataOffset() + Object::kInstanceDataCapacity;
    // Comparing against end - base, rather than checking whether base + dataSize exceeds end,
    // keeps a huge size word from wrapping the sum.
    if (info->dataSize > end - base) {
        System::DebugLog(info->name + " not registered: needs " + std::to_string(info->dataSize) +
                         " bytes of instance data, the host has " + std::to_string(end - base));
        return nullptr;
    }
    info->constructor = reinterpret_cast<ClassInfo::Hook>(record[kClassWordConstructor]);
    info->destructor = reinterpret_cast<ClassInfo::Hook>(record[kClassWordDestructor]);

    // All six tables are validated before anything is added, so a refused count leaves neither the
    // class nor any of its members registered.
    auto props = TableAt(record, kClassWordProperties, kClassWordPropertyCount, layout->property, info->name);
    auto props2 = TableAt(record, kClassWordProperties2, kClassWordProperty2Count, layout->property, info->name);
    auto methods = TableAt(record, kClassWordMethods, kClassWordMethodCount, layout->method, info->name);
    auto shared = TableAt(record, kClassWordSharedMethods, kClassWordSharedMethodCount, layout->method, info->name);
    auto events = TableAt(record, kClassWordEvents, kClassWordEventCount, layout->event, info->name);
    auto constants = TableAt(record, kClassWordConstants, kClassWordConstantCount, layout->constant, info->name);
    if (!props || !props2 || !methods || !shared || !events || !constants) return nullptr;

    info->properties = ReadProperties(*props, info->name, info->dataOffset, info->dataSize);
    for (PropertyInfo& p : ReadProperties(*props2, info->name, info->dataOffset, info->dataSize))
        info->properties.push_back(std::move(p));
    // Each event slot gets an EventInfo even without a declaration, so added->events[i] stays
    // aligned with table entry i when the ids are written back below.
    for (std::size_t i = 0; i < events->count; ++i) {
        const char* declaration = Text((*events)[i][kEventWordDeclaration]);
        auto event = std::make_unique<EventInfo>();
        event->declaration = declaration ? declaration : "";
        info->events.push_back(std::move(event));
    }
    // The owner pointers can be set before Add, because moving the unique_ptr keeps the ClassInfo
    // at the same address.
    for (PropertyInfo& p : info->properties) p.owner = info.get();
    for (auto& e : info->events) e->owner = info.get();

    // The name is copied here because info is moved into Add on the next line.
    const std::string owner = info->name;
    const ClassInfo* added = Add(std::move(info));
    // On a null result, nothing has been written into the record or the Registry yet.
    if (!added) return nullptr;

    // The host's answers to the plug-in: where its data lies, and the id of each event.
    record[kClassWordDataOffset] = added->dataOffset;
    // Each event's id word receives the address of its EventInfo, which the class registry now
    // owns.
    for (std::size_t i = 0; i < events->count; ++i)
        (*events)[i][kEventWordId] = reinterpret_cast<REALword>(added->events[i].get());

    Registry& registry = Registry::Instance();
    // Members are registered only after the class itself has been accepted.
    AddMethods(*methods, owner);
    AddMethods(*shared, owner);
    AddPropertyMembers(added->properties, owner);
    if (added->constructor) registry.AddMember(owner + ".__init", reinterpret_cast<void*>(added->constructor));
    if (added->destructor) registry.AddMember(owner + ".__exit", reinterpret_cast<void*>(added->destructor));
    std::vector<ConstantInfo> kept;
    // The class's constants are taken from keep and attached after registration.
    AddConstants(*constants, owner, &kept);
    const_cast<ClassInfo*>(added)->constants = std::move(kept);
    return added;
}

namespace PluginRecords {

bool RegisterModule(REALword* record)
{
    if (!record) return false;
    const char* name = Text(record[kModuleWordName]);
    std::optional<Layout> layout = LayoutOf(record[kModuleWordVersion]);
    // The same name and layout checks as for a class record.
    if (!name || !layout) {
        System::DebugLog(std::string("Plug-in module record refused: ") + (name ? name : "(no name)"));
        return false;
    }
    const std::string owner = name;
    auto methods = TableAt(record, kModuleWordMethods, kModuleWordMethodCount, layout->method, owner);
    auto constants = TableAt(record, kModuleWordConstants, kModuleWordConstantCount, layout->constant, owner);
    auto props = TableAt(record, kModuleWordProperties, kModuleWordPropertyCount, layout->property, owner);
    if (!methods || !constants || !props) return false;
    // Tables at words 8 and 10 are only logged, and only when both the pointer and the count are
    // set; the module is still registered.
    if ((record[kModuleWordTable8] && record[kModuleWordTable8Count]) ||
        (record[kModuleWordTable10] && record[kModuleWordTable10Count]))
        System::DebugLog("Plug-in module " + owner + ": tables at words 8 and 10 are not supported, ignored");

    AddMethods(*methods, owner);
    // A method flagged as global is also bound by its declaration alone.
    for (std::size_t i = 0; i < methods->count; ++i) {
        const REALword* m = (*methods)[i];
        // Such a method ends up under both "Owner.declaration" (from AddMethods) and its bare
        // declaration; if another record already took the bare text, the first entry stays.
        if ((m[kMethodWordFlags] & kMethodFlagGlobal) && m[kMethodWordDeclaration] && m[kMethodWordFunction])
            Registry::Instance().AddMember(Text(m[kMethodWordDeclaration]),
                                           reinterpret_cast<void*>(m[kMethodWordFunction]));
    }
    AddConstants(*constants, owner, nullptr);
    // Module properties have no instance data: accessors only. The registry points into them.
    AddPropertyMembers(ModuleProperties().emplace_back(ReadProperties(*props, owner, 0, 0)), owner);
    return true;
}

bool RegisterMethod(REALword* record)
{
    if (!record || !record[kMethodWordDeclaration] || !record[kMethodWordFunction]) {
        System::DebugLog("Plug-in global method without declaration or function refused");
        return false;
    }
    // Returns false also when the declaration is already registered, since AddMember keeps the
    // first entry.
    return Registry::Instance().AddMember(Text(record[kMethodWordDeclaration]),
                                          reinterpret_cast<void*>(record[kMethodWordFunction]));
}

} // namespace PluginRecords
