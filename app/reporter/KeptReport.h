#pragma once

#include <cstddef>
#include <string_view>

// A crash report kept in a file where no form can show it: the report text as Save... writes it,
// with what the crashed process handed over, in the user's state folder ($XDG_STATE_HOME/Zelvanto,
// else ~/.local/state/Zelvanto, made when missing), named "<app>_<YYYY-MM-DD-HHMMSS>_<process>.txt"
// (UTC, so the names sort by date), written whole or not at all.
//
// Prepare() does what may allocate; Keep() runs in signal context: plain system calls into static
// buffers, no allocation, no locks.
namespace KeptReport {

// The folder (its deepest part that exists, opened), the app's name, the executable's path and a
// spare descriptor for a process whose descriptors have run out. Idempotent; later calls keep what
// the first prepared.
void Prepare();

// What the crashed process handed over; stack holds frames lines. images: where its code was
// mapped, which makes raw addresses readable ("" when the stack is named).
struct Crash {
    std::string_view reason;
    long processId = 0;
    long objectCount = 0;
    const std::string_view* stack = nullptr;
    std::size_t frames = 0;
    std::string_view images;
};

// Writes the report and names its path on standard error and in the system log; false, said there
// too, when it could not be kept. One report at a time: a call while another runs keeps nothing.
bool Keep(const Crash& crash) noexcept;
// The same with the stack as raw return addresses, and this process's code mappings beside them.
bool Keep(std::string_view reason, long processId, long objectCount, void* const* frames, int count) noexcept;

} // namespace KeptReport
