// Files beside the host and the module, found by name as on the platform the installations come from,
// and the lines a library writes to the host's log.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/core/log_line.h"
#include "platform/core/paths.h"
#include "tests/support/temp_dir.h"

namespace {

// Each case gets a fresh folder holding the listed entries and looks up `name`. The result is the
// folder path plus the entry found, or plus the requested name when none matches. An exact match
// wins; otherwise the first match in byte order wins ("Alteuro.ini" before "alteuro.ini", since
// 'A' is 0x41 and 'a' 0x61). Names that only begin with the requested one do not match.
TEST(FindFileNoCase, FindsTheNameWhateverItsLetterCase) {
    const struct {
        const char* what;
        const char* name;
        std::vector<const char*> present;
        const char* found;  // "" for none: the exact name is given back
    } cases[] = {
        {"exact name", "Vorlux.RTF", {"Vorlux.RTF"}, "Vorlux.RTF"},
        {"saved by a word processor", "Vorlux.RTF", {"Vorlux.rtf"}, "Vorlux.rtf"},
        {"all lower case", "UserMode.INI", {"usermode.ini"}, "usermode.ini"},
        {"exact name wins over another case",
         "ALTEURO.INI",
         {"alteuro.ini", "ALTEURO.INI", "Alteuro.Ini"},
         "ALTEURO.INI"},
        {"several other cases: the first in byte order",
         "ALTEURO.INI",
         {"alteuro.ini", "Alteuro.ini"},
         "Alteuro.ini"},
        {"a folder of that name counts", "Vorlux.RTF", {"VORLUX.RTF/"}, "VORLUX.RTF"},
        {"none", "Vorlux.RTF", {"Vorlux.RTF.bak", "Vorlux"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir dir;
        // Copied into a std::string so that back() can test for the trailing slash that asks for a
        // folder.
        for (const std::string name : c.present) {
            if (name.back() == '/')
                ASSERT_EQ(mkdir(dir.File(name).c_str(), 0755), 0);
            else
                dir.Write(name, "x");
        }
        const std::string name = c.name;
        // An empty `found` means the folder path plus the requested name itself.
        EXPECT_EQ(core::FindFileNoCase(dir.Path(), name), dir.Path() + (*c.found ? c.found : name));
    }
}

// A folder that cannot be listed is no error: the lookup falls back to joining path and name.
TEST(FindFileNoCase, AFolderThatIsNotThereGivesTheExactName) {
    EXPECT_EQ(core::FindFileNoCase("/nonexistent-folder/", "Vorlux.RTF"), "/nonexistent-folder/Vorlux.RTF");
}

// WriteLogLine puts the SetLogName name and ": " first. It turns each run of CR and LF into one
// space ("\r\n\r\n" gives one space) and drops trailing breaks. It removes tabs without a space
// ("5\tTab" gives "5Tab"). It re-encodes the 8-bit bytes as UTF-8 the way Windows-1252 reads them:
// 0xF6 gives ö, 0xDF gives ß and 0x80 gives the euro sign. The line ends with "\n".
TEST(LogLine, OneLineWithTheNameInUtf8) {
    const struct {
        const char* text;
        const char* line;
    } cases[] = {
        {"Error opening file mapping object x\r\nCode 2",
         "Vorlux: Error opening file mapping object x Code 2\n"},
        {"M\xF6glicher Fehler:\r\n\r\nzu gro\xDF\r\n", "Vorlux: M\xC3\xB6glicher Fehler: zu gro\xC3\x9F\n"},
        {"\x80 5\tTab", "Vorlux: \xE2\x82\xAC 5Tab\n"},
    };
    core::SetLogName("Vorlux");
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        core::WriteLogLine(c.text);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
    }
    // Clears the name again, since it is process-wide and later tests would otherwise log with
    // this prefix.
    core::SetLogName("");
}

}  // namespace
