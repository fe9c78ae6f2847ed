// Memory a plug-in hands the host when it registers: records and tables the host reads for as long
// as the library is loaded. Every block stays linked into one list rooted in a global, so it is
// held for the process's life (and a leak checker sees it held, not lost).
#pragma once

#include <cstddef>

// Zero-filled; nullptr when count * size overflows or memory is short.
void* KeptCalloc(std::size_t count, std::size_t size);
char* KeptStrdup(const char* text);
// Gives back a block of a registration that failed; nullptr is ignored.
void KeptFree(void* block);
