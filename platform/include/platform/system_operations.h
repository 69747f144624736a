// The system service's operations, each written once: the System interface
// declares them from this list, and each host, fake and wrapper declares its
// overrides from it (platform/operations.h), so that an operation is added in
// one place. A file that includes the list defines
// PLATFORM_OPERATION(Ret, Name, (parameters), (arguments)) first. No include
// guard: each inclusion expands the list again.

// Millisecond clock of the multimedia timer: 32 bits, wraps.
PLATFORM_OPERATION(uint32_t, Milliseconds, (), ())
// High-resolution counter and its ticks per second.
PLATFORM_OPERATION(uint64_t, Counter, (), ())
PLATFORM_OPERATION(uint64_t, CounterFrequency, (), ())
// Sleeps at least ms milliseconds; 0 yields the processor.
PLATFORM_OPERATION(void, SleepMs, (uint32_t ms), (ms))
// Sleeps until Counter() reaches counter (at once when it has).
PLATFORM_OPERATION(void, SleepUntil, (uint64_t counter), (counter))
PLATFORM_OPERATION(MemoryStatus, Memory, (), ())
// Name and build of the operating system, for the start-up log.
PLATFORM_OPERATION(std::string, OsDescription, (), ())
PLATFORM_OPERATION(OsVersion, Version, (), ())
PLATFORM_OPERATION(CpuInfo, Cpu, (), ())
// The processor's time-stamp counter (0 without one).
PLATFORM_OPERATION(uint64_t, TimeStampCounter, (), ())
// The smallest period the millisecond timer can keep.
PLATFORM_OPERATION(uint32_t, TimerMinimumPeriodMs, (), ())
PLATFORM_OPERATION(std::string, CurrentDirectory, (), ())
PLATFORM_OPERATION(bool, SetCurrentDirectory, (const std::string& path), (path))
// What tells this program from every other one, for the single-instance
// guard: the real path of its executable (links resolved); empty where the
// host cannot tell.
PLATFORM_OPERATION(std::string, ProgramIdentity, (), ())
// Takes a per-user lock for key (any text: it never reaches a file name as
// it is), held until the process ends or ReleaseSingleInstance is called;
// false when another process holds it.
PLATFORM_OPERATION(bool, AcquireSingleInstance, (const std::string& key), (key))
PLATFORM_OPERATION(void, ReleaseSingleInstance, (), ())
// Whether anyone reads the debugger output (the log's running copy): a
// debugger attached to the process, or whoever asked the host for the copy.
PLATFORM_OPERATION(bool, DebugOutputHeard, (), ())
