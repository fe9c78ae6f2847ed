// The commands of CLCommandQueueQXT that move memory: buffers and images read, written, copied,
// mapped and unmapped. Each takes the queue object first and its Order last (a short form passes
// an empty Order and blocks where the command has a blocking flag).
#pragma once

#include <cstdint>

#include "QueueCommand.h"
#include "plugin_abi.h"

namespace corvalin {

using Integer = std::intptr_t;

void readBuffer(REALobject self, REALobject buffer, cl_bool blocking, Integer offset, Integer size, REALmemoryBlock mem,
                Order order);
void writeBuffer(REALobject self, REALobject buffer, cl_bool blocking, Integer offset, Integer size,
                 REALmemoryBlock mem, Order order);
void copyBuffer(REALobject self, REALobject source, REALobject dest, Integer sourceOffset, Integer destOffset,
                Integer size, Order order);

// Origins and regions as X, Y, Z (width, height, depth).
struct Box {
    Integer x, y, z;
};
void readImage(REALobject self, REALobject image, cl_bool blocking, Box origin, Box region, Integer rowPitch,
               Integer slicePitch, REALmemoryBlock mem, Order order);
void writeImage(REALobject self, REALobject image, cl_bool blocking, Box origin, Box region, Integer rowPitch,
                Integer slicePitch, REALmemoryBlock mem, Order order);
void copyImage(REALobject self, REALobject source, REALobject dest, Box sourceOrigin, Box destOrigin, Box region,
               Order order);
void copyImageToBuffer(REALobject self, REALobject image, REALobject buffer, Box sourceOrigin, Box region,
                       Integer destOffset, Order order);
void copyBufferToImage(REALobject self, REALobject buffer, REALobject image, Integer sourceOffset, Box destOrigin,
                       Box region, Order order);

// The mapped region as a memory block that views it, or nil.
REALmemoryBlock mapBuffer(REALobject self, REALobject buffer, cl_bool blocking, Integer mapFlags, Integer offset,
                          Integer size, Order order);
REALmemoryBlock mapImage(REALobject self, REALobject image, cl_bool blocking, Integer mapFlags, Box origin, Box region,
                         Integer* rowPitch, Integer* slicePitch, Order order);
void unmapMemObject(REALobject self, REALobject memory, REALmemoryBlock mem, Order order);

} // namespace corvalin
