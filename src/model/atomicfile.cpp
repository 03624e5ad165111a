#include "atomicfile.h"

#include "displaytext.h"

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

} // namespace

bool WriteAllBytes(int fd, std::string_view bytes) {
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

void RemoveStaleTemporaryFiles(const fs::path& path) {
    // A save through a link leaves its temporary files beside the file linked to.
    std::string problem;
    const fs::path target = FollowLinks(path, problem).value_or(path);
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

std::optional<fs::path> FollowLinks(const fs::path& path, std::string& problem) {
    // As many links as the system itself follows before it calls it a loop.
    constexpr int kMostLinks = 40;
    fs::path current = path;
    for (int hop = 0; hop <= kMostLinks; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(current, ec)))
            return current;
        const fs::path target = fs::read_symlink(current, ec);
        if (ec) {
            problem = "cannot follow the link " + ShownPath(current) + ": " + ec.message();
            return std::nullopt;
        }
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    problem = "the links from " + ShownPath(path) + " go round in a loop";
    return std::nullopt;
}

bool IsSomethingElseThanAFile(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    return fs::exists(status) && !fs::is_regular_file(status);
}

std::optional<std::string> ReadRegularFile(const fs::path& path, std::size_t limit,
                                           std::string& problem, bool& tooLarge,
                                           std::string_view kind, Links links) {
    tooLarge = false;
    // Without O_NONBLOCK, opening a pipe waits for a writer that may never come.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                                            (links == Links::Refused ? O_NOFOLLOW : 0));
    if (fd < 0) {
        problem = links == Links::Refused && errno == ELOOP
                      ? "is a link to another file, so it is not read as the " + std::string(kind)
                      : "cannot open: " + ErrnoText(errno);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem = S_ISDIR(info.st_mode)
                      ? "is a folder, not a " + std::string(kind)
                      : "is not a regular file, so it cannot be a " + std::string(kind);
        ::close(fd);
        return std::nullopt;
    }
    // The size the file claims is not trusted: it may grow while it is read.
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            problem = "cannot read: " + ErrnoText(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0)
            break;
        if (bytes.size() + static_cast<std::size_t>(got) > limit) {
            tooLarge = true;
            ::close(fd);
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return bytes;
}

std::optional<std::string> ReplaceFileAtomically(const fs::path& path, std::string_view bytes,
                                                 const LastLook& lastLook) {
    std::string problem;
    const std::optional<fs::path> target = FollowLinks(path, problem);
    if (!target)
        return problem;

    struct stat existing {};
    const bool exists = ::stat(target->c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        return ShownPath(*target) + " is not a regular file, so it is not replaced";
    // Renaming over a file needs only the folder's write permission; a file the weaver made
    // read-only is to stay as it is.
    if (exists && ::faccessat(AT_FDCWD, target->c_str(), W_OK, AT_EACCESS) != 0)
        return "cannot write " + ShownPath(*target) + ": " + ErrnoText(errno);
    // Root may write any file, but a file no one may write is read-only for root as well.
    if (exists && (existing.st_mode & 0222) == 0)
        return "cannot write " + ShownPath(*target) + ": it is read-only";

    const fs::path folder = target->has_parent_path() ? target->parent_path() : fs::path(".");
    const std::string prefix = TemporaryPrefix(*target);

    int fd = -1;
    fs::path temporary;
    for (int attempt = 0; fd < 0; ++attempt) {
        temporary = folder / (prefix + std::to_string(::getpid()) + "-" + std::to_string(attempt));
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt > 1000)) {
            const std::string why = ErrnoText(errno);
            std::error_code ec;
            return "cannot create a file in " +
                   ShownPath(folder == "." ? fs::current_path(ec) : folder) + ": " + why;
        }
    }

    auto fail = [&](const std::string& what) -> std::optional<std::string> {
        const std::string reason = what + ": " + ErrnoText(errno);
        if (fd >= 0)
            ::close(fd);
        ::unlink(temporary.c_str());
        return reason;
    };

    if (exists) {
        // The owner first: changing it may clear the mode's set-id bits, which the mode then sets
        // again. Only root may give a file away; anyone may keep its group if they belong to it.
        if (::fchown(fd, existing.st_uid, existing.st_gid) != 0)
            (void)::fchown(fd, static_cast<uid_t>(-1), existing.st_gid);
        if (::fchmod(fd, existing.st_mode & 07777) != 0)
            return fail("cannot keep the permissions of " + ShownPath(*target));
    }
    if (!WriteAllBytes(fd, bytes))
        return fail("cannot write " + ShownPath(*target));
    if (::fsync(fd) != 0)
        return fail("cannot write " + ShownPath(*target) + " to disk");
    if (::close(fd) != 0) {
        fd = -1;
        return fail("cannot write " + ShownPath(*target));
    }
    fd = -1;
    if (lastLook) {
        if (auto reason = lastLook()) {
            ::unlink(temporary.c_str());
            return reason;
        }
    }
    if (::rename(temporary.c_str(), target->c_str()) != 0)
        return fail("cannot replace " + ShownPath(*target));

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
