#pragma once
// Which host installation Kelmar registers the module with.
#include <string>

namespace registration {

// The directory the user named on the command line, made absolute, with its trailing separator. Throws
// core::Exception when it is not an existing directory: the profile files would land nowhere useful.
std::string NamedHostDir(const std::string& named);

// The host's directory when the user named none. A Kelmar started through a symbolic link (the installed
// /usr/bin/Kelmar leads to the package's own directory) registers the current directory, where the user
// stands: the package's directory is no host's, and a system directory is not written by a registration.
// A Kelmar copy started by its own path registers the directory that holds it, the host's directory it
// was copied into. `startedAs` is the program's argv[0].
std::string DefaultHostDir(const std::string& startedAs);

// The file the program was started by: `startedAs` when it names a path, else its first match on PATH
// (as the shell found it); "" when there is none.
std::string StartedFile(const std::string& startedAs);

}  // namespace registration
