#include "platform/core/memory_mapped_file_stream.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/errors.h"
#include "tests/support/shm_area.h"

using core::TMemoryMappedFileStream;
using testing_support::ShmArea;

namespace {
constexpr int64_t kSize = 1000000;

std::string OpenErrorOf(const std::string& name, int64_t size, int mode) {
    try {
        TMemoryMappedFileStream s(name, size, mode);
    } catch (const core::EFOpenError& e) {
        return e.what();
    }
    return "no error";
}
}  // namespace

TEST(MemoryMappedFileStream, OpensExistingAreaWithSizeCapacityAndPosition) {
    ShmArea area(kSize, "hello");
    TMemoryMappedFileStream s(area.Name(), kSize, 2);
    EXPECT_EQ(s.Size(), kSize);
    EXPECT_EQ(s.Capacity(), kSize);
    EXPECT_EQ(s.Position(), 0);
    EXPECT_EQ(s.MapAccess(), 0xF001Fu);
    std::string all(kSize, 'x');
    EXPECT_EQ(s.Read(all.data(), kSize), kSize);
    EXPECT_EQ(all.substr(0, 6), std::string("hello\0", 6));
}

// Reads and writes go to the host's object itself at the stream's position, and move it.
TEST(MemoryMappedFileStream, ReadsAndWritesTheObjectAtThePosition) {
    ShmArea area(kSize, "hello");
    TMemoryMappedFileStream s(area.Name(), kSize, 2);
    s.SetPosition(1);
    char buf[5];
    EXPECT_EQ(s.Read(buf, 5), 5);
    EXPECT_EQ(std::string_view(buf, 5), std::string_view("ello\0", 5));
    EXPECT_EQ(s.Position(), 6);
    s.SetPosition(1);
    s.WriteString("E");
    EXPECT_EQ(s.Position(), 2);
    EXPECT_EQ(area.Text(), "hEllo");
    area.Fill("host");  // what the host writes meanwhile is what the stream reads
    s.SetPosition(0);
    EXPECT_EQ(s.Read(buf, 4), 4);
    EXPECT_EQ(std::string_view(buf, 4), "host");
    s.Close();
    s.SetPosition(0);
    EXPECT_EQ(s.Read(buf, 1), 0);
    EXPECT_EQ(s.Write("x", 1), 0);
    EXPECT_EQ(area.Text(), "host");
}

TEST(MemoryMappedFileStream, ClearToEndLeavesOnlyZerosBehindThePosition) {
    std::string content(kSize, '\0');
    for (size_t i : {5, 4095, 4096, 500000, 999999}) content[i] = 'q';
    ShmArea area(kSize, content);
    TMemoryMappedFileStream s(area.Name(), kSize, 2);
    s.SetPosition(5);
    core::ClearToEnd(s);
    EXPECT_EQ(s.Position(), kSize);
    const std::string after = area.Bytes();
    EXPECT_EQ(after.substr(0, 5), std::string(5, '\0'));
    EXPECT_EQ(after.find_first_not_of('\0'), std::string::npos);
}

// Where the zeros that run to the area's end begin: just behind its last byte that is not zero, also where
// that byte stands at the edge of a block the area is read in, and 0 for an area of zeros only.
TEST(MemoryMappedFileStream, ZeroTailStartsBehindTheLastByteThatIsNotZero) {
    for (int64_t last :
         {int64_t{-1}, int64_t{0}, int64_t{4}, int64_t{16383}, int64_t{16384}, int64_t{500000}, kSize - 1}) {
        std::string content(kSize, '\0');
        if (last >= 0) content[static_cast<size_t>(last)] = '\n';
        if (last > 2) content[1] = 'x';  // something earlier, and zeros between
        ShmArea area(kSize, content);
        TMemoryMappedFileStream s(area.Name(), kSize, 2);
        EXPECT_EQ(s.ZeroTailStart(), last + 1) << last;
        s.SetPosition(7);
        s.WriteString("y");  // the view's own writes count
        EXPECT_EQ(s.ZeroTailStart(), std::max<int64_t>(last + 1, 8)) << last;
    }
}

TEST(MemoryMappedFileStream, NameWithLeadingSlashIsTheSameObject) {
    ShmArea area(kSize, "abc");
    TMemoryMappedFileStream s("/" + area.Name(), kSize, 2);
    char buf[3];
    EXPECT_EQ(s.Read(buf, 3), 3);
    EXPECT_EQ(std::string(buf, 3), "abc");
}

TEST(MemoryMappedFileStream, OpenFailuresCarryTheMessageAndCode) {
    ShmArea small(1000);
    ShmArea area(kSize);
    EXPECT_EQ(OpenErrorOf("vorlux_no_such_area", kSize, 2),
              "Error opening file mapping object vorlux_no_such_area\r\nCode 2");
    // Too small for the requested size: refused before anything is mapped.
    EXPECT_EQ(OpenErrorOf(small.Name(), kSize, 2), "Error mapping file " + small.Name() + "\r\nCode 22");
    // Read mode cannot map the writable view.
    EXPECT_EQ(OpenErrorOf(area.Name(), kSize, 0), "Error mapping file " + area.Name() + "\r\nCode 13");
    EXPECT_EQ(OpenErrorOf(area.Name(), kSize, 1), "no error");
}

namespace {

// An object made the way a host makes one, with the mode and owner it is given; removed at the end.
class RawArea {
  public:
    RawArea(int64_t size, mode_t mode) : name_(testing_support::UniqueName("vorlux_raw")) {
        const int fd = shm_open(("/" + name_).c_str(), O_CREAT | O_EXCL | O_RDWR, 0600);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(ftruncate(fd, size), 0);
        EXPECT_EQ(fchmod(fd, mode), 0);
        close(fd);
    }
    ~RawArea() { shm_unlink(("/" + name_).c_str()); }
    void GiveTo(uid_t uid) const { EXPECT_EQ(chown(("/dev/shm/" + name_).c_str(), uid, uid), 0); }
    const std::string& Name() const { return name_; }

  private:
    std::string name_;
};

// The length of this process's mapping of the named object, from the kernel's list of mappings.
int64_t MappedLength(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find("/dev/shm/" + name) == std::string::npos) continue;
        std::istringstream in(line);
        uint64_t from = 0, to = 0;
        char dash = 0;
        in >> std::hex >> from >> dash >> to;
        return static_cast<int64_t>(to - from);
    }
    return -1;
}

}  // namespace

// However large the host's object, only the part the module uses is mapped.
TEST(MemoryMappedFileStream, MapsOnlyTheRequestedSizeOfALargerObject) {
    RawArea area(int64_t{4} << 30, 0600);
    TMemoryMappedFileStream s(area.Name(), kSize, 2);
    EXPECT_EQ(MappedLength(area.Name()), (kSize + 4095) / 4096 * 4096);
    EXPECT_EQ(s.Size(), kSize);
}

// An area another user made, or one that group or others may read or write, could be read or changed
// behind the user's back: it is refused, saying why. The tests run as root, which may give an object away.
TEST(MemoryMappedFileStream, RefusesAnAreaOfAnotherUserOrOpenToOthers) {
    ASSERT_EQ(geteuid(), 0u) << "the tests run as root";
    RawArea theirs(kSize, 0600);
    theirs.GiveTo(1234);
    EXPECT_EQ(OpenErrorOf(theirs.Name(), kSize, 2),
              "Error opening file mapping object " + theirs.Name() + "\r\nThe area belongs to another user");
    for (mode_t mode : {0640, 0604, 0660, 0666}) {
        RawArea open(kSize, mode);
        char octal[8];
        std::snprintf(octal, sizeof octal, "%04o", static_cast<unsigned>(mode));
        EXPECT_EQ(OpenErrorOf(open.Name(), kSize, 2), "Error opening file mapping object " + open.Name() +
                                                          "\r\nThe area is open to other users (mode " +
                                                          octal + " instead of 0600)");
    }
    RawArea own(kSize, 0600);
    EXPECT_EQ(OpenErrorOf(own.Name(), kSize, 2), "no error");
}

TEST(MemoryMappedFileStream, CreateModeIsRefused) {
    ShmArea area(kSize);
    EXPECT_THROW(
        {
            try {
                TMemoryMappedFileStream s(area.Name(), kSize, 65535);
            } catch (const core::EFCreateError& e) {
                EXPECT_STREQ(e.what(), "Use \"Create\" constructor with fmCreate mode");
                throw;
            }
        },
        core::EFCreateError);
}

TEST(MemoryMappedFileStream, ReadsStopAtTheEnd) {
    ShmArea area(kSize);
    TMemoryMappedFileStream s(area.Name(), kSize, 2);
    char buf[10];
    s.SetPosition(kSize);
    EXPECT_EQ(s.Read(buf, 10), 0);
    s.SetPosition(kSize - 5);
    EXPECT_EQ(s.Read(buf, 10), 5);
    EXPECT_EQ(s.Seek(0, 2), kSize);
    EXPECT_EQ(s.Seek(-1, 0), -1);
    EXPECT_EQ(s.Read(buf, 1), 0);
    EXPECT_EQ(s.Seek(5, 7), -1);  // unknown origin leaves the position
}

TEST(MemoryMappedFileStream, WritesLandInTheSharedObject) {
    ShmArea area(kSize);
    {
        TMemoryMappedFileStream s(area.Name(), kSize, 2);
        s.SetPosition(kSize - 1);
        EXPECT_EQ(s.Write("Z", 1), 1);
        s.SetPosition(0);
        s.WriteString("text");
        s.Close();
    }
    std::string bytes = area.Bytes();
    EXPECT_EQ(bytes.substr(0, 4), "text");
    EXPECT_EQ(bytes.back(), 'Z');
}

TEST(MemoryMappedFileStream, GrowingBeyondCapacityFailsAndReleasesTheView) {
    ShmArea area(kSize);
    TMemoryMappedFileStream s(area.Name(), kSize, 2);
    s.SetPosition(kSize - 1);
    try {
        s.Write("ab", 2);
        FAIL() << "write beyond the capacity succeeded";
    } catch (const core::EFOpenError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot change size of an open mapping object " + area.Name());
    }
    char c;
    s.SetPosition(0);
    EXPECT_EQ(s.Read(&c, 1), 0);  // released view is never touched again
    EXPECT_NO_THROW(s.Close());
}

TEST(MemoryMappedFileStream, SetSize) {
    ShmArea area(kSize);
    TMemoryMappedFileStream s(area.Name(), kSize, 2);
    EXPECT_THROW(s.SetSize(500), core::EFOpenError);
    TMemoryMappedFileStream t(area.Name(), kSize, 2);
    t.SetSize(0);
    EXPECT_EQ(t.Size(), 0);
    EXPECT_EQ(t.Capacity(), 0);
}
