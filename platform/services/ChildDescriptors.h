// What a child process keeps of this process's descriptors. The web engine, the toolkit and libraries
// open descriptors without close-on-exec (sockets, shared memory, pipes); a tool that parses untrusted
// input must hold none of them.
#pragma once

namespace ChildDescriptors {

// Called in the child between fork and exec: every descriptor from 3 on closes at exec, except
// handed (-1: none), which the child is given on purpose. Only system calls, no allocation: the
// parent may have had other threads inside malloc when it forked.
void KeepOnlyStandard(int handed = -1) noexcept;

} // namespace ChildDescriptors
