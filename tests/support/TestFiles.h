/*
 * Reads and writes small files through the standard streams, in binary mode so that bytes and line
 * ends pass through unchanged. The two writers join directory and name with a slash, replace a
 * file already there and return the joined path. The directory must exist, since an output stream
 * does not create one.
 */
#pragma once
// Small files tests read and write in their temporary directory: text files and the header
// of a PNG (enough for the size reader: pictures are never decoded in headless tests).
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

// The whole file as text; empty when it cannot be read.
inline std::string readTextFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    // A file that did not open gives no characters, so a missing file and an empty one look the
    // same to the caller.
    text << file.rdbuf();
    return text.str();
}

inline std::string writeTextFile(const std::string& directory, const std::string& name,
                                 const std::string& text) {
    const std::string path = directory + "/" + name;
    // The unnamed stream closes at the end of this statement, so the text is on file before the
    // path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

inline std::string writePngHeader(const std::string& directory, const std::string& name, uint32_t width,
                                  uint32_t height) {
    // Width and height are stored high byte first: a width of 300 becomes 0, 0, 1, 44. Nothing
    // follows the height.
    const unsigned char bytes[24] = {0x89,
                                     'P',
                                     'N',
                                     'G',
                                     '\r',
                                     '\n',
                                     0x1a,
                                     '\n',
                                     0,
                                     0,
                                     0,
                                     13,
                                     'I',
                                     'H',
                                     'D',
                                     'R',
                                     static_cast<unsigned char>(width >> 24),
                                     static_cast<unsigned char>(width >> 16),
                                     static_cast<unsigned char>(width >> 8),
                                     static_cast<unsigned char>(width),
                                     static_cast<unsigned char>(height >> 24),
                                     static_cast<unsigned char>(height >> 16),
                                     static_cast<unsigned char>(height >> 8),
                                     static_cast<unsigned char>(height)};
    const std::string path = directory + "/" + name;
    // The length is given explicitly because the data holds zero bytes.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    return path;
}

}  // namespace testing_support
