/*
 * Checks registration::Install against files in a fresh temporary directory: each test seeds
 * USERCALCMODULE.INI or VorluxUSERCALC.INI, runs Install on the directory and compares the bytes
 * read back. The common file keeps any usable Caption and Width it already holds and gains
 * defaults only where they are missing, empty, zero or not an integer. The module's own file is
 * expected to end with its keys set in every case. Further tests cover running twice and a refusal
 * raised as core::EIniFileException.
 */
#include "register/install.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/profile.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::TempDir;

// The common file as Install makes it when it is missing or unusable: CRLF line ends and the
// default Caption and Width.
constexpr char kFreshCommon[] = "[GLOBAL]\r\nCaption=Kalkulation\r\nWidth=90\r\n";

std::string ExpectedModuleIni(const TempDir& dir) {
    // DLL names the library by the registered directory's own path, so the expected text is built
    // from each test's temporary path.
    return "[GLOBAL]\r\nCaption=Paragraph 13b entfernen\r\nDLL=" + dir.Path() + "Vorlux.so\r\nCompress=1\r\n";
}

}  // namespace

// The cases show that "$78" and "-5" count as usable widths, that [global] matches regardless of
// case, and that added keys go at the end of the section, before a following comment, with the
// file's own line ending.
TEST(Install, FillsTheCommonFileOnlyWhereItsValuesAreMissingOrUnusable) {
    struct Case {
        const char* name;
        const char* before;  // nullptr: no file
        const char* after;
    } cases[] = {
        {"missing file", nullptr, kFreshCommon},
        {"empty file", "", kFreshCommon},
        {"both set", "[GLOBAL]\r\nCaption=Module\r\nWidth=120\r\n",
         "[GLOBAL]\r\nCaption=Module\r\nWidth=120\r\n"},
        {"hexadecimal width kept", "[GLOBAL]\nCaption=M\nWidth=$78\n", "[GLOBAL]\nCaption=M\nWidth=$78\n"},
        {"negative width kept", "[GLOBAL]\r\nCaption=Module\r\nWidth=-5\r\n",
         "[GLOBAL]\r\nCaption=Module\r\nWidth=-5\r\n"},
        {"width not an integer", "[GLOBAL]\r\nCaption=Module\r\nWidth=abc\r\n",
         "[GLOBAL]\r\nCaption=Module\r\nWidth=90\r\n"},
        {"width zero, caption empty", "[GLOBAL]\r\nCaption=\r\nWidth=0\r\n", kFreshCommon},
        {"other sections and comments stay",
         "; modules of the host\n[Other]\nWidth=5\n\n[global]\nX=1\n; end\n",
         "; modules of the host\n[Other]\nWidth=5\n\n[global]\nX=1\nCaption=Kalkulation\nWidth=90\n; end\n"},
    };
    // A fresh TempDir per case keeps files of one case out of the next.
    for (const auto& c : cases) {
        TempDir dir;
        if (c.before) dir.Write("USERCALCMODULE.INI", c.before);
        registration::Install(dir.Path());
        EXPECT_EQ(dir.Read("USERCALCMODULE.INI"), c.after) << c.name;
        EXPECT_EQ(dir.Read("VorluxUSERCALC.INI"), ExpectedModuleIni(dir)) << c.name;
    }
}

// Keys match regardless of case: compress is rewritten in place, DLL is replaced, and the missing
// Caption is appended after the last key of the section, before its blank line.
TEST(Install, ReplacesTheModulesKeysAndKeepsEverythingElse) {
    TempDir dir;
    dir.Write("VorluxUSERCALC.INI",
              "[Global]\r\nDLL=C:\\old\\Vorlux.DLL\r\nExtra=keep\r\ncompress=0\r\n\r\n[More]\r\nA=1\r\n");
    registration::Install(dir.Path());
    EXPECT_EQ(dir.Read("VorluxUSERCALC.INI"), "[Global]\r\nDLL=" + dir.Path() +
                                                  "Vorlux.so\r\nExtra=keep\r\ncompress=1\r\n"
                                                  "Caption=Paragraph 13b entfernen\r\n\r\n[More]\r\nA=1\r\n");
}

TEST(Install, TwiceGivesTheSameFilesAsOnce) {
    TempDir dir;
    dir.Write("USERCALCMODULE.INI", "[GLOBAL]\nWidth=abc\n[Z]\n");
    registration::Install(dir.Path());
    // The first run already repairs Width and adds Caption, so the second must find nothing left
    // to change.
    std::string common = dir.Read("USERCALCMODULE.INI"), own = dir.Read("VorluxUSERCALC.INI");
    registration::Install(dir.Path());
    EXPECT_EQ(dir.Read("USERCALCMODULE.INI"), common);
    EXPECT_EQ(dir.Read("VorluxUSERCALC.INI"), own);
}

// A file that is no file of the user's own refuses the registration before anything is written.
TEST(Install, RefusesUpFrontWhatItMayNotWrite) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("VorluxUSERCALC.INI"));  // refuses writes even to root
    try {
        registration::Install(dir.Path());
        FAIL() << "a failed registration reported success";
    } catch (const core::EIniFileException& e) {
        // The message names the full path and the reason the file is refused.
        EXPECT_EQ(e.Message(),
                  "nach " + dir.Path() +
                      "VorluxUSERCALC.INI kann nicht geschrieben werden: es ist keine normale Datei");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("USERCALCMODULE.INI")));
}
