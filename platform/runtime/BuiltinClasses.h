#pragma once

class ClassRegistry;

// The host's own classes: the five exception classes and MemoryBlock.
void RegisterBuiltinClasses(ClassRegistry& registry);
