// The audio service's device operations, each written once: the Audio interface
// declares them from this list, and each host, fake and wrapper declares its
// overrides from it (platform/operations.h), so that an operation is added in
// one place. A file that includes the list defines
// PLATFORM_OPERATION(Ret, Name, (parameters), (arguments)) first. No include
// guard: each inclusion expands the list again.

// Device object: reach the host audio system; false when it is missing.
PLATFORM_OPERATION(bool, Open, (), ())
// Binds the object to the default output device.
PLATFORM_OPERATION(bool, InitializeDefaultDevice, (), ())
PLATFORM_OPERATION(void, Close, (), ())
PLATFORM_OPERATION(bool, SetPriorityLevel, (), ())
// The primary buffer is the output stream itself.
PLATFORM_OPERATION(bool, CreatePrimary, (), ())
PLATFORM_OPERATION(bool, SetPrimaryFormat, (const PcmFormat& format), (format))
PLATFORM_OPERATION(void, ReleasePrimary, (), ())
PLATFORM_OPERATION(bool, Caps, (AudioCaps* caps), (caps))
// False when the host cannot list its devices.
PLATFORM_OPERATION(bool, EnumerateDevices, (std::vector<AudioDeviceName>* names), (names))
// The caller waits ms milliseconds for its sounds to play on (a play that
// returns at the sound's end): a device that plays against a clock of its
// own (a replay's frame clock, the tests' virtual clock) moves its output on
// by that time; one that plays in real time has nothing to do.
PLATFORM_OPERATION(void, AdvanceWhileWaiting, (uint32_t ms), (ms))
