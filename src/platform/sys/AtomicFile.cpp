/*
 * Writes, reads and sets aside whole files with plain POSIX calls. WriteFileAtomically follows a
 * symbolic link to its target, writes into a fresh temporary beside it, syncs it and renames it
 * over the target, so a reader sees either the old bytes or the new. ReadWholeFile reads only
 * regular files up to a size bound and reports why it did not. CopyFileAtomically chains the two,
 * and MoveFileAside renames an existing file to a free timestamped name so it survives being
 * recreated.
 */
#include "platform/sys/AtomicFile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/sys/JsonFile.h"
#include "platform/sys/Trace.h"

namespace {

// write may take fewer bytes than asked, so the loop resumes after the last byte written and
// retries a call cut short by a signal. True means every byte was written; an empty view writes
// nothing and returns true.
bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// lstat rather than stat, so a dangling link still counts as existing and MoveFileAside never
// picks a name a link already holds.
bool Exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// A profile the user replaced by a link (to keep it in a synchronised folder, say) stays a
// link: the file it points to is the one replaced.
std::string ResolveLink(const std::string& path) {
    struct stat st {};
    // A path that is not a link, or cannot be looked at, is used as given. So is a link whose
    // target realpath cannot resolve (a dangling one, say), and the rename then replaces the link
    // itself.
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* real = realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string resolved = real;
    free(real);
    return resolved;
}

}  // namespace

bool WriteFileAtomically(const std::string& requestedPath, std::string_view bytes) {
    // A name ending in a slash has no file part to write.
    if (requestedPath.empty() || requestedPath.back() == '/') return false;
    std::string path = ResolveLink(requestedPath);
    // The temporary must sit in the target's own folder, because rename replaces atomically only
    // within one file system. For "a/b.json" the temporary is "a/.b.json.tmp-XXXXXX"; a bare
    // "b.json" gives ".b.json.tmp-XXXXXX" in the current folder.
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // A dot name keeps the temporary out of listings; the random tail keeps two writers apart.
    std::string temp = folder + "." + base + ".tmp-XXXXXX";
    // mkostemp rewrites the X's in place, so it needs a writable, NUL-terminated copy; name then
    // holds the real temporary name for the rename and the cleanup.
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        TraceF("write %s: cannot create a temporary file: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    struct stat st {};
    // An existing regular target keeps its permission bits (07777 drops the file-type bits).
    // Otherwise the file gets 0644, because mkostemp creates it as 0600.
    mode_t mode =
        (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ? (st.st_mode & 07777) : 0644;
    // Short-circuit keeps the failing step's errno. fdatasync puts the bytes on the disk before
    // the rename makes them visible, so a crash cannot leave a renamed but empty file.
    bool ok = fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && fdatasync(fd) == 0;
    int error = errno;
    // close can report a delayed write error. Its errno replaces the saved one only when every
    // earlier step succeeded, so the first error is the one traced.
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && rename(name.data(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    // On any failure the temporary is removed; the target was never touched.
    if (!ok) {
        TraceF("write %s failed: %s", path.c_str(), std::strerror(error));
        unlink(name.data());
    }
    return ok;
}

std::string MoveFileAside(const std::string& path) {
    if (!Exists(path)) return {};
    std::string target = path + ".bad-" + MakeTimestampId();
    // Tries "<path>.bad-<id>", then "-1" up to "-999". If even "-999" is taken, the file stays
    // where it is.
    std::string candidate = target;
    for (int n = 1; Exists(candidate) && n < 1000; ++n)
        candidate = target + "-" + std::to_string(n);
    if (Exists(candidate) || rename(path.c_str(), candidate.c_str()) != 0) {
        TraceF("cannot keep %s aside: %s", path.c_str(), std::strerror(errno));
        return {};
    }
    TraceF("kept unreadable %s as %s", path.c_str(), candidate.c_str());
    return candidate;
}

ReadFileStatus ReadWholeFile(const std::string& path, size_t maxBytes, std::string& content) {
    content.clear();
    // Non-blocking open: opening a pipe for reading would otherwise wait for a writer.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // ENOTDIR means a folder in the path is a plain file, which is as good as no such file.
        return errno == ENOENT || errno == ENOTDIR ? ReadFileStatus::Missing
                                                   : ReadFileStatus::Unreadable;
    }
    struct stat st {};
    // fstat on the open descriptor, not the path, so the type checked is that of the file actually
    // read.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return ReadFileStatus::Unreadable;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        close(fd);
        return ReadFileStatus::TooLarge;
    }
    size_t size = static_cast<size_t>(st.st_size);
    content.resize(size);
    size_t got = 0;
    // Reads up to the size fstat gave. A file that shrank meanwhile makes read return 0 early and
    // ends as ShortRead; bytes added after fstat are not read.
    while (got < size) {
        ssize_t n = read(fd, content.data() + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    close(fd);
    if (got != size) {
        content.clear();
        return ReadFileStatus::ShortRead;
    }
    return ReadFileStatus::Ok;
}

bool CopyFileAtomically(const std::string& from, const std::string& to, size_t maxBytes) {
    std::string content;
    // Only an Ok read is copied, so a missing, oversized or unreadable source leaves the target
    // untouched.
    if (ReadWholeFile(from, maxBytes, content) != ReadFileStatus::Ok) return false;
    return WriteFileAtomically(to, content);
}
