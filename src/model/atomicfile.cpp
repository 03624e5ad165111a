#include "atomicfile.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The temporary name starts with a dot and the design file's own name, so a directory listing
// shows whose it is, and nothing that looks for the design file by name mistakes it.
constexpr std::string_view kTemporaryMark = ".saving-";

std::string TemporaryPrefix(const fs::path& target) {
    return "." + target.filename().string() + std::string(kTemporaryMark);
}

std::string ErrnoText(int error) {
    return std::strerror(error);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

void RemoveStaleTemporaryFiles(const fs::path& target) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string prefix = TemporaryPrefix(target);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0)
            continue;
        // The name holds the saving program's process number: ".rugdata.txt.saving-PID-N".
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            fs::remove(entry.path(), ec);
    }
}

std::optional<std::string> ReplaceFileAtomically(const fs::path& path, std::string_view bytes) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const std::string prefix = TemporaryPrefix(path);

    int fd = -1;
    fs::path temporary;
    for (int attempt = 0; fd < 0; ++attempt) {
        temporary = folder / (prefix + std::to_string(::getpid()) + "-" + std::to_string(attempt));
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt > 1000))
            return "cannot create a file in " + folder.string() + ": " + ErrnoText(errno);
    }

    auto fail = [&](const std::string& what) -> std::optional<std::string> {
        const std::string reason = what + ": " + ErrnoText(errno);
        if (fd >= 0)
            ::close(fd);
        ::unlink(temporary.c_str());
        return reason;
    };

    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && ::fchmod(fd, existing.st_mode & 07777) != 0)
        return fail("cannot keep the permissions of " + path.string());
    if (!WriteAll(fd, bytes))
        return fail("cannot write " + path.string());
    if (::fsync(fd) != 0)
        return fail("cannot write " + path.string() + " to disk");
    if (::close(fd) != 0) {
        fd = -1;
        return fail("cannot write " + path.string());
    }
    fd = -1;
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        return fail("cannot replace " + path.string());

    // Make the rename itself durable; a failure here loses nothing already on disk.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return std::nullopt;
}

std::optional<fs::path> MoveAside(const fs::path& path) {
    for (int n = 1; n <= 1000; ++n) {
        fs::path backup = path;
        backup += ".unreadable" + (n == 1 ? std::string() : "-" + std::to_string(n));
        // A hard link fails rather than replace an existing name, unlike a rename.
        if (::link(path.c_str(), backup.c_str()) == 0) {
            ::unlink(path.c_str());
            return backup;
        }
        if (errno == EEXIST)
            continue;
        // A file system without hard links: rename, having looked that the name is free.
        std::error_code ec;
        if ((errno == EPERM || errno == EOPNOTSUPP) && !fs::exists(backup, ec) && !ec &&
            ::rename(path.c_str(), backup.c_str()) == 0)
            return backup;
        return std::nullopt;
    }
    return std::nullopt;
}
