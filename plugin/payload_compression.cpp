#include "plugin/payload_compression.h"

#include <zlib.h>

#include <algorithm>
#include <string>

namespace plugin {

namespace {
constexpr int kLevel = 1;
constexpr int kWindowBits = 15;
constexpr int kMemLevel = 9;
constexpr size_t kChunk = 65536;

Bytef* In(std::string_view s) {
    return reinterpret_cast<Bytef*>(const_cast<char*>(s.data()));
}

// Room for a payload to inflate into without the buffer moving: capacity costs nothing until it is
// written, so it is taken generously, and the buffer's size grows into it only as output arrives.
size_t InflateReserve(size_t input) {
    return std::max(kChunk, 16 * input);
}

// Whether an inflater for the given wrapper accepts the start of `input` as its header; on success the
// number of header bytes it consumed.
bool ReadHeader(std::string_view input, int windowBits, size_t& consumed) {
    z_stream z{};
    if (inflateInit2(&z, windowBits) != Z_OK) return false;
    z.next_in = In(input);
    z.avail_in = static_cast<uInt>(input.size());
    unsigned char sink[1];
    z.next_out = sink;
    z.avail_out = sizeof sink;
    // Z_BLOCK returns right after the header, before the first deflate block.
    int rc = inflate(&z, Z_BLOCK);
    bool ok = rc == Z_OK && z.total_in > 0 && z.total_out == 0;
    consumed = z.total_in;
    inflateEnd(&z);
    return ok;
}

[[noreturn]] void RefuseTooLarge() {
    throw EPayloadTooLarge("Die Auftragszeilen sind zu umfangreich: entpackt mehr als " +
                           std::to_string(kMaxInflatedSize) + " Bytes.");
}

// Raw-inflates input[offset..] until the final block; false on bad data or when the input ends first.
// Raises EPayloadTooLarge when the output would pass kMaxInflatedSize.
bool InflateRaw(std::string_view input, size_t offset, std::string& out, size_t& consumed) {
    z_stream z{};
    if (inflateInit2(&z, -kWindowBits) != Z_OK) return false;
    z.next_in = In(input) + offset;
    z.avail_in = static_cast<uInt>(input.size() - offset);
    // Inflate straight into the output, which grows by at least one chunk whenever it is full.
    // One byte of room beyond the bound tells a payload that reaches it from one that passes it.
    constexpr size_t kRoomLimit = kMaxInflatedSize + 1;
    out.reserve(std::min(kRoomLimit, InflateReserve(input.size() - offset)));
    out.resize(std::min(kRoomLimit, std::max(kChunk, 4 * (input.size() - offset))));
    int rc = Z_OK;
    while (rc == Z_OK) {
        if (z.total_out == out.size()) {
            if (out.size() == kRoomLimit) {
                inflateEnd(&z);
                RefuseTooLarge();
            }
            out.resize(std::min(kRoomLimit, out.size() + std::max(kChunk, out.size() / 2)));
        }
        z.next_out = reinterpret_cast<Bytef*>(out.data()) + z.total_out;
        z.avail_out = static_cast<uInt>(out.size() - z.total_out);
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc == Z_BUF_ERROR) break;  // input exhausted before the final block
    }
    const size_t produced = z.total_out;
    consumed = z.total_in;
    inflateEnd(&z);
    if (produced > kMaxInflatedSize) RefuseTooLarge();
    out.resize(produced);
    return rc == Z_STREAM_END;
}

}  // namespace

bool CompressBytes(std::string_view input, std::string& out) {
    out.clear();
    z_stream z{};
    if (deflateInit2(&z, kLevel, Z_DEFLATED, kWindowBits, kMemLevel, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    z.next_in = In(input);
    z.avail_in = static_cast<uInt>(input.size());
    // The bound is reserved, but the output grows into it step by step: only what deflate writes is
    // touched.
    const size_t bound = deflateBound(&z, static_cast<uLong>(input.size()));
    const size_t step = std::max(kChunk, input.size() / 8);
    out.reserve(bound);
    int rc = Z_OK;
    while (rc == Z_OK) {
        if (z.total_out == out.size()) out.resize(std::min(bound, out.size() + step));
        z.next_out = reinterpret_cast<Bytef*>(out.data()) + z.total_out;
        z.avail_out = static_cast<uInt>(out.size() - z.total_out);
        rc = deflate(&z, Z_FINISH);
        if (rc == Z_BUF_ERROR && z.avail_out == 0 && out.size() < bound) rc = Z_OK;  // more room needed
    }
    out.resize(z.total_out);
    deflateEnd(&z);
    return rc == Z_STREAM_END;
}

bool CompressStream(core::MemoryStream& source, core::Stream& destination) {
    source.SetPosition(0);
    std::string out;
    const bool ok = CompressBytes(source.Bytes(), out);
    auto* memory = dynamic_cast<core::MemoryStream*>(&destination);
    if (memory != nullptr && memory->Size() == 0 && memory->Position() == 0)
        memory->MutableBytes().swap(out);
    else
        destination.WriteString(out);
    destination.SetPosition(0);
    return ok;
}

size_t DecompressBytes(std::string_view input, std::string& out) {
    size_t header = 0;
    if (!ReadHeader(input, kWindowBits, header) && !ReadHeader(input, kWindowBits + 16, header)) header = 0;
    std::string decoded;
    size_t used = 0;
    if (!InflateRaw(input, header, decoded, used)) {
        out.assign(input);
        return 0;
    }
    out.swap(decoded);
    return header + used;
}

void DecompressStream(core::Stream& source, core::MemoryStream& destination) {
    source.SetPosition(0);
    std::string copy;
    std::string_view input = source.InPlace();
    if (input.empty()) input = copy = source.ReadRest();
    std::string decoded;
    const size_t used = DecompressBytes(input, decoded);
    if (used > 0 && (destination.Size() != 0 || destination.Position() != 0)) {
        destination.WriteString(decoded);
    } else {
        destination.Clear();
        destination.MutableBytes().swap(decoded);
    }
    source.SetPosition(static_cast<int64_t>(used));
    destination.SetPosition(0);
}

}  // namespace plugin
