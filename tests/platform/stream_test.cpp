#include "platform/core/stream.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/errors.h"

TEST(MemoryStream, ReadBufferFailsShort) {
    core::MemoryStream s(std::string("abc"));
    char buf[4];
    EXPECT_THROW(s.ReadBuffer(buf, 4), core::EReadError);
}

TEST(MemoryStream, RoomWrittenInPlaceActsAsAWrite) {
    // Room at the end, inside the bytes, past the end (the gap reads as zeros), and room given back
    // unused: each ends as Write of the committed bytes would.
    struct Case {
        std::string bytes;
        int64_t position, room;
        std::string written;
    } cases[] = {{"abc", 3, 8, "def"},   {"abcdef", 1, 3, "XY"}, {"abcdef", 1, 10, "XYZWVUT"},
                 {"ab", 4, 5, "z"},      {"abc", 3, 8, ""},      {"abc", 1, 2, ""},
                 {"", 0, 100000, "long"}};
    for (const Case& c : cases) {
        core::MemoryStream viaWrite(c.bytes), viaRoom(c.bytes);
        viaWrite.SetPosition(c.position);
        viaWrite.WriteString(c.written);
        viaRoom.SetPosition(c.position);
        char* room = viaRoom.WriteRoom(c.room);
        ASSERT_NE(room, nullptr);
        std::copy(c.written.begin(), c.written.end(), room);
        viaRoom.CommitRoom(static_cast<int64_t>(c.written.size()));
        EXPECT_EQ(viaRoom.Bytes(), viaWrite.Bytes()) << c.bytes << " " << c.position;
        EXPECT_EQ(viaRoom.Position(), viaWrite.Position()) << c.bytes << " " << c.position;
    }
}

TEST(CopyStreamWhole, CopiesEverythingAndRewindsBoth) {
    core::MemoryStream src(std::string("0123456789"));
    src.SetPosition(4);
    core::MemoryStream dst(std::string("zzzzzzzzzzzzzzz"));
    dst.SetPosition(3);
    core::CopyStreamWhole(src, dst);
    EXPECT_EQ(dst.Bytes(), "0123456789zzzzz");
    EXPECT_EQ(src.Position(), 0);
    EXPECT_EQ(dst.Position(), 0);
}

TEST(CopyStreamWhole, EmptySourceLeavesDestinationAlone) {
    core::MemoryStream src;
    core::MemoryStream dst(std::string("keep"));
    dst.SetPosition(2);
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
