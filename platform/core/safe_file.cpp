/*
 * Saves a file by writing a new file with an unguessable name in the same folder and renaming it
 * over the old one, or by overwriting in place when the old file has several names. Check runs
 * first on each save, using lstat so that a symbolic link is refused rather than followed.
 * WriteNewFile and WriteInPlace each end with fsync before the file is closed, and SyncFolder runs
 * after the rename. Failures come back as SaveResult values, never as exceptions, and
 * SaveFailureText turns them into a sentence.
 */
#include "platform/core/safe_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace core {

namespace {

SaveResult Failed(int error) {
    return {SaveRefusal::kSystem, error};
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        // A write that returns 0 counts as a failure, so the loop cannot spin forever without
        // progress.
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

std::string Folder(const std::string& path) {
    // The folder keeps its trailing slash: "/etc/x.ini" gives "/etc/", and a bare name such as
    // "x.ini" gives ".".
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

// A sibling name that another user cannot foresee and plant beforehand.
std::string TemporaryName(const std::string& path) {
    unsigned char random[8] = {};
    // An empty result means no random bytes were available; SaveFileSafely then fails with errno
    // instead of falling back to a name someone could predict.
    if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return {};
    // Eight random bytes become sixteen hex digits, so "a.ini" becomes "a.ini.<16 hex digits>.tmp"
    // in the same folder as the file, which lets the later rename stay within one filesystem.
    std::string name = path + ".";
    for (unsigned char c : random) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", c);
        name += hex;
    }
    return name + ".tmp";
}

// The room for the new bytes is taken first, so that a full disk refuses the write before the old
// content is touched. Only for a file already checked to be a regular file of ours.
SaveResult WriteInPlace(const std::string& path, const struct stat& checked, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Failed(errno);
    struct stat st {};
    const off_t size = static_cast<off_t>(bytes.size());
    int error = 0;
    // The file is checked again through the open descriptor, because the name may have been moved
    // to another file between Check and this open.
    if (::fstat(fd, &st) != 0 || st.st_dev != checked.st_dev || st.st_ino != checked.st_ino)
        error = EAGAIN;  // the name was given to another file meanwhile
    else if (size != 0 && (error = ::posix_fallocate(fd, 0, size)) != 0) {
    } else if (!WriteAll(fd, bytes) || ::ftruncate(fd, size) != 0 || ::fsync(fd) != 0)
        error = errno;
    // A failure reported by close still fails the save, unless an earlier error is already being
    // reported.
    if (::close(fd) != 0 && error == 0) error = errno;
    return error == 0 ? SaveResult{} : Failed(error);
}

SaveResult WriteNewFile(const std::string& temp, const struct stat* old, std::string_view bytes) {
    // A new file is created 0666 so that the kernel applies the process's umask; a replacing one keeps
    // the old file's mode, which needs the chmod since the umask may have taken bits away.
    const int fd =
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, old ? 0600 : 0666);
    // With O_EXCL an existing name, including a symbolic link planted there, makes the open fail
    // instead of being written through.
    if (fd < 0) return Failed(errno);
    int error = 0;
    if (old) {
        // The old owner and group where the user may give them (root, or a group the user is in).
        if (::fchown(fd, old->st_uid, old->st_gid) != 0)
            (void)!::fchown(fd, static_cast<uid_t>(-1), old->st_gid);
        // Only the permission bits are copied, so setuid, setgid and sticky bits from the old file
        // are not carried over.
        if (::fchmod(fd, old->st_mode & 0777) != 0) error = errno;
    }
    if (error == 0 && (!WriteAll(fd, bytes) || ::fsync(fd) != 0)) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    return error == 0 ? SaveResult{} : Failed(error);
}

void SyncFolder(const std::string& path) {
    const int fd = ::open(Folder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

SaveResult Check(const std::string& path, const SaveOptions& options, struct stat& st, bool& exists) {
    // Because lstat is used, a symbolic link is reported as itself and not as the file it points
    // to.
    exists = ::lstat(path.c_str(), &st) == 0;
    if (!exists) return errno == ENOENT ? SaveResult{} : Failed(errno);
    if (S_ISLNK(st.st_mode)) return {SaveRefusal::kSymlink, 0};
    if (!S_ISREG(st.st_mode)) return {SaveRefusal::kNotRegular, 0};
    if (options.ownFilesOnly && st.st_uid != ::geteuid()) return {SaveRefusal::kOtherOwner, 0};
    if (options.ownFilesOnly && ::geteuid() == 0 && (st.st_mode & 022) != 0)
        return {SaveRefusal::kOpenToOthers, 0};
    // The write check comes last, so a file that breaks an ownership rule gets that refusal even
    // when it is also read-only.
    if (::access(path.c_str(), W_OK) != 0) return {SaveRefusal::kReadOnly, errno};
    return {};
}

}  // namespace

std::string SaveFailureText(const SaveResult& result) {
    switch (result.refusal) {
        case SaveRefusal::kNone:
            return {};
        case SaveRefusal::kSymlink:
            return "The name is a symbolic link";
        case SaveRefusal::kNotRegular:
            return "It is not a regular file";
        case SaveRefusal::kOtherOwner:
            return "It belongs to another user";
        case SaveRefusal::kOpenToOthers:
            return "Group or others may write it";
        case SaveRefusal::kReadOnly:
            return "The file is read-only";
        case SaveRefusal::kSystem:
            break;
    }
    return std::strerror(result.error);
}

SaveResult CheckReplaceable(const std::string& path, const SaveOptions& options) {
    struct stat st {};
    bool exists = false;
    return Check(path, options, st, exists);
}

SaveResult SaveFileSafely(const std::string& path, std::string_view bytes, const SaveOptions& options) {
    struct stat st {};
    bool exists = false;
    SaveResult result = Check(path, options, st, exists);
    if (!result.Ok()) return result;
    // A file with several names takes the in-place path only when keepHardLinks is set; otherwise
    // the rename gives this name a new file, and the other names keep the old content.
    if (exists && options.keepHardLinks && st.st_nlink > 1) return WriteInPlace(path, st, bytes);

    const std::string temp = TemporaryName(path);
    if (temp.empty()) return Failed(errno);
    result = WriteNewFile(temp, exists ? &st : nullptr, bytes);
    // The rename is attempted only after the new file is complete and synced, so the name never
    // points at a half-written file.
    if (result.Ok() && ::rename(temp.c_str(), path.c_str()) != 0) result = Failed(errno);
    if (!result.Ok()) {
        ::unlink(temp.c_str());
        return result;
    }
    // Syncing the folder writes the rename itself to disk; a failure there is ignored, since the
    // new content is already in place.
    SyncFolder(path);
    return result;
}

int ReadRegularFile(const std::string& path, std::string& out) {
    out.clear();
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer; the fstat that follows
    // then refuses it before any read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat st {};
    int error = ::fstat(fd, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : EINVAL;
    char buf[8192];
    while (error == 0) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n <= 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    // On failure the caller gets an empty string, never a partial read.
    if (error != 0) out.clear();
    return error;
}

}  // namespace core
