#pragma once

#include "tempdir.h"

#include <filesystem>

// A file system of its own, a few kilobytes large, in a fresh folder, that a test can fill up
// to see what a full disk does, and free again. Needs the right to mount (root); Mounted() says
// whether it could be made.
class SmallFileSystem {
public:
    SmallFileSystem();
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool Mounted() const { return m_mounted; }
    const std::filesystem::path& Path() const { return m_folder.Path(); }

    // Takes every free byte with a file of its own.
    void Fill();
    // Gives them back.
    void Free();

private:
    TempDir m_folder;
    bool m_mounted = false;
};
