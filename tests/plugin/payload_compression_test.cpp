/*
 * Checks the zlib wrapping of payload streams: CompressStream and CompressBytes write one zlib
 * stream at level 1, and DecompressStream and DecompressBytes read it back. The decoder also takes
 * gzip and raw deflate input, and it returns the source unchanged when it cannot inflate. Helpers
 * build reference streams with zlib directly. The tests compare the module's output with them byte
 * for byte and check where the source position ends after decoding.
 */
#include "plugin/payload_compression.h"

#include <gtest/gtest.h>
#include <zlib.h>
#include <random>

using namespace plugin;

namespace {
// Both directions are expected to leave the destination at position 0, so callers can read the
// result from its start.
std::string Compress(const std::string& bytes) {
    core::MemoryStream src(bytes);
    core::MemoryStream dst;
    EXPECT_TRUE(CompressStream(src, dst));
    EXPECT_EQ(dst.Position(), 0);
    return dst.Bytes();
}

std::string Decompress(const std::string& bytes, int64_t* sourceEnd = nullptr) {
    core::MemoryStream src(bytes);
    core::MemoryStream dst;
    DecompressStream(src, dst);
    EXPECT_EQ(dst.Position(), 0);
    // The reported position shows how far the decoder consumed the source.
    if (sourceEnd) *sourceEnd = src.Position();
    return dst.Bytes();
}

std::string Gzip(const std::string& bytes) {
    z_stream z{};
    // A window-bits value of 31 (15 + 16) makes zlib write a gzip wrapper, and the 32 extra bytes
    // make room for its header and trailer.
    deflateInit2(&z, 6, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, bytes.size()) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

std::string Payload() {
    std::string s = "\"Pos\",\"Menge\",\"Einzelbetrag\",\r\n";
    for (int i = 0; i < 500; ++i) s += "\"" + std::to_string(i) + "\",\"2\",\"12,50\",\r\n";
    return s;
}
}  // namespace

TEST(PayloadCompression, WritesOneZlibStreamAtLevelOne) {
    std::string z = Compress("");
    // Eight bytes are a 2-byte header, the 2-byte final empty deflate block and the 4-byte
    // Adler-32 trailer. The header 0x78 0x01 carries the level-1 flag.
    ASSERT_EQ(z.size(), 8u);
    EXPECT_EQ(static_cast<unsigned char>(z[0]), 0x78);
    EXPECT_EQ(static_cast<unsigned char>(z[1]), 0x01);
    EXPECT_EQ(Decompress(z), "");
    EXPECT_EQ(Decompress(Compress(Payload())), Payload());
}

TEST(PayloadCompression, CompressesAtTheDestinationsPosition) {
    core::MemoryStream src(std::string("abc"));
    core::MemoryStream dst(std::string("XY"));
    // The stream is appended at the current position and the bytes before it are kept.
    dst.Seek(0, core::soEnd);
    ASSERT_TRUE(CompressStream(src, dst));
    EXPECT_EQ(dst.Bytes().substr(0, 2), "XY");
    EXPECT_EQ(Decompress(dst.Bytes().substr(2)), "abc");
}

TEST(PayloadCompression, DecoderIsTolerant) {
    const std::string payload = Payload();
    std::string badTrailer = Compress(payload);
    badTrailer.back() ^= 0x55;
    // Stripping the 2-byte header and the 4-byte trailer leaves raw deflate data.
    std::string raw = Compress(payload).substr(2);
    raw.resize(raw.size() - 4);
    struct Case {
        const char* what;
        std::string input, output;
    } cases[] = {
        {"uncompressed payload passes unchanged", payload, payload},
        {"wrong Adler-32 trailer is not checked", badTrailer, payload},
        {"gzip", Gzip(payload), payload},
        {"raw deflate", raw, payload},
        {"empty source", "", ""},
        {"truncated stream falls back", Compress(payload).substr(0, 20), Compress(payload).substr(0, 20)},
        {"header only falls back", "\x78\x01", "\x78\x01"},
        {"trailing bytes ignored", Compress(payload) + "tail", payload},
    };
    for (const auto& c : cases) EXPECT_EQ(Decompress(c.input), c.output) << c.what;
}

TEST(PayloadCompression, SourceEndsBehindTheDeflateData) {
    std::string z = Compress("hello hello hello");
    int64_t end = 0;
    Decompress(z + "tail", &end);
    // The position ends right after the deflate data, 4 bytes short of the stream end. On fallback
    // it stays at 0.
    EXPECT_EQ(end, static_cast<int64_t>(z.size()) - 4);  // the trailer is not consumed
    Decompress("not compressed", &end);
    EXPECT_EQ(end, 0);
}

namespace {
// The stream a single deflate call gives with the output room of the whole bound: what the module has
// always written.
std::string CompressInOneStep(const std::string& bytes) {
    z_stream z{};
    // These settings are level 1, a 15-bit window and memLevel 9. The module's output must match
    // them exactly.
    deflateInit2(&z, 1, Z_DEFLATED, 15, 9, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, bytes.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

std::string Noise(size_t size) {
    std::string s(size, '\0');
    // A fixed seed makes the noise, and with it the expected stream, the same on every run.
    std::minstd_rand random(12345);
    for (char& c : s) c = static_cast<char>(random());
    return s;
}
}  // namespace

// The output grows in steps while deflate runs: the bytes must be those of one step with all the room,
// whether the data shrinks, grows (noise) or inflates far beyond the room first set aside for it.
TEST(PayloadCompression, OutputInStepsIsTheOneStepStream) {
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"order text", Payload()},
        {"noise larger than a step", Noise(700000)},
        {"zeros", std::string(3000000, '\0')},
    };
    for (const auto& c : cases) {
        std::string packed;
        ASSERT_TRUE(CompressBytes(c.bytes, packed)) << c.what;
        EXPECT_TRUE(packed == CompressInOneStep(c.bytes)) << c.what;
        std::string back;
        // DecompressBytes returns the source offset where the deflate data ends, which is the
        // stream size minus the trailer.
        EXPECT_EQ(DecompressBytes(packed, back), packed.size() - 4) << c.what;
        EXPECT_TRUE(back == c.bytes) << c.what;
    }
}

TEST(PayloadCompression, BytesDecoderReplacesTheOutputAndFallsBackUnchanged) {
    std::string out = "old";
    // On fallback it returns 0 and replaces the output with the source, so the old contents are
    // gone.
    EXPECT_EQ(DecompressBytes("not compressed", out), 0u);
    EXPECT_EQ(out, "not compressed");
    out = "old";
    const std::string z = Compress(Payload());
    DecompressBytes(z, out);
    EXPECT_EQ(out, Payload());
}
