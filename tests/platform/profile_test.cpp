/*
 * Tests core::ProfileText, which holds an INI text in memory, and core::IniFile, which reads and
 * writes one on disk. ProfileText finds sections and keys in any letter case, keeps the bytes as
 * they are until a value changes, then rewrites only the line concerned. It refuses values that
 * would read back differently. The IniFile tests cover hex and decimal integers, and writes that
 * preserve the file's mode, group, inode and hard links. They also check that nothing is written
 * through a symbolic link, a non-regular file, or a file owned by another user or writable by
 * group or others, and that a failed write leaves the old bytes whole. Further tests cover reading
 * a FIFO without blocking and never calling umask. Some tests need root to chown files.
 */
#include "platform/core/profile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dlfcn.h>
#include <fcntl.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <future>

#include "tests/support/temp_dir.h"

namespace {

using core::IniFile;
using core::ProfileText;
using testing_support::TempDir;

// Covers comment lines, a key before any header, spaces around key and value, double and single
// quotes, a half quote, a key without '=', a repeated key, a padded header, a second header
// differing only in case, and an 8-bit section name.
constexpr char kSample[] =
    "; written by hand\r\n"
    "Orphan=before any section\r\n"
    "[Global]\r\n"
    "  Caption = Module  \r\n"
    "Width=120\r\n"
    ";Hidden=1\r\n"
    "Quoted=\"  spaced  \"\r\n"
    "Single='x'\r\n"
    "Half=\"x\r\n"
    "Bare\r\n"
    "Width=999\r\n"
    "\r\n"
    "[ Other ]\r\n"
    "Key=other\r\n"
    "[GLOBAL]\r\n"
    "Late=second header of the same name\r\n"
    "[\xC4nderung]\r\n"
    "K=umlaut\r\n";

}  // namespace

// Keys and values are trimmed, and a matching pair of double or single quotes is stripped while a
// lone quote is kept. A key without '=' reads as empty, and the first of two equal keys wins. "[
// Other ]" answers to "other", and the later "[GLOBAL]" adds to "Global". 0xC4 and 0xE4 are Ä and
// ä in Latin-1, so they fold together.
TEST(ProfileText, ReadsValuesWithoutRegardToCase) {
    ProfileText text(kSample);
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string> value;
    } cases[] = {
        {"GLOBAL", "CAPTION", "Module"},
        {"global", "width", "120"},  // the first of two equal keys
        {"Global", "Quoted", "  spaced  "},
        {"Global", "Single", "x"},
        {"Global", "Half", "\"x"},
        {"Global", "Bare", ""},
        {"Global", "Hidden", std::nullopt},  // commented out
        {"Global", ";Hidden", std::nullopt},
        {"Global", "Orphan", std::nullopt},  // lines before the first header belong to no section
        {"Global", "Late", "second header of the same name"},
        {"other", "key", "other"},
        {"Other", "Caption", std::nullopt},
        {"Missing", "Key", std::nullopt},
        {"\xE4nderung", "k", "umlaut"},  // accented letters fold in the 8-bit code page
    };
    for (const auto& c : cases) EXPECT_EQ(text.Value(c.section, c.key), c.value) << c.section << "/" << c.key;
}

// Each section is listed once, in the spelling of its first header. Keys gathers both Global
// headers in file order and lists Width once. A key before any header makes no section.
TEST(ProfileText, ListsSectionsAndKeysOnceInFileOrder) {
    ProfileText text(kSample);
    EXPECT_EQ(text.Sections(), (std::vector<std::string>{"Global", "Other", "\xC4nderung"}));
    EXPECT_EQ(text.Keys("GLOBAL"),
              (std::vector<std::string>{"Caption", "Width", "Quoted", "Single", "Half", "Bare", "Late"}));
    EXPECT_TRUE(text.HasSection("other"));
    EXPECT_FALSE(text.HasSection("Orphan"));
}

// Text gives back the input unchanged, including empty text, a missing final line end, a lone CR
// and mixed line ends.
TEST(ProfileText, KeepsTheTextByteForByteWhenNothingChanges) {
    for (const char* bytes : {kSample, "", "\n", "[A]\nK=1", "no ending\r", "mixed\r\n[A]\nK=1\r\n\r\n"})
        EXPECT_EQ(ProfileText(bytes).Text(), bytes);
    // A lone CR ending the last line is not part of the value.
    EXPECT_EQ(ProfileText("[A]\nK=x\r").Value("A", "K"), "x");
}

// A replaced line becomes key=value without padding and keeps the file's spelling of the key. A
// new key goes right after the section's last key line, before its trailing comments and blank
// lines. A missing section is appended in the spelling asked for. New lines take the text's LF or
// CR LF, and empty text takes CR LF. An unterminated last line is ended before appending, but a
// replaced one stays unterminated. A lone final CR is completed to CR LF.
TEST(ProfileText, WritesOnlyTheLineConcerned) {
    struct Case {
        const char* name;
        const char* before;
        const char* section;
        const char* key;
        const char* value;
        const char* after;
    } cases[] = {
        {"replaces in place, keeps the key's spelling", "; c\r\n[GLOBAL]\r\n  wIdTh = 1 \r\nX=2\r\n",
         "global", "Width", "90", "; c\r\n[GLOBAL]\r\nwIdTh=90\r\nX=2\r\n"},
        {"adds after the section's last key", "[A]\r\nK=1\r\n;note\r\n\r\n[B]\r\nK=2\r\n", "a", "New", "v",
         "[A]\r\nK=1\r\nNew=v\r\n;note\r\n\r\n[B]\r\nK=2\r\n"},
        {"adds below an empty section", "[A]\n\n[B]\n", "A", "K", "v", "[A]\nK=v\n\n[B]\n"},
        {"appends a missing section", "[A]\nK=1\n", "GLOBAL", "DLL", "/x/Vorlux.so",
         "[A]\nK=1\n[GLOBAL]\nDLL=/x/Vorlux.so\n"},
        {"ends an unterminated last line first", "[A]\r\nK=1", "A", "L", "2", "[A]\r\nK=1\r\nL=2\r\n"},
        {"replaces an unterminated last line", "[A]\nK=1", "A", "K", "2", "[A]\nK=2"},
        {"a last line ending in a lone CR", "[A]\nK=x\r", "A", "L", "2", "[A]\nK=x\r\nL=2\n"},
        {"a key line without a value", "[A]\nBare\n", "A", "bare", "x", "[A]\nBare=x\n"},
        {"a new file uses CR LF", "", "GLOBAL", "Caption", "Kalkulation",
         "[GLOBAL]\r\nCaption=Kalkulation\r\n"},
        {"an empty value", "[A]\nK=1\n", "A", "K", "", "[A]\nK=\n"},
    };
    for (const auto& c : cases) {
        ProfileText text(c.before);
        EXPECT_TRUE(text.SetValue(c.section, c.key, c.value)) << c.name;
        EXPECT_EQ(text.Text(), c.after) << c.name;
    }
}

// Each of these would read back differently: a line break in a value or section, '=' in a key, an
// empty key or section, a leading space, a key starting ';' or '[', or ']' in a section. SetValue
// returns false and the text stays byte for byte.
TEST(ProfileText, RefusesWhatCouldNotBeReadBackAsWritten) {
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"A", "K", "two\r\nlines"},
        {"A", "K", "x\n[Evil]"},
        {"A", "K=", "v"},
        {"A", "", "v"},
        {"A", " K", "v"},
        {"A", ";K", "v"},
        {"A", "[K", "v"},
        {"A]", "K", "v"},
        {"", "K", "v"},
        {"A\n", "K", "v"},
    };
    for (const auto& c : cases) {
        ProfileText text("[A]\nK=1\n");
        EXPECT_FALSE(text.SetValue(c.section, c.key, c.value)) << c.section << "/" << c.key << "/" << c.value;
        EXPECT_EQ(text.Text(), "[A]\nK=1\n");
    }
}

// Decimal with a sign, "0x" hex and "$" hex are read, so 0x1F gives 31 and $10 gives 16. Anything
// else gives the fallback 7: trailing letters, empty text, a missing key, and 99999999999, which
// does not fit 32 bits. Section "n" finds "[N]". ReadBool reads 90 as true and falls back to its
// default where no integer stands.
TEST(IniFile, ReadsIntegersDecimalOrHexOtherwiseTheFallback) {
    TempDir dir;
    dir.Write("t.ini",
              "[N]\ndec=90\nneg=-5\nhex=0x1F\ndollar=$10\nword=abc\nempty=\nmixed=12abc\nbig=99999999999\n");
    IniFile ini(dir.File("t.ini"));
    struct Case {
        const char* key;
        int32_t value;
    } cases[] = {{"dec", 90},  {"neg", -5},  {"hex", 31}, {"dollar", 16}, {"word", 7},
                 {"empty", 7}, {"mixed", 7}, {"big", 7},  {"missing", 7}};
    for (const auto& c : cases) EXPECT_EQ(ini.ReadInteger("n", c.key, 7), c.value) << c.key;
    EXPECT_TRUE(ini.ReadBool("N", "dec", false));
    EXPECT_FALSE(ini.ReadBool("N", "missing", false));
    EXPECT_TRUE(ini.ReadBool("N", "word", true));
}

// Reading a missing file neither fails nor creates it; the first write does. A new file gets CR LF
// line ends, and WriteBool stores true as "1".
TEST(IniFile, MissingFileReadsAsEmptyAndIsCreatedOnFirstWrite) {
    TempDir dir;
    IniFile ini(dir.File("new.ini"));
    EXPECT_EQ(ini.ReadString("GLOBAL", "Caption", "none"), "none");
    EXPECT_FALSE(ini.SectionExists("GLOBAL"));
    EXPECT_FALSE(std::filesystem::exists(ini.FileName()));

    ini.WriteString("GLOBAL", "Caption", "Kalkulation");
    ini.WriteInteger("GLOBAL", "Width", 90);
    ini.WriteBool("GLOBAL", "Compress", true);
    EXPECT_EQ(dir.Read("new.ini"), "[GLOBAL]\r\nCaption=Kalkulation\r\nWidth=90\r\nCompress=1\r\n");
    EXPECT_TRUE(ini.ValueExists("global", "WIDTH"));
    EXPECT_EQ(ini.ReadInteger("Global", "width", 0), 90);
}

// Names another user of a shared folder could have planted, and files whose content another user steers:
// none of them is written, and the message says why. The tests run as root.
TEST(IniFile, RefusesWhatAnotherUserCouldHavePlanted) {
    // Four names are planted: a symbolic link to another file, a FIFO, a file chowned to uid 1234
    // and a file opened to mode 0666.
    TempDir dir;
    dir.Write("victim", "[A]\nK=1\n");
    std::filesystem::create_symlink(dir.File("victim"), dir.File("link.ini"));
    ASSERT_EQ(mkfifo(dir.File("fifo.ini").c_str(), 0600), 0);
    dir.Write("theirs.ini", "[A]\nK=1\n");
    ASSERT_EQ(chown(dir.File("theirs.ini").c_str(), 1234, 1234), 0);
    dir.Write("open.ini", "[A]\nK=1\n");
    ASSERT_EQ(chmod(dir.File("open.ini").c_str(), 0666), 0);
    ASSERT_EQ(geteuid(), 0u) << "the tests run as root";
    const std::pair<const char*, const char*> cases[] = {
        {"link.ini", "die Datei ist ein symbolischer Link"},
        {"fifo.ini", "es ist keine normale Datei"},
        {"theirs.ini", "die Datei ist im Besitz eines anderen Benutzers"},
        {"open.ini", "Gruppe oder andere Benutzer haben Schreibrecht auf die Datei"},
    };
    for (const auto& [name, reason] : cases) {
        SCOPED_TRACE(name);
        IniFile ini(dir.File(name));
        // Writing "1", which the file holds already, is refused too, so the checks come before any
        // comparison of content.
        for (const char* value : {"1", "2"}) {  // also when the value stands as given already
            try {
                ini.WriteString("A", "K", value);
                ADD_FAILURE() << "written";
            } catch (const core::EIniFileException& e) {
                EXPECT_EQ(e.Message(),
                          "nach " + dir.File(name) + " kann nicht geschrieben werden: " + reason);
            }
        }
    }
    // The link's target and the other files keep their bytes, and the five entries created are all
    // the folder holds.
    EXPECT_EQ(dir.Read("victim"), "[A]\nK=1\n");
    EXPECT_EQ(dir.Read("theirs.ini"), "[A]\nK=1\n");
    EXPECT_EQ(dir.Read("open.ini"), "[A]\nK=1\n");
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) ++files;
    EXPECT_EQ(files, 5) << "no temporary file stays behind";
}

// A FIFO or a device among the profile files answers at once, as an empty file, instead of holding up the
// host until someone writes to it.
TEST(IniFile, AFifoOrADeviceReadsAsEmptyWithoutWaiting) {
    // Each read runs on its own thread, so a blocking open cannot hang the test run; it is given 5
    // seconds. /dev/zero would yield zero bytes without end and is a device, not a regular file,
    // so it reads as empty too.
    TempDir dir;
    const std::string fifo = dir.File("ALTEURO.INI");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& name : {fifo, std::string("/dev/zero")}) {
        SCOPED_TRACE(name);
        auto read =
            std::async(std::launch::async, [name] { return IniFile(name).ReadString("A", "K", "none"); });
        if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            // Releases the blocked reader (a writer opening the FIFO), so that the test can end.
            const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) close(fd);
            read.wait();
            FAIL() << "reading waited";
        }
        EXPECT_EQ(read.get(), "none");
    }
}

// The file exists with mode 0640, and the rewrite leaves that mode as it was.
TEST(IniFile, KeepsTheFilesPermissions) {
    TempDir dir;
    dir.Write("p.ini", "[A]\n");
    chmod(dir.File("p.ini").c_str(), 0640);
    IniFile(dir.File("p.ini")).WriteString("A", "K", "1");
    struct stat st {};
    ASSERT_EQ(stat(dir.File("p.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

namespace {
// Counts calls that pass through the umask override below; atomic because any thread may call it.
std::atomic<int> umaskCalls{0};
}  // namespace

// Every umask call of this test program passes here before the C library's: changing the mask, even for
// a moment, changes it for the host's other threads too, whose files would then be created open to all.
extern "C" mode_t umask(mode_t mask) noexcept {
    using Umask = mode_t (*)(mode_t);
    // RTLD_NEXT finds the next umask in lookup order, the C library's, and the static looks it up
    // only once.
    static const auto real = reinterpret_cast<Umask>(dlsym(RTLD_NEXT, "umask"));
    ++umaskCalls;
    return real(mask);
}

// The test's own umask(027) call is counted before the counter is reset. Both the creating write
// and the replacing write must make no call. The new file gets 0666 & ~027 = 0640.
TEST(IniFile, NewFilesTakeTheUmaskWhichStaysUntouched) {
    TempDir dir;
    const mode_t old = umask(027);
    umaskCalls = 0;
    IniFile(dir.File("new.ini")).WriteString("A", "K", "1");
    IniFile(dir.File("new.ini")).WriteString("A", "K", "2");
    const int calls = umaskCalls;
    umask(old);
    EXPECT_EQ(calls, 0);
    struct stat st {};
    ASSERT_EQ(stat(dir.File("new.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// Writing what the file holds already rewrites nothing: the file stays the same file with the same bytes.
TEST(IniFile, WritingTheValueItHoldsLeavesTheFileAlone) {
    // An equal inode shows the file was not replaced. "a"/"k" with 1 matches K=1 across letter
    // case, so nothing is written; the value 2 then is written.
    TempDir dir;
    dir.Write("p.ini", "[A]\nK=1\n");
    struct stat before {};
    ASSERT_EQ(stat(dir.File("p.ini").c_str(), &before), 0);
    IniFile(dir.File("p.ini")).WriteInteger("a", "k", 1);
    struct stat after {};
    ASSERT_EQ(stat(dir.File("p.ini").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(dir.Read("p.ini"), "[A]\nK=1\n");
    IniFile(dir.File("p.ini")).WriteInteger("A", "K", 2);
    EXPECT_EQ(dir.Read("p.ini"), "[A]\nK=2\n");
}

namespace {

// Records a failure, naming the path, when stat fails, and returns the zeroed struct then.
struct stat StatOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st;
}

// Limits the size of files this process writes, as a full disk would: a write past it fails (EFBIG)
// instead of ending the process.
class FileSizeLimit {
  public:
    // Ignoring SIGXFSZ makes a write past the limit fail with EFBIG instead of ending the process.
    // Only the soft limit is lowered, and the destructor restores both the old limits and the old
    // handler.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }

  private:
    rlimit old_{};
    sighandler_t oldHandler_;
};

}  // namespace

// The writer's own profile file keeps its group, its mode and all its names.
TEST(IniFile, KeepsGroupModeAndLinksOfItsOwnFile) {
    // After a write through either name, the inode and a link count of 2 remain. A new file put in
    // place by rename would leave the other name on the old content, so this shows the file was
    // written in place. Group 5678 and mode 0640 are kept as well.
    TempDir dir;
    dir.Write("host.ini", "[A]\nK=1\n");
    ASSERT_EQ(chown(dir.File("host.ini").c_str(), geteuid(), 5678), 0);
    ASSERT_EQ(chmod(dir.File("host.ini").c_str(), 0640), 0);
    std::filesystem::create_hard_link(dir.File("host.ini"), dir.File("other-name.ini"));
    const struct stat before = StatOf(dir.File("host.ini"));
    for (const char* name : {"host.ini", "other-name.ini"}) {
        SCOPED_TRACE(name);
        IniFile(dir.File(name)).WriteString("A", name, "x");
        const struct stat after = StatOf(dir.File("host.ini"));
        EXPECT_EQ(after.st_gid, 5678u);
        EXPECT_EQ(after.st_mode & 07777, 0640u);
        EXPECT_EQ(after.st_ino, before.st_ino) << "still one file under both names";
        EXPECT_EQ(after.st_nlink, 2u);
        EXPECT_EQ(dir.Read("other-name.ini"), dir.Read("host.ini"));
        EXPECT_NE(dir.Read("host.ini").find(std::string(name) + "=x"), std::string::npos);
    }
}

// With a single name, the group and the 0600 mode survive the write as well.
TEST(IniFile, KeepsTheGroupAndModeOfAFileWithOneName) {
    TempDir dir;
    dir.Write("host.ini", "[A]\nK=1\n");
    ASSERT_EQ(chown(dir.File("host.ini").c_str(), geteuid(), 5678), 0);
    ASSERT_EQ(chmod(dir.File("host.ini").c_str(), 0600), 0);
    IniFile(dir.File("host.ini")).WriteString("A", "K", "2");
    const struct stat after = StatOf(dir.File("host.ini"));
    EXPECT_EQ(after.st_gid, 5678u);
    EXPECT_EQ(after.st_mode & 07777, 0600u);
    EXPECT_EQ(dir.Read("host.ini"), "[A]\nK=2\n");
}

// A write that fails half-way (here: past a file size limit, as on a full disk) leaves the old content
// whole, whether the file is replaced or, having two names, written in place.
TEST(IniFile, AFailedWriteLeavesTheOldContentWhole) {
    // The 200-byte value cannot fit under the 64-byte limit. Both names must still read the old
    // text, and the folder must hold only the names created.
    for (bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "two names" : "one name");
        TempDir dir;
        const std::string old = "[A]\nK=1\n";
        dir.Write("host.ini", old);
        if (linked) std::filesystem::create_hard_link(dir.File("host.ini"), dir.File("other-name.ini"));
        {
            FileSizeLimit limit(64);
            EXPECT_THROW(IniFile(dir.File("host.ini")).WriteString("A", "K", std::string(200, 'v')),
                         core::EIniFileException);
        }
        EXPECT_EQ(dir.Read("host.ini"), old);
        if (linked) {
            EXPECT_EQ(dir.Read("other-name.ini"), old);
        }
        int files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) ++files;
        EXPECT_EQ(files, linked ? 2 : 1) << "no temporary file stays behind";
    }
}

// A folder under the file's name is reported as not a normal file. A missing parent folder and a
// value with a line break fail with no reason given. The refused value leaves no ok.ini behind.
TEST(IniFile, AFailedWriteThrowsWithTheFileName) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("taken.ini"));  // unwritable as a file, even for root
    struct Case {
        std::string file;
        const char* value;
        std::string reason;
    } cases[] = {
        {dir.File("taken.ini"), "v", ": es ist keine normale Datei"},
        {dir.File("no/such/dir.ini"), "v", ""},
        {dir.File("ok.ini"), "line\nbreak", ""},
    };
    for (const auto& c : cases) {
        IniFile ini(c.file);
        try {
            ini.WriteString("A", "K", c.value);
            ADD_FAILURE() << "no error for " << c.file;
        } catch (const core::EIniFileException& e) {
            EXPECT_EQ(e.Message(), "nach " + c.file + " kann nicht geschrieben werden" + c.reason);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("ok.ini")));
}
