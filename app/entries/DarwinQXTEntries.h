#pragma once

#include "EntryObject.h"

#include "runtime/MemoryBlock.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

#include <cstdint>
#include <string_view>

// sysctl by name and memory statistics (companion plug-in, through the entry table). A statistics
// object may be nil when the machine profile makes its getter fail; reading it then raises
// NilObjectException.
class DarwinVMStatisticsQXT : public EntryObject {
public:
    using EntryObject::EntryObject;
    int32_t Pagesize() const;
    int32_t FreePages() const;
    int32_t InactivePages() const;
    int32_t ActivePages() const;
    int32_t WiredPages() const;
};

class DarwinResourceUsageQXT : public EntryObject {
public:
    using EntryObject::EntryObject;
    uint32_t IntegralMaxResidentSetSize() const; // bytes
};

// The own process, as it is when the object is made.
class DarwinTaskInfoQXT : public EntryObject {
public:
    DarwinTaskInfoQXT();
    double ResidentSize() const;
    double VirtualSize() const;
    double PageIns() const;
};

namespace DarwinGlobalsQXT {

Ref<MemoryBlock> SystemControlNameToMIBQXT(std::string_view name);
// The raw value, or nil when it cannot be read.
Ref<MemoryBlock> SystemControlQXT(const Ref<MemoryBlock>& name);
DarwinVMStatisticsQXT GetDarwinVMStatisticsQXT();
DarwinResourceUsageQXT GetDarwinResourceUsageQXT();

} // namespace DarwinGlobalsQXT
