// The program as the user runs it: a copy of Kelmar in a directory of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "tests/register/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using register_test::RunProgram;
using register_test::RunProgramIn;
using testing_support::TempDir;

fs::path BuildDir() {
    const char* build = std::getenv("VORLUX_BUILD_DIR");
    return build != nullptr ? build : ".";
}

// Kelmar copied into a fresh directory, as it is shipped beside the library.
class KelmarInDir : public ::testing::Test {
  protected:
    void SetUp() override { fs::copy_file(BuildDir() / "Kelmar", dir.File("Kelmar")); }
    std::string Kelmar() const { return dir.File("Kelmar"); }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.Path()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    TempDir dir;
};

}  // namespace

// A mistyped command must not look like a registration that happened: it shows how Kelmar is used and
// ends with an error, and it changes no file.
TEST_F(KelmarInDir, AnythingButInstallShowsTheUsageChangingNothing) {
    dir.Write("USERCALCMODULE.INI", "[GLOBAL]\nWidth=abc\n");
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{},
                                               {"install"},
                                               {"Install"},
                                               {"INSTALL "},
                                               {"INSTALLX"},
                                               {""},
                                               {"/INSTALL"},
                                               {"x", "INSTALL"},
                                               {"INSTALL", dir.Path(), "more"},
                                               {"--help", "INSTALL"},
                                               {"--bogus"}}) {
        auto result = RunProgram(Kelmar(), args);
        const std::string shown = args.empty() ? "(none)" : args[0];
        EXPECT_EQ(result.exitCode, 2) << shown;
        EXPECT_EQ(result.out, "") << shown;
        EXPECT_EQ(result.err.rfind("Usage: Kelmar INSTALL [HOST_DIR]\n", 0), 0u)
            << shown << ": " << result.err;
    }
    EXPECT_EQ(Files(), (std::vector<std::string>{"Kelmar", "USERCALCMODULE.INI"}));
    EXPECT_EQ(dir.Read("USERCALCMODULE.INI"), "[GLOBAL]\nWidth=abc\n");
}

TEST_F(KelmarInDir, HelpAndVersionGoToStandardOutput) {
    auto help = RunProgram(Kelmar(), {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out.rfind("Usage: Kelmar INSTALL [HOST_DIR]\n", 0), 0u) << help.out;
    auto version = RunProgram(Kelmar(), {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "Kelmar (Vorlux) " VORLUX_PROJECT_VERSION "\n");
    EXPECT_EQ(Files(), (std::vector<std::string>{"Kelmar"}));
}

TEST_F(KelmarInDir, InstallRegistersTheLibraryBesideTheProgram) {
    TempDir elsewhere;  // where the user stands: a copy started by its own path does not look there
    auto result = RunProgramIn(elsewhere.Path(), Kelmar(), {"INSTALL"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out + result.err, "");  // it shows nothing
    EXPECT_EQ(dir.Read("USERCALCMODULE.INI"), "[GLOBAL]\r\nCaption=Kalkulation\r\nWidth=90\r\n");
    EXPECT_EQ(dir.Read("VorluxUSERCALC.INI"), "[GLOBAL]\r\nCaption=Paragraph 13b entfernen\r\nDLL=" +
                                                  dir.Path() + "Vorlux.so\r\nCompress=1\r\n");
    EXPECT_TRUE(fs::is_empty(elsewhere.Path()));
}

// The installed program is a link in a system directory to the package's own directory: there it registers
// the host directory the user names, or the one the user stands in, and names the library the link leads
// to. Nothing is written beside the program.
TEST_F(KelmarInDir, ThroughALinkTheNamedOrTheCurrentDirectoryIsRegistered) {
    TempDir bin, host, named;
    fs::create_symlink(Kelmar(), bin.File("Kelmar"));
    const std::string expected =
        "[GLOBAL]\r\nCaption=Paragraph 13b entfernen\r\nDLL=" + dir.Path() + "Vorlux.so\r\nCompress=1\r\n";

    auto current = RunProgramIn(host.Path(), bin.File("Kelmar"), {"INSTALL"});
    EXPECT_EQ(current.exitCode, 0) << current.err;
    EXPECT_EQ(host.Read("VorluxUSERCALC.INI"), expected);
    EXPECT_EQ(host.Read("USERCALCMODULE.INI"), "[GLOBAL]\r\nCaption=Kalkulation\r\nWidth=90\r\n");

    // A relative name is taken from the current directory.
    fs::create_directory(named.File("host"));
    auto relative = RunProgramIn(named.Path(), bin.File("Kelmar"), {"INSTALL", "host"});
    EXPECT_EQ(relative.exitCode, 0) << relative.err;
    EXPECT_EQ(named.Read("host/VorluxUSERCALC.INI"), expected);

    EXPECT_EQ(Files(), (std::vector<std::string>{"Kelmar"}));
}

TEST_F(KelmarInDir, ANamedDirectoryIsRegisteredWhereverTheProgramIs) {
    TempDir host;
    auto result = RunProgram(Kelmar(), {"INSTALL", host.Path()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(host.Read("VorluxUSERCALC.INI"), "[GLOBAL]\r\nCaption=Paragraph 13b entfernen\r\nDLL=" +
                                                   dir.Path() + "Vorlux.so\r\nCompress=1\r\n");
    EXPECT_EQ(Files(), (std::vector<std::string>{"Kelmar"}));
}

TEST_F(KelmarInDir, ANamedDirectoryThatIsNotThereIsRefused) {
    for (const std::string& named : {dir.File("missing"), dir.File("Kelmar"), std::string()}) {
        auto result = RunProgram(Kelmar(), {"INSTALL", named});
        EXPECT_EQ(result.exitCode, 1) << named;
        EXPECT_EQ(result.err, "Kelmar: Verzeichnis " + named + " nicht gefunden\n");
    }
    EXPECT_EQ(Files(), (std::vector<std::string>{"Kelmar"}));
}

TEST_F(KelmarInDir, AFailedWriteIsReportedAndEndsWithAnError) {
    fs::create_directory(dir.File("VorluxUSERCALC.INI"));
    auto result = RunProgram(Kelmar(), {"INSTALL"});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.err.find("nach " + dir.Path() +
                              "VorluxUSERCALC.INI kann nicht geschrieben werden: es ist keine normale Datei"),
              std::string::npos)
        << result.err;
    EXPECT_FALSE(fs::exists(dir.File("USERCALCMODULE.INI"))) << "refused before anything is written";
}

// The folder beside the host is shared: another user may have planted either file as a link to a file
// only the registering user may write, or made it beforehand to steer its "DLL=" later. Kelmar (run as
// root here) refuses the registration, says why, and changes nothing.
TEST_F(KelmarInDir, RefusesFilesAnotherUserCouldSteer) {
    struct Case {
        const char* what;
        const char* file;
        std::function<void(const std::string&)> plant;
        const char* reason;
    };
    const Case cases[] = {
        {"link to a root-only file", "USERCALCMODULE.INI",
         [&](const std::string& path) { fs::create_symlink(dir.File("root-only"), path); },
         "die Datei ist ein symbolischer Link"},
        {"made by another user", "VorluxUSERCALC.INI",
         [&](const std::string& path) {
             dir.Write("VorluxUSERCALC.INI", "[GLOBAL]\r\nCaption=Paragraph 13b entfernen\r\nDLL=" +
                                                 dir.Path() + "Vorlux.so\r\nCompress=1\r\n");
             ASSERT_EQ(chown(path.c_str(), 1234, 1234), 0);
             ASSERT_EQ(chmod(path.c_str(), 0666), 0);
         },
         "die Datei ist im Besitz eines anderen Benutzers"},
        {"root's own, open to the group", "VorluxUSERCALC.INI",
         [&](const std::string& path) {
             dir.Write("VorluxUSERCALC.INI", "");
             ASSERT_EQ(chmod(path.c_str(), 0664), 0);
         },
         "Gruppe oder andere Benutzer haben Schreibrecht auf die Datei"},
    };
    ASSERT_EQ(geteuid(), 0u) << "the tests run as root";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : fs::directory_iterator(dir.Path()))
            if (e.path().filename() != "Kelmar") fs::remove(e.path());
        dir.Write("root-only", "[A]\r\n");
        ASSERT_EQ(chmod(dir.File("root-only").c_str(), 0600), 0);
        c.plant(dir.File(c.file));
        const std::string before = dir.Read(c.file);
        auto result = RunProgram(Kelmar(), {"INSTALL"});
        EXPECT_NE(result.exitCode, 0);
        EXPECT_NE(result.err.find("nach " + dir.File(c.file) + " kann nicht geschrieben werden: " + c.reason),
                  std::string::npos)
            << result.err;
        EXPECT_EQ(dir.Read("root-only"), "[A]\r\n");
        EXPECT_EQ(dir.Read(c.file), before);
    }
}
