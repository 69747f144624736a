// The audio service's buffer operations, each written once: the Audio interface
// declares them from this list, and each host, fake and wrapper declares its
// overrides from it (platform/operations.h), so that an operation is added in
// one place. A file that includes the list defines
// PLATFORM_OPERATION(Ret, Name, (parameters), (arguments)) first. No include
// guard: each inclusion expands the list again.

// Secondary buffers: static PCM of any supported format.
PLATFORM_OPERATION(AudioBufferId, CreateBuffer, (const PcmFormat& format, uint32_t bytes, uint32_t flags),
                   (format, bytes, flags))
// A buffer of its own (position, volume, state) over the source's samples.
PLATFORM_OPERATION(AudioBufferId, Duplicate, (AudioBufferId source), (source))
PLATFORM_OPERATION(void, Release, (AudioBufferId buffer), (buffer))
// Gives the writable region [offset, offset+bytes) in up to two parts
// (the second when the range wraps past the end).
PLATFORM_OPERATION(bool, Lock,
                   (AudioBufferId buffer, uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1,
                    void** part2, uint32_t* bytes2),
                   (buffer, offset, bytes, part1, bytes1, part2, bytes2))
PLATFORM_OPERATION(bool, Unlock, (AudioBufferId buffer, void* part1, uint32_t bytes1, void* part2, uint32_t bytes2),
                   (buffer, part1, bytes1, part2, bytes2))
// Plays from the current position, once or looping.
PLATFORM_OPERATION(bool, Play, (AudioBufferId buffer, bool loop), (buffer, loop))
// Stops and keeps the position.
PLATFORM_OPERATION(bool, Stop, (AudioBufferId buffer), (buffer))
PLATFORM_OPERATION(bool, Status, (AudioBufferId buffer, uint32_t* status), (buffer, status))
// Play cursor in bytes from the start of the buffer.
PLATFORM_OPERATION(bool, PlayCursor, (AudioBufferId buffer, uint32_t* bytes), (buffer, bytes))
PLATFORM_OPERATION(bool, SetPosition, (AudioBufferId buffer, uint32_t bytes), (buffer, bytes))
// Hundredths of a decibel, -10000 (silence) to 0.
PLATFORM_OPERATION(bool, SetVolume, (AudioBufferId buffer, int hundredthsDb), (buffer, hundredthsDb))
// Pan in hundredths of a decibel, -10000 to 10000: a positive pan lowers the
// left channel by that much, a negative one the right; 0 (the default) leaves
// both. The lowered channel's level adds to the volume's.
PLATFORM_OPERATION(bool, SetPan, (AudioBufferId buffer, int hundredthsDb), (buffer, hundredthsDb))
// The rate the buffer's samples play at, kMinBufferRate to kMaxBufferRate (by
// default its format's own): a higher one plays faster and higher. A playing
// buffer goes on from the same place in its samples. False, and the rate
// stays, when the samples at that rate would not fit in memory.
PLATFORM_OPERATION(bool, SetFrequency, (AudioBufferId buffer, int samplesPerSecond), (buffer, samplesPerSecond))
