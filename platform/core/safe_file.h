#pragma once
// Replacing a file beside other users' files without following anything they planted there: the new
// content goes into a new file of a name nobody can guess, created exclusively in the same folder, and is
// renamed over the old file once it is complete and on the disk. A failure leaves the old file as it was.
#include <string>
#include <string_view>

namespace core {

// Why a file was not replaced.
enum class SaveRefusal {
    kNone,
    kSymlink,       // the name is a symbolic link: what it points to is not ours to write
    kNotRegular,    // a folder, a FIFO, a device
    kOtherOwner,    // only for ownFilesOnly: the file belongs to another user
    kOpenToOthers,  // only for ownFilesOnly, run as root: group or others may write the file
    kReadOnly,      // the user may not write the file, though renaming over it would work
    kSystem,        // a system call failed; `error` tells which errno
};

struct SaveResult {
    SaveRefusal refusal = SaveRefusal::kNone;
    int error = 0;
    bool Ok() const { return refusal == SaveRefusal::kNone; }
};

struct SaveOptions {
    // A file whose content steers what the process loads (profile files) must be the writer's own:
    // another user's file, or for root one that group or others may change, stays as it is.
    bool ownFilesOnly = false;
    // A file with more than one name is overwritten in place, so that its other names see the new content.
    bool keepHardLinks = false;
};

// Why the file was not written, as a sentence for a message: "The name is a symbolic link", or the
// system's own text of the error.
std::string SaveFailureText(const SaveResult& result);

// Whether the file at `path` may be replaced at all; kNone also when it does not exist yet.
SaveResult CheckReplaceable(const std::string& path, const SaveOptions& options = {});

// Replaces (or creates) the file. A new file gets 0666 less the process umask, applied by the kernel; a
// replaced one keeps its mode and, as far as the user may give it, its group (and for root its owner).
SaveResult SaveFileSafely(const std::string& path, std::string_view bytes, const SaveOptions& options = {});

// Reads a whole regular file without ever blocking on a FIFO or a device, which are refused (EINVAL)
// before anything is read from them. Gives 0, or the errno of the failure (ENOENT for a missing file).
int ReadRegularFile(const std::string& path, std::string& out);

}  // namespace core
