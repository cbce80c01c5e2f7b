#pragma once
// Compression of the order-line payload: exactly one zlib stream (level 1, window bits 15, memory level 9),
// no prefix of our own. The decoder is tolerant: zlib, gzip or raw deflate are accepted, the trailer is not
// checked, and bytes that do not decode are passed on unchanged.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/errors.h"
#include "platform/core/stream.h"

namespace plugin {

// The most bytes a payload may inflate to. No real order comes near it; a payload that asks for more is
// refused before it can take the host's memory.
inline constexpr size_t kMaxInflatedSize = size_t{64} << 20;

// A payload that would inflate to more than kMaxInflatedSize.
class EPayloadTooLarge : public core::Exception {
    using Exception::Exception;
};

// Compresses `input` into `out` (replacing what it held). Returns false when zlib fails; `out` then holds a
// truncated stream that must not be handed on.
bool CompressBytes(std::string_view input, std::string& out);
// Puts the decoded bytes of `input` into `out` (replacing what it held), or `input` unchanged when it
// cannot be decoded. Returns how many bytes of `input` the deflate data took (header included), 0 after
// the fallback. Raises EPayloadTooLarge, with `out` untouched, when `input` would inflate to more than
// kMaxInflatedSize bytes.
size_t DecompressBytes(std::string_view input, std::string& out);

// Compresses the whole of `source` and writes the zlib stream at the current position of `destination`,
// then rewinds `destination`. Returns false when zlib fails; `destination` then holds a truncated stream
// that must not be handed on.
bool CompressStream(core::MemoryStream& source, core::Stream& destination);

// Writes the decoded bytes of `source` into `destination`, or the unchanged bytes of `source` when they
// cannot be decoded. Leaves `source` just behind the deflate data (or at 0 after a fallback) and
// `destination` at 0. Raises EPayloadTooLarge, with nothing written, when the payload would inflate to more
// than kMaxInflatedSize bytes; never fails otherwise.
void DecompressStream(core::Stream& source, core::MemoryStream& destination);

}  // namespace plugin
