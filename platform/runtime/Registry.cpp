/*
 * Holds one process-wide registry: members keyed by their exact lookup text, and constant values
 * keyed by a lower-cased "owner.name". Both maps sit behind one mutex, which each public call
 * takes for its own lookup or insert. Insertions use try_emplace, so the first registration of a
 * key wins.
 */
#include "Registry.h"

#include "TextToolkit.h"

#include "log/DebugLog.h"

namespace {

std::string ConstantKey(std::string_view owner, std::string_view name)
{
    // Lower-cases the whole key, so ("Foo", "kBar") and ("FOO", "KBAR") both become "foo.kbar";
    // member texts, by contrast, must match exactly.
    return Text::Lower(std::string(owner) + "." + std::string(name));
}

} // namespace

Registry& Registry::Instance()
{
    static Registry registry;
    return registry;
}

bool Registry::AddMember(std::string text, void* function)
{
    // A null function is refused without a log entry.
    if (!function) return false;
    std::lock_guard lock(mutex_);
    auto [it, inserted] = members_.try_emplace(std::move(text), Member{function, nullptr});
    if (!inserted) System::DebugLog("Plug-in member registered twice, first kept: " + it->first);
    return inserted;
}

bool Registry::AddField(std::string text, const PropertyInfo* field)
{
    if (!field) return false;
    std::lock_guard lock(mutex_);
    auto [it, inserted] = members_.try_emplace(std::move(text), Member{nullptr, field});
    if (!inserted) System::DebugLog("Plug-in member registered twice, first kept: " + it->first);
    return inserted;
}

bool Registry::AddConstant(std::string_view owner, const ConstantInfo& constant)
{
    std::lock_guard lock(mutex_);
    auto [it, inserted] = constants_.try_emplace(ConstantKey(owner, constant.name), constant.value);
    if (!inserted) System::DebugLog("Plug-in constant registered twice, first kept: " + it->first);
    return inserted;
}

std::optional<Registry::Member> Registry::Find(std::string_view text) const
{
    std::lock_guard lock(mutex_);
    auto it = members_.find(std::string(text));
    if (it == members_.end()) return std::nullopt;
    return it->second;
}

void* Registry::FindFunction(std::string_view text) const
{
    std::optional<Member> m = Find(text);
    // A plain field entry has no function, so it gives nullptr here just as an unknown text does.
    return m ? m->function : nullptr;
}

std::optional<std::string> Registry::ConstantText(std::string_view owner, std::string_view name) const
{
    std::lock_guard lock(mutex_);
    auto it = constants_.find(ConstantKey(owner, name));
    if (it == constants_.end()) return std::nullopt;
    return it->second;
}

std::optional<int64_t> Registry::ConstantValue(std::string_view owner, std::string_view name) const
{
    std::optional<std::string> text = ConstantText(owner, name);
    // ConstantText's lock is already released when the text is parsed.
    return text ? ParseConstant(*text) : std::nullopt;
}

std::optional<int64_t> Registry::ParseConstant(std::string_view text)
{
    // The hex path needs more than the two prefix characters. "&hFF" gives 255, and
    // "&hFFFFFFFFFFFFFFFF" parses as a uint64 and converts to -1.
    bool hex = text.size() > 2 && text[0] == '&' && (text[1] == 'h' || text[1] == 'H');
    if (hex) {
        const std::optional<uint64_t> value = Text::WholeNumber<uint64_t>(text.substr(2), 16);
        if (!value) return std::nullopt;
        return static_cast<int64_t>(*value);
    }
    return Text::WholeNumber<int64_t>(text);
}
