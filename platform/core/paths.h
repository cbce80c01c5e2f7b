#pragma once
// Where things live: the running program, the library that contains a given symbol, path joining.
#include <string>

namespace core {

// Directory separator of this platform.
#ifdef _WIN32
inline constexpr char kPathDelim = '\\';
#else
inline constexpr char kPathDelim = '/';
#endif

// An empty path stays empty; a path ending in ":" or the separator is returned unchanged; a single
// letter A..Z (either case) gets ":" and the separator appended; any other path gets the separator.
std::string WithTrailingBackslash(const std::string& path);

// Directory of the running executable, with a trailing separator ("" when unknown).
std::string ExecutableDir();
// Full file name of the running executable ("" when unknown).
std::string ExecutablePath();
// Directory of the shared object (or executable) that contains `address`, with a trailing separator.
std::string ModuleDirOf(const void* address);

bool FileExists(const std::string& path);

// The file `name` in the folder `dir` (a path with trailing separator, or "" for the current folder)
// whatever the letter case of its name, as on the platform the host's installations come from, where
// "Vorlux.rtf" is "Vorlux.RTF": `dir` + `name` when an entry of exactly that name is there, else the first
// entry, in byte order, whose name equals `name` ignoring the case of A-Z, else `dir` + `name` (the name a
// new file gets). A file found so is read and written under the name it has.
std::string FindFileNoCase(const std::string& dir, const std::string& name);

}  // namespace core
