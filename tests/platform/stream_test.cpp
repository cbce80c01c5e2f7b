/*
 * Checks the MemoryStream helpers: a short read throws, CopyStreamWhole copies from offset zero
 * and rewinds both streams, and ClearToEnd zeros the tail and leaves the position at the end.
 */
#include "platform/core/stream.h"

#include <gtest/gtest.h>

#include "platform/core/errors.h"

TEST(MemoryStream, ReadBufferFailsShort) {
    core::MemoryStream s(std::string("abc"));
    char buf[4];
    // Only three bytes are there and four are asked for, so ReadBuffer throws rather than
    // returning what it has.
    EXPECT_THROW(s.ReadBuffer(buf, 4), core::EReadError);
}

TEST(CopyStreamWhole, CopiesEverythingAndRewindsBoth) {
    core::MemoryStream src(std::string("0123456789"));
    src.SetPosition(4);
    core::MemoryStream dst(std::string("zzzzzzzzzzzzzzz"));
    dst.SetPosition(3);
    // The expected bytes show the copy ignores positions 4 and 3: all ten source bytes overwrite
    // the destination from offset 0, and the last five 'z' stay.
    core::CopyStreamWhole(src, dst);
    EXPECT_EQ(dst.Bytes(), "0123456789zzzzz");
    EXPECT_EQ(src.Position(), 0);
    EXPECT_EQ(dst.Position(), 0);
}

TEST(CopyStreamWhole, EmptySourceLeavesDestinationAlone) {
    core::MemoryStream src;
    core::MemoryStream dst(std::string("keep"));
    dst.SetPosition(2);
    // With nothing to copy, neither the destination's bytes nor its position 2 are touched.
    core::CopyStreamWhole(src, dst);
    EXPECT_EQ(dst.Bytes(), "keep");
    EXPECT_EQ(dst.Position(), 2);
}

TEST(ClearToEnd, ZerosFromThePositionOnAndEndsThere) {
    struct Case {
        int64_t size, position;
    } cases[] = {{10, 3}, {10, 10}, {4096, 0}, {4097, 4095}, {9000, 100}, {9000, 8192}};
    for (const auto& c : cases) {
        core::MemoryStream s(std::string(static_cast<size_t>(c.size), 'x'));
        s.SetPosition(c.position);
        core::ClearToEnd(s);
        const std::string& b = s.Bytes();
        EXPECT_EQ(b.size(), static_cast<size_t>(c.size));
        EXPECT_EQ(b.find_first_not_of('x'), c.position == c.size ? std::string::npos : size_t(c.position));
        EXPECT_EQ(b.find_first_not_of('\0', static_cast<size_t>(c.position)), std::string::npos) << c.size;
        EXPECT_EQ(s.Position(), c.size);
    }
}
