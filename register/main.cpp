// Kelmar: registers the calc module with a host installation. "Kelmar INSTALL [HOST_DIR]" writes the host's
// profile files; anything else only says how it is used.
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "register/host_dir.h"
#include "register/install.h"

namespace {

// The exit codes and the "2 changes no file" promise stated here are what main and Usage return.
const char kUsage[] =
    "Usage: Kelmar INSTALL [HOST_DIR]\n"
    "  or:  Kelmar --help | --version\n"
    "\n"
    "Enters the Vorlux calc module into a host installation's profile files, so that the host lists the\n"
    "module and loads it: USERCALCMODULE.INI gets the section GLOBAL with Caption=Kalkulation and Width=90\n"
    "where those are missing or unusable, and VorluxUSERCALC.INI gets the module's caption, DLL= the full\n"
    "path of the Vorlux.so beside the Kelmar program (links followed) and Compress=1. Other sections, keys\n"
    "and comments stay as they were; running it again changes nothing.\n"
    "\n"
    "  INSTALL             register the module (exactly this word, in capitals)\n"
    "  HOST_DIR            the host's directory, where the two profile files are written; without it the\n"
    "                      current directory when Kelmar was started through a link (as the installed\n"
    "                      /usr/bin/Kelmar is), else the directory that holds the Kelmar program\n"
    "  --help              show this text and end\n"
    "  --version           show the version and end\n"
    "\n"
    "Exit code 0 when the module was registered, 1 when a file could not be written (the reason on standard\n"
    "error: \"nach <file> kann nicht geschrieben werden\"), 2 for anything but the arguments above, which\n"
    "changes no file.\n";

// Every argument list other than the accepted ones ends here, on standard error with code 2,
// before any file is opened.
int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view first = argc > 1 ? argv[1] : "";
    // fputs returns a negative value when standard output cannot be written, for example a closed
    // pipe, and that gives exit code 1 instead of 0.
    if (argc == 2 && first == "--help") return std::fputs(kUsage, stdout) < 0 ? 1 : 0;
    if (argc == 2 && first == "--version")
        return std::printf("Kelmar (Vorlux) %s\n", VORLUX_PROJECT_VERSION) < 0 ? 1 : 0;
    // The comparison is case-sensitive. No arguments leaves first as "", and "INSTALL a b" is argc
    // 4; both get the usage text.
    if (first != "INSTALL" || argc > 3) return Usage();
    try {
        // One extra argument names the host directory. Without one, argv[0] decides between the
        // current directory and the program's directory.
        const std::string hostDir =
            argc == 3 ? registration::NamedHostDir(argv[2]) : registration::DefaultHostDir(argv[0]);
        // The library is expected beside Kelmar itself. Both directories are resolved before
        // Install opens a file, so failing to resolve either writes nothing.
        registration::Install(hostDir, registration::ProgramDir());
    } catch (const std::exception& e) {
        // A registration that did not happen must not look like one that did.
        std::fprintf(stderr, "Kelmar: %s\n", e.what());
        // Code 1 also covers a host directory that was not found, not only a file that could not
        // be written.
        return 1;
    }
    return 0;
}
