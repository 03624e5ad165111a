/*
 * Mounts a 256 KB tmpfs over a temporary folder and fills it through one filler file, whose
 * removal frees the space.
 */
#include "smallfilesystem.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace {

constexpr const char* kFiller = ".filler";

} // namespace

SmallFileSystem::SmallFileSystem() {
    m_mounted = ::mount("tavorin-test", m_folder.Path().c_str(), "tmpfs", 0, "size=256k") == 0;
}

SmallFileSystem::~SmallFileSystem() {
    // Detaching works even while a file there is open, and happens before the folder member
    // removes the folder.
    if (m_mounted)
        ::umount2(m_folder.Path().c_str(), MNT_DETACH);
}

// Call only when Mounted() is true, or the filler grows on the disk holding the temporary folder.
void SmallFileSystem::Fill() {
    const int fd = ::open((Path() / kFiller).c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    const std::string block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    // The last few bytes, smaller than a block.
    while (::write(fd, "f", 1) > 0) {
    }
    ::close(fd);
}

void SmallFileSystem::Free() {
    ::unlink((Path() / kFiller).c_str());
}
