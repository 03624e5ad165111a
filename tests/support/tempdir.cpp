/*
 * Makes and removes temporary folders, and reads and writes whole files as raw bytes.
 */
#include "tempdir.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <stdlib.h>

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavorin-test-XXXXXX").string();
    // The Xs are replaced in place, so the pattern then holds the new folder's path.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    m_path = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

// A file that cannot be opened reads as an empty string, just like an empty one.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    // The stream closes at the end of this statement, so the file can be read at once.
    std::ofstream(file, std::ios::binary) << bytes;
}
