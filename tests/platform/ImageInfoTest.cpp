/*
 * Checks that a picture's size can be read from its PNG or JPEG header, and that broken or foreign
 * files are refused. The helpers assemble files byte by byte, a JPEG being a start marker followed
 * by segments, so a case can cut, reorder or falsify an exact part. The fixture writes each one to
 * disk, because the reader takes a path.
 */
#include <fstream>
#include <string>

#include "platform/data/ImageInfo.h"
#include "support/PlatformTest.h"

namespace {

using platform::Size;

// Takes ints so that values above 127 can be listed without narrowing errors; the cast keeps the
// low eight bits.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

// Both numbers are stored with the high byte first: 70000 is 0x00011170 and becomes 00 01 11 70,
// which shows that more than 16 bits are read.
std::string png(int width, int height) {
    return bytes({0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                  (width >> 24) & 0xff, (width >> 16) & 0xff, (width >> 8) & 0xff, width & 0xff,
                  (height >> 24) & 0xff, (height >> 16) & 0xff, (height >> 8) & 0xff, height & 0xff, 8, 6, 0,
                  0, 0,
                  // CRC (not checked) and an IEND chunk
                  0x12, 0x34, 0x56, 0x78, 0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82});
}

std::string segment(int marker, const std::string& payload) {
    // The length field counts its own two bytes but not the marker. The 14-byte JFIF payload gives
    // 16.
    int length = static_cast<int>(payload.size()) + 2;
    return bytes({0xff, marker, (length >> 8) & 0xff, length & 0xff}) + payload;
}

// A JPEG frame stores the height before the width, the opposite of PNG. For 640 × 480 the bytes
// after the precision are 01 E0 02 80.
std::string frame(int width, int height) {
    return bytes({8, (height >> 8) & 0xff, height & 0xff, (width >> 8) & 0xff, width & 0xff, 1, 1, 0x11, 0});
}

const std::string kSoi = bytes({0xff, 0xd8});
const std::string kJfif = segment(0xe0, bytes({'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0}));
// A Huffman table whose payload looks like a frame header of 65535 × 65535.
const std::string kHuffman = segment(0xc4, bytes({0x00, 0xff, 0xff, 0xff, 0xff, 1, 1, 1}));

class ImageInfoTest : public testing_support::PlatformTest {
protected:
    // The counter gives each file a new name, so cases within a test do not overwrite one another.
    std::string write(const std::string& contents) {
        std::string path = tempDir() + "/image" + std::to_string(m_files++);
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }

private:
    int m_files = 0;
};

TEST_F(ImageInfoTest, ReadsTheSizeFromPngAndJpegHeaders) {
    struct Case {
        const char* what;
        std::string contents;
        Size expected;
    } cases[] = {
        {"png", png(37, 19), {37, 19}},
        {"large png", png(70000, 3), {70000, 3}},
        {"baseline jpeg after JFIF", kSoi + kJfif + segment(0xc0, frame(640, 480)), {640, 480}},
        {"extended jpeg", kSoi + segment(0xc1, frame(12, 34)), {12, 34}},
        {"progressive jpeg after a Huffman table and fill bytes",
         kSoi + kHuffman + bytes({0xff, 0xff}) + segment(0xc2, frame(300, 1136)),
         {300, 1136}},
        {"jpeg with a large Exif block first",
         kSoi + segment(0xe1, std::string(60000, 'x')) + segment(0xc0, frame(5, 6)),
         {5, 6}},
    };
    // The cases with leading segments pass only if the reader skips by length to the first frame;
    // the Huffman table would otherwise be taken for a picture.
    for (const Case& c : cases) {
        Size size;
        EXPECT_TRUE(platform::readImageSize(write(c.contents), size)) << c.what;
        EXPECT_EQ(size, c.expected) << c.what;
    }
}

TEST_F(ImageInfoTest, RejectsWhatItCannotRead) {
    // The cuts fall inside a field on purpose. Twenty PNG bytes end after the width, and seven
    // bytes of the frame segment end after the height. A segment length of 1 is impossible, since
    // the field itself takes two bytes, and trusting it would move the reader backwards.
    struct Case {
        const char* what;
        std::string contents;
    } cases[] = {
        {"empty file", ""},
        {"garbage", "GIF89a this is not a png or a jpeg"},
        {"png signature only", png(1, 1).substr(0, 8)},
        {"png cut inside IHDR", png(1, 1).substr(0, 20)},
        {"png of width 0", png(0, 5)},
        {"png without IHDR first", png(3, 3).replace(12, 4, "IDAT")},
        {"jpeg start only", kSoi},
        {"jpeg scan before any frame", kSoi + segment(0xda, bytes({1, 2, 3}))},
        {"jpeg frame cut short", kSoi + segment(0xc0, frame(4, 4)).substr(0, 7)},
        {"jpeg segment running past the end", kSoi + bytes({0xff, 0xe0, 0x7f, 0xff, 1, 2})},
        {"jpeg of height 0", kSoi + segment(0xc0, frame(8, 0))},
        {"jpeg with a bad segment length",
         kSoi + bytes({0xff, 0xe0, 0x00, 0x01}) + segment(0xc0, frame(2, 2))},
    };
    for (const Case& c : cases) {
        Size size;
        EXPECT_FALSE(platform::readImageSize(write(c.contents), size)) << c.what;
    }
    Size size;
    EXPECT_FALSE(platform::readImageSize(tempDir() + "/missing.png", size));
}

}  // namespace
