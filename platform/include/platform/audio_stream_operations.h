// The audio service's stream operations, each written once: the Audio
// interface declares them from this list, and each host, fake and wrapper
// declares its overrides from it (platform/operations.h), so that an
// operation is added in one place. A file that includes the list defines
// PLATFORM_OPERATION(Ret, Name, (parameters), (arguments)) first. No include
// guard: each inclusion expands the list again.

// A stream of source's PCM in format (8 or 16 bits, 1 or 2 channels, a rate
// a buffer may have), playing at once at a volume in hundredths of a decibel
// (-10000 to 0); -1 when the format or the volume is not one of those. The
// source is read until ReleaseStream and must live that long.
PLATFORM_OPERATION(AudioStreamId, CreateStream, (const PcmFormat& format, StreamSource* source, int hundredthsDb),
                   (format, source, hundredthsDb))
// Hundredths of a decibel, -10000 (silence) to 0.
PLATFORM_OPERATION(bool, SetStreamVolume, (AudioStreamId stream, int hundredthsDb), (stream, hundredthsDb))
// Playing until the source has ended and everything it gave has been heard.
PLATFORM_OPERATION(bool, IsStreamPlaying, (AudioStreamId stream, bool* playing), (stream, playing))
// Stops the stream for good; its source is not read again once this returns.
PLATFORM_OPERATION(void, ReleaseStream, (AudioStreamId stream), (stream))
