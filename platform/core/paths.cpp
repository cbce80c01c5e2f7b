/*
 * Locates files: the executable through /proc/self/exe, a module through dladdr, and a file in a
 * folder by exact or ASCII case-insensitive name. DirOf keeps everything up to and including the
 * last '/', which is where each returned directory's trailing separator comes from.
 */
#include "platform/core/paths.h"

#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "platform/core/strings.h"

namespace core {

std::string WithTrailingBackslash(const std::string& path) {
    if (path.empty()) return path;
    char last = path.back();
    if (last == ':' || last == kPathDelim) return path;
    // For example "C" becomes "C:" plus the separator, while "ab" only gets the separator.
    if (path.size() == 1 && ((last >= 'A' && last <= 'Z') || (last >= 'a' && last <= 'z')))
        return path + ':' + kPathDelim;
    return path + kPathDelim;
}

namespace {
std::string DirOf(const std::string& file) {
    auto slash = file.rfind('/');
    if (slash == std::string::npos) return "";
    return file.substr(0, slash + 1);
}
}  // namespace

std::string ExecutablePath() {
    char buf[PATH_MAX];
    // readlink does not terminate the buffer, so n gives the length; an error or an empty result
    // gives "".
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "";
    return std::string(buf, static_cast<size_t>(n));
}

std::string ExecutableDir() {
    const std::string exe = ExecutablePath();
    return exe.empty() ? std::string() : DirOf(exe);
}

std::string ModuleDirOf(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return "";
    std::string file = info.dli_fname;
    char resolved[PATH_MAX];
    // Symbolic links and relative names are resolved; if that fails, the name dladdr reported is
    // kept.
    if (realpath(file.c_str(), resolved) != nullptr) file = resolved;
    return DirOf(file);
}

std::string FindFileNoCase(const std::string& dir, const std::string& name) {
    const std::string exact = dir + name;
    struct stat st {};
    // lstat also counts an exact entry that is a dangling symbolic link.
    if (lstat(exact.c_str(), &st) == 0) return exact;
    DIR* folder = opendir(dir.empty() ? "." : dir.c_str());
    if (folder == nullptr) return exact;
    const std::string wanted = AsciiUpper(name);
    std::string found;
    while (const dirent* entry = readdir(folder)) {
        const std::string candidate = entry->d_name;
        // Keeps the smallest matching name in byte order, so the result does not depend on readdir
        // order.
        if (AsciiUpper(candidate) == wanted && (found.empty() || candidate < found)) found = candidate;
    }
    closedir(folder);
    return found.empty() ? exact : dir + found;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    // stat follows links; only a regular file counts.
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace core
