// The host's services, each written once: its interface and its member in a
// ServiceSet. What goes through every service follows from this list: the set,
// installing it, how a caller reaches each service (SystemService() ...), and
// each host's and the tests' sets. A file that includes the list defines
// PLATFORM_SERVICE(Interface, member) first. No include guard: each inclusion
// expands the list again.

PLATFORM_SERVICE(System, system)
PLATFORM_SERVICE(Window, window)
PLATFORM_SERVICE(Display, display)
PLATFORM_SERVICE(Input, input)
PLATFORM_SERVICE(Audio, audio)
PLATFORM_SERVICE(Glyphs, glyphs)
PLATFORM_SERVICE(Codec, codec)
