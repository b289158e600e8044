/*
 * Replaces a file's contents by writing a sibling temporary and renaming it over the target, so
 * the target is not touched until all the bytes have been accepted. Each step that fails fills in
 * the reason, and once the temporary exists it is removed before returning false. POSIX systems
 * use raw descriptors so data and folder can be fsynced; elsewhere a stream and the standard
 * rename do the work.
 */
#include "engine/prefs/SafeWrite.h"

#include <cerrno>
#include <fstream>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#define STEEL_PREFS_POSIX 1
#include <fcntl.h>
#include <unistd.h>
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {
std::string quoted(const fs::path& p) { return "\"" + p.string() + "\""; }
// The failure's text, its errno kept for the caller.
std::string failure(int err, int* keep) {
    if (keep) *keep = err;
    return std::generic_category().message(err);
}
} // namespace

bool writeFileSafely(const fs::path& file, std::string_view text, std::string& reason, int* error) {
    // Same folder as the target, since a rename cannot cross file systems.
    const fs::path temp = fs::path(file).concat(".tmp");
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    // Cleared up front, so success leaves 0 even if the caller's variable held an old code.
    if (error) *error = 0;
    std::error_code ignored;
#if defined(STEEL_PREFS_POSIX)
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        reason = "cannot create " + quoted(temp) + ": " + failure(errno, error);
        return false;
    }
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        // A return of 0 sets no errno and would loop forever if retried, so it counts as a
        // failure, reported as EIO.
        if (n <= 0) {
            reason = "cannot write " + quoted(temp) + ": " + failure(n < 0 ? errno : EIO, error);
            ::close(fd);
            fs::remove(temp, ignored);
            return false;
        }
        // A write may take only part: of 10000 bytes, if 4096 go, the next pass starts at byte
        // 4096 with 5904 left.
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // Data on the disk before the rename makes it visible.
    if (::fsync(fd) != 0) {
        reason = "cannot flush " + quoted(temp) + ": " + failure(errno, error);
        ::close(fd);
        fs::remove(temp, ignored);
        return false;
    }
    // Some file systems report a delayed write error only here, so the rename waits for a good
    // close.
    if (::close(fd) != 0) {
        reason = "cannot close " + quoted(temp) + ": " + failure(errno, error);
        fs::remove(temp, ignored);
        return false;
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        reason = "cannot rename " + quoted(temp) + " over it: " + failure(errno, error);
        fs::remove(temp, ignored);
        return false;
    }
    // The rename itself lives in the folder. Some file systems refuse to fsync
    // a folder; the new file is in place either way, so that is not a failure.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
#else
    {
        // The enclosing block closes the stream before the rename, because Windows can refuse to
        // rename an open file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            reason = "cannot create " + quoted(temp) + ": " + failure(errno, error);
            return false;
        }
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            reason = "cannot write " + quoted(temp) + ": " + failure(errno, error);
            out.close();
            fs::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, file, ec); // replaces the old file where the platform allows
    if (ec) {
        reason = "cannot rename " + quoted(temp) + " over it: " + ec.message();
        fs::remove(temp, ignored);
        return false;
    }
    return true;
#endif
}


} // namespace engine
