// The codec service every host uses: the converters are computation alone
// (MP3 through libmpg123, the compressed WAVE formats decoded by our own code).
#pragma once

#include "platform/codec.h"

namespace platform {

Codec& StandardCodec();

}  // namespace platform
