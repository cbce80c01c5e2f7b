/*
 * Works out which directory the registration writes the profile files into. NamedHostDir checks a
 * directory the user named. DefaultHostDir asks StartedFile for the file the program was started
 * by; StartedFile searches PATH the way a shell does when argv[0] has no path delimiter. If that
 * file is a symbolic link, DefaultHostDir takes the current directory, otherwise ProgramDir. Each
 * directory returned passes through DirWithSeparator, so the caller can append a file name
 * directly.
 */
#include "register/host_dir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/errors.h"
#include "platform/core/paths.h"
#include "register/install.h"

namespace registration {

namespace fs = std::filesystem;

namespace {

std::string DirWithSeparator(const fs::path& dir) {
    // lexically_normal drops "." and ".." steps without touching the disk, so "/opt/host/./sub/.."
    // comes back as "/opt/host/" plus the separator.
    return core::WithTrailingBackslash(dir.lexically_normal().string());
}

std::string CurrentDir() {
    std::error_code error;
    const fs::path dir = fs::current_path(error);
    if (error) throw core::Exception("Arbeitsverzeichnis nicht ermittelbar");
    return DirWithSeparator(dir);
}

}  // namespace

std::string NamedHostDir(const std::string& named) {
    std::error_code error;
    const fs::path dir = fs::absolute(named, error);
    // An empty name is refused outright. A failure of absolute or of is_directory also counts as
    // not found.
    if (named.empty() || error || !fs::is_directory(dir, error))
        throw core::Exception("Verzeichnis " + named + " nicht gefunden");
    return DirWithSeparator(dir);
}

std::string StartedFile(const std::string& startedAs) {
    if (startedAs.find(core::kPathDelim) != std::string::npos) return startedAs;
    const char* path = std::getenv("PATH");
    if (path == nullptr || startedAs.empty()) return "";
    const std::string dirs = path;
    // Using <= rather than < lets a trailing ':' yield one last empty entry. With PATH "/bin:",
    // "/bin/x" is tried first and then "./x".
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        // An empty PATH entry is the current directory.
        const fs::path candidate = fs::path(start == end ? "." : dirs.substr(start, end - start)) / startedAs;
        std::error_code error;
        if (fs::is_regular_file(candidate, error)) return candidate.string();
        start = end + 1;
    }
    return "";
}

std::string DefaultHostDir(const std::string& startedAs) {
    const std::string file = StartedFile(startedAs);
    std::error_code error;
    // is_symlink looks at the file itself, not at its target. If the check fails, the file counts
    // as no link and the program's directory is used.
    if (!file.empty() && fs::is_symlink(file, error)) return CurrentDir();
    return ProgramDir();
}

}  // namespace registration
