// Decodes arbitrary bytes as a payload: never fails, and what does not decode comes back unchanged; what
// decodes, encoded again, decodes to the same bytes, using all of the encoded stream but its four-byte
// checksum (the decoder stops behind the deflate data and leaves the trailer unread). The bytes are decoded where they lie, and the encoder
// (whose set-up costs more than a small decode) checks one input in eight, so that the fuzzer spends its
// time in the decoder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "plugin/payload_compression.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string decoded;
    size_t used = 0;
    try {
        used = plugin::DecompressBytes(input, decoded);
    } catch (const plugin::EPayloadTooLarge&) {
        return 0;  // refused whole; nothing to compare
    }
    if (used > size) std::abort();
    if (used == 0 && decoded != input) std::abort();
    if (size == 0 || (data[0] & 7) != 0) return 0;
    std::string packed, again;
    if (!plugin::CompressBytes(decoded, packed)) std::abort();
    constexpr size_t kTrailer = 4;
    if (packed.size() < 2 + kTrailer) std::abort();
    if (plugin::DecompressBytes(packed, again) != packed.size() - kTrailer || again != decoded) std::abort();
    return 0;
}
