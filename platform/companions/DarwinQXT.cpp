/*
 * Backs the Darwin companion classes with the current machine's values. sysctl names and values
 * travel through memory blocks: a name becomes an address block of int32 parts, and an address
 * block becomes a value block. VM statistics, resource usage and task info are copied into objects
 * when those are made, and the getters read only those copies, narrowing them with Saturate or
 * widening them to double. Task info is filled by its registered constructor, so the profile can
 * force its construction to fail.
 */
#include "Member.h"
#include "Registrations.h"

#include "runtime/HostString.h"
#include "runtime/MemoryBlock.h"

#include <cstring>

using namespace Companion;
namespace machine = zelvanto::machine;

namespace {

// Snapshots taken when the object is made; the properties never change afterwards.
struct VMStatisticsObject : Object {
    machine::VMStatistics values;
};
struct ResourceUsageObject : Object {
    machine::ResourceUsage values;
};
struct TaskInfoObject : Object {
    machine::TaskInfo values;
};

// A zero size skips the memcpy, so an empty value needs no readable bytes.
REALmemoryBlock Block(const void* bytes, std::size_t size)
{
    Ref<MemoryBlock> block = MemoryBlock::New(size);
    if (size) std::memcpy(block->Ptr(), bytes, size);
    return block.Release();
}

REALmemoryBlock SystemControlNameToMIB(REALstring name)
{
    const auto address = Mac().sysctlAddress(HostString::ToUTF8(name));
    if (!address) return nullptr;
    // Copies the int32 parts as they lie in memory: three parts give a 12-byte block.
    return Block(address->data(), address->size() * sizeof(std::int32_t));
}

// The address block holds little-endian Int32 parts; a value that cannot be read is nil.
REALmemoryBlock SystemControl(REALmemoryBlock address)
{
    if (!address) throw NilObjectException("The sysctl address is nil");
    const intptr_t size = address->Size();
    const auto* bytes = static_cast<const unsigned char*>(address->Ptr());
    std::vector<std::int32_t> parts;
    // Only whole four-byte groups count, so a 10-byte block gives two parts. Bytes 01 00 00 00
    // give part 1. The top byte is widened to unsigned before its shift by 24, so a byte such as
    // 0x80 is not shifted into an int's sign bit.
    for (intptr_t i = 0; i + 4 <= size; i += 4)
        parts.push_back(static_cast<std::int32_t>(bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 |
                                                  static_cast<std::uint32_t>(bytes[i + 3]) << 24));
    const auto value = Mac().sysctlValue(parts);
    if (!value) return nullptr;
    return Block(value->data(), value->size());
}

// Nil when the machine cannot give its statistics.
REALobject GetVMStatistics()
{
    const auto values = Mac().vmStatistics();
    if (!values) return nullptr;
    Ref<VMStatisticsObject> stats = New<VMStatisticsObject>("DarwinVMStatisticsQXT");
    stats->values = *values;
    return stats.Release();
}

REALobject GetResourceUsage()
{
    // Unlike the VM statistics, resource usage has no nil case here, so this object is always
    // made.
    Ref<ResourceUsageObject> usage = New<ResourceUsageObject>("DarwinResourceUsageQXT");
    usage->values = Mac().resourceUsage();
    return usage.Release();
}

int32_t Pagesize(REALobject o) { return Saturate<int32_t>(Self<VMStatisticsObject>(o).values.pageSize); }
int32_t FreePages(REALobject o) { return Saturate<int32_t>(Self<VMStatisticsObject>(o).values.freePages); }
int32_t InactivePages(REALobject o) { return Saturate<int32_t>(Self<VMStatisticsObject>(o).values.inactivePages); }
int32_t ActivePages(REALobject o) { return Saturate<int32_t>(Self<VMStatisticsObject>(o).values.activePages); }
int32_t WiredPages(REALobject o) { return Saturate<int32_t>(Self<VMStatisticsObject>(o).values.wiredPages); }

uint32_t IntegralMaxResidentSetSize(REALobject o)
{
    return Saturate<uint32_t>(Self<ResourceUsageObject>(o).values.maxResidentBytes);
}

// Task values come back as double and are not narrowed to an integer type.
double ResidentSize(REALobject o) { return static_cast<double>(Self<TaskInfoObject>(o).values.residentBytes); }
double VirtualSize(REALobject o) { return static_cast<double>(Self<TaskInfoObject>(o).values.virtualBytes); }
double PageIns(REALobject o) { return static_cast<double>(Self<TaskInfoObject>(o).values.pageIns); }

// A task-info object holds the own process's values as soon as it exists. A failure the profile
// forces on its constructor is raised from here, and the construction fails with it.
Object* NewTaskInfo()
{
    // Built with new because the registry calls this as the class's constructor; when a failure is
    // forced or taskInfo throws, the values stay default.
    auto* info = new TaskInfoObject();
    try {
        // A forced failure has already set its outcome, and taskInfo is then not read.
        if (!ForcedConstructionFailure(zelvanto::machine::companion::kTaskInfoClass)) info->values = Mac().taskInfo();
    } catch (...) {
        // A C++ exception from taskInfo becomes the host's pending exception instead of leaving
        // this constructor.
        HostServices::RaiseCurrentException();
    }
    return info;
}

} // namespace

void Companion::RegisterDarwin()
{
    using namespace zelvanto::machine::companion;
    RegisterClass<VMStatisticsObject>("DarwinVMStatisticsQXT");
    RegisterClass<ResourceUsageObject>("DarwinResourceUsageQXT");
    // Registered with NewTaskInfo as its constructor rather than through RegisterClass, so that
    // function fills each new object.
    ClassRegistry::Instance().RegisterHostClass(kTaskInfoClass, "", &NewTaskInfo);
    Add<kSystemControlNameToMIB, SystemControlNameToMIB>();
    Add<kSystemControl, SystemControl>();
    Add<kGetVMStatistics, GetVMStatistics>();
    Add<kGetResourceUsage, GetResourceUsage>();
    Add<kVMPagesize, Pagesize>();
    Add<kVMFreePages, FreePages>();
    Add<kVMInactivePages, InactivePages>();
    Add<kVMActivePages, ActivePages>();
    Add<kVMWiredPages, WiredPages>();
    Add<kIntegralMaxResidentSetSize, IntegralMaxResidentSetSize>();
    Add<kTaskResidentSize, ResidentSize>();
    Add<kTaskVirtualSize, VirtualSize>();
    Add<kTaskPageIns, PageIns>();
}
