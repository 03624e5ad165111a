#include "outputfile.h"

#include "atomicfile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::optional<std::string> WriteIntoStream(const std::filesystem::path& path,
                                           std::string_view bytes) {
    // Opened as it is, never created or truncated: a pipe waits for its reader as any writer's
    // output does, and a device takes the bytes as they come.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::string("cannot open it: ") + std::strerror(errno);
    auto failure = WriteOutputStream(fd, bytes);
    if (::close(fd) != 0 && !failure)
        failure = std::string("cannot write: ") + std::strerror(errno);
    return failure;
}

} // namespace

std::optional<std::string> WriteOutputFile(const std::filesystem::path& path,
                                           std::string_view bytes) {
    struct stat info {};
    // stat follows links: what is decided on is what the name leads to.
    if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) {
        // A save of this output killed mid-way (a large booklet) left its temporary file: gone
        // with the next save of the same output.
        RemoveStaleTemporaryFiles(path);
        return ReplaceFileAtomically(path, bytes);
    }
    if (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode))
        return WriteIntoStream(path, bytes);
    if (S_ISDIR(info.st_mode))
        return std::string("it is a folder; give the name of a file in it");
    if (S_ISBLK(info.st_mode))
        return std::string("it is a disk device, which a picture never replaces");
    return std::string("it is not a file, so nothing is written there");
}

std::optional<std::string> WriteOutputStream(int fd, std::string_view bytes) {
    if (!WriteAllBytes(fd, bytes))
        return std::string("cannot write: ") + std::strerror(errno);
    return std::nullopt;
}
