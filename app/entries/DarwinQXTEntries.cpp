/*
 * Implements the Darwin statistics wrappers and sysctl helpers through companion members. The
 * global getters adopt the host object their member returns. Each accessor then passes that handle
 * to a per-field member, so every read asks the host again and nothing is cached here.
 * DarwinTaskInfoQXT alone is made by creating its host class by name through the class registry,
 * not through a member.
 */
#include "DarwinQXTEntries.h"

#include "machine/CompanionMembers.h"
#include "runtime/ClassRegistry.h"
#include "runtime/EntryTable.h"

namespace {
using namespace zelvanto::machine::companion;
PluginEntry gNameToMIB{kSystemControlNameToMIB};
PluginEntry gSystemControl{kSystemControl};
PluginEntry gGetVMStatistics{kGetVMStatistics};
PluginEntry gGetResourceUsage{kGetResourceUsage};
PluginEntry gPagesize{kVMPagesize};
PluginEntry gFreePages{kVMFreePages};
PluginEntry gInactivePages{kVMInactivePages};
PluginEntry gActivePages{kVMActivePages};
PluginEntry gWiredPages{kVMWiredPages};
PluginEntry gIntegralMaxResidentSetSize{kIntegralMaxResidentSetSize};
PluginEntry gResidentSize{kTaskResidentSize};
PluginEntry gVirtualSize{kTaskVirtualSize};
PluginEntry gPageIns{kTaskPageIns};
} // namespace

int32_t DarwinVMStatisticsQXT::Pagesize() const { return gPagesize(Handle().Get()); }
int32_t DarwinVMStatisticsQXT::FreePages() const { return gFreePages(Handle().Get()); }
int32_t DarwinVMStatisticsQXT::InactivePages() const { return gInactivePages(Handle().Get()); }
int32_t DarwinVMStatisticsQXT::ActivePages() const { return gActivePages(Handle().Get()); }
int32_t DarwinVMStatisticsQXT::WiredPages() const { return gWiredPages(Handle().Get()); }

uint32_t DarwinResourceUsageQXT::IntegralMaxResidentSetSize() const
{
    return gIntegralMaxResidentSetSize(Handle().Get());
}

// The host object is made here, so its values are fixed when the wrapper is constructed.
DarwinTaskInfoQXT::DarwinTaskInfoQXT() : EntryObject(ClassRegistry::Instance().New("DarwinTaskInfoQXT")) {}
double DarwinTaskInfoQXT::ResidentSize() const { return gResidentSize(Handle().Get()); }
double DarwinTaskInfoQXT::VirtualSize() const { return gVirtualSize(Handle().Get()); }
double DarwinTaskInfoQXT::PageIns() const { return gPageIns(Handle().Get()); }

Ref<MemoryBlock> DarwinGlobalsQXT::SystemControlNameToMIBQXT(std::string_view name)
{
    // The name becomes a temporary host string that lives only for the call. The returned MIB
    // block is adopted and is the argument SystemControlQXT expects.
    return Ref<MemoryBlock>::Adopt(gNameToMIB(HostString::FromUTF8(name).Get()));
}

Ref<MemoryBlock> DarwinGlobalsQXT::SystemControlQXT(const Ref<MemoryBlock>& name)
{
    // The MIB block's raw pointer goes to the member, and the answer is adopted, so it carries a
    // single reference for the caller.
    return Ref<MemoryBlock>::Adopt(gSystemControl(name.Get()));
}

DarwinVMStatisticsQXT DarwinGlobalsQXT::GetDarwinVMStatisticsQXT()
{
    return DarwinVMStatisticsQXT(Ref<Object>::Adopt(gGetVMStatistics()));
}

DarwinResourceUsageQXT DarwinGlobalsQXT::GetDarwinResourceUsageQXT()
{
    return DarwinResourceUsageQXT(Ref<Object>::Adopt(gGetResourceUsage()));
}
