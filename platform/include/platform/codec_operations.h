// The codec service's operations, each written once: the Codec interface
// declares them from this list, and each host, fake and wrapper declares its
// overrides from it (platform/operations.h), so that an operation is added in
// one place. A file that includes the list defines
// PLATFORM_OPERATION(Ret, Name, (parameters), (arguments)) first. No include
// guard: each inclusion expands the list again.

// The PCM format a converter for source produces; false when none exists.
PLATFORM_OPERATION(bool, SuggestPcm, (const CompressedFormat& source, WaveFormat* pcm), (source, pcm))
// nullptr when source cannot be converted into pcm.
PLATFORM_OPERATION(Converter*, OpenConverter, (const CompressedFormat& source, const WaveFormat& pcm),
                   (source, pcm))
PLATFORM_OPERATION(void, CloseConverter, (Converter* converter), (converter))
