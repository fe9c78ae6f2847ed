// A call through the plug-in entry table against a direct call of the same native function.
#include "runtime/ClassRegistry.h"
#include "runtime/EntryTable.h"
#include "runtime/Registry.h"

#include <benchmark/benchmark.h>

namespace {

// Kept out of line so both paths pay for a real call.
__attribute__((noinline)) intptr_t Scale(REALobject obj, intptr_t x)
{
    // Passing obj through DoNotOptimize makes the object argument count, so neither path can drop
    // it.
    benchmark::DoNotOptimize(obj);
    return x * 3;
}

__attribute__((noinline)) intptr_t AddNumbers(intptr_t a, intptr_t b) { return a + b; }

PluginEntry<intptr_t(REALobject, intptr_t)> ScaleEntry{"BenchQXT.Scale(x as Integer) as Integer"};
PluginEntry<intptr_t(intptr_t, intptr_t)> AddEntry{"BenchQXT.Add(a as Integer, b as Integer) as Integer"};

void Bind()
{
    // The function-local static runs this lambda once, on the first Bind, so later entry-table
    // benchmarks reuse the same registration and fill.
    static bool bound = [] {
        Registry::Instance().AddMember(ScaleEntry.Text(), reinterpret_cast<void*>(&Scale));
        Registry::Instance().AddMember(AddEntry.Text(), reinterpret_cast<void*>(&AddNumbers));
        EntryTable::Fill();
        return true;
    }();
    benchmark::DoNotOptimize(bound);
}

void BM_DirectCall_Object(benchmark::State& state)
{
    Ref<Object> obj = ClassRegistry::Instance().New("RuntimeException");
    intptr_t x = 1;
    for (auto _ : state) {
        // Masking keeps x below 65536, so x * 3 stays under 196608 and cannot overflow; x also
        // feeds the next call, so no call can be skipped.
        x = Scale(obj.Get(), x) & 0xFFFF;
        benchmark::DoNotOptimize(x);
    }
}

void BM_EntryTableCall_Object(benchmark::State& state)
{
    // Only the entry path needs Bind; the direct benchmark calls Scale without it.
    Bind();
    Ref<Object> obj = ClassRegistry::Instance().New("RuntimeException");
    intptr_t x = 1;
    for (auto _ : state) {
        x = ScaleEntry(obj.Get(), x) & 0xFFFF;
        benchmark::DoNotOptimize(x);
    }
}

void BM_DirectCall_Integers(benchmark::State& state)
{
    intptr_t x = 1;
    for (auto _ : state) {
        // x counts 1, 2, … 65535, then 65536 & 0xFFFF wraps it back to 0.
        x = AddNumbers(x, 1) & 0xFFFF;
        benchmark::DoNotOptimize(x);
    }
}

void BM_EntryTableCall_Integers(benchmark::State& state)
{
    Bind();
    intptr_t x = 1;
    for (auto _ : state) {
        x = AddEntry(x, 1) & 0xFFFF;
        benchmark::DoNotOptimize(x);
    }
}

} // namespace

BENCHMARK(BM_DirectCall_Object);
BENCHMARK(BM_EntryTableCall_Object);
BENCHMARK(BM_DirectCall_Integers);
BENCHMARK(BM_EntryTableCall_Integers);
BENCHMARK_MAIN();
