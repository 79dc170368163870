/*
 * Finds a picture's width and height from its header bytes, so that oversized pictures can be
 * turned down before decoding. The first byte chooses the PNG or JPEG reader, and each goes back
 * to offset 0 to check the signature, so a stream must be seekable and hold the picture from its
 * start. The size is written only on success. checkImageBeforeDecoding joins this lookup to the
 * limits and puts a refusal into words.
 */
#include "platform/data/ImageInfo.h"

#include <cstdint>
#include <fstream>

namespace platform {

namespace {

uint32_t bigEndian32(const unsigned char* p) {
    // Widened before shifting, since a byte of 0x80 or more shifted by 24 would not fit a signed
    // int; the bytes 00 00 02 80 give 640.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

uint16_t bigEndian16(const unsigned char* p) { return uint16_t((p[0] << 8) | p[1]); }

bool readBytes(std::istream& in, unsigned char* into, std::streamsize count) {
    if (!in) return false;
    in.read(reinterpret_cast<char*>(into), count);
    return in.gcount() == count;
}

// The signature is followed by the IHDR chunk, which must come first.
bool readPngSize(std::istream& in, Size& size) {
    // Holds 8 signature bytes, 4 of chunk length, the chunk type at offset 12, the width at 16 and
    // the height at 20.
    unsigned char header[24];
    in.seekg(0);
    if (!readBytes(in, header, sizeof header)) return false;
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (int i = 0; i < 8; ++i) {
        if (header[i] != kSignature[i]) return false;
    }
    if (header[12] != 'I' || header[13] != 'H' || header[14] != 'D' || header[15] != 'R') return false;
    uint32_t width = bigEndian32(header + 16);
    uint32_t height = bigEndian32(header + 20);
    // PNG limits both to 2^31 - 1; zero is invalid.
    if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu) return false;
    size = Size(static_cast<float>(width), static_cast<float>(height));
    return true;
}

bool isStartOfFrame(unsigned char marker) {
    // SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

// Walks the marker segments up to the first start-of-frame, skipping the rest by length.
bool readJpegSize(std::istream& in, Size& size) {
    unsigned char soi[2];
    in.seekg(0);
    if (!readBytes(in, soi, 2) || soi[0] != 0xff || soi[1] != 0xd8) return false;
    for (;;) {
        unsigned char byte = 0;
        if (!readBytes(in, &byte, 1)) return false;
        if (byte != 0xff) return false;
        unsigned char marker = 0xff;
        while (marker == 0xff) {  // fill bytes
            if (!readBytes(in, &marker, 1)) return false;
        }
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) continue;  // no length field
        if (marker == 0xd9 || marker == 0xda) return false;  // end of image or scan before any frame
        unsigned char lengthBytes[2];
        if (!readBytes(in, lengthBytes, 2)) return false;
        uint16_t length = bigEndian16(lengthBytes);
        // The length counts its own two bytes; a smaller value would make the skip below go
        // backwards.
        if (length < 2) return false;
        if (isStartOfFrame(marker)) {
            unsigned char frame[5];  // precision, height, width
            if (length < 2 + sizeof frame || !readBytes(in, frame, sizeof frame)) return false;
            uint16_t height = bigEndian16(frame + 1);
            uint16_t width = bigEndian16(frame + 3);
            // A height of 0 defers to a later DNL marker; not supported here.
            if (width == 0 || height == 0) return false;
            size = Size(width, height);
            return true;
        }
        // A segment of length 16 has 14 bytes left to skip. Seeking past the end of a file may
        // succeed, but the next read then fails and ends the walk.
        in.seekg(length - 2, std::ios::cur);
        if (!in) return false;
    }
}

}  // namespace

bool readImageSize(const std::string& fullPath, Size& size) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) return false;
    return readImageSize(in, size);
}

bool fitsDecodingLimits(const Size& size) {
    // 8192 x 4096 is exactly 33554432 pixels and passes; 16384 x 16384 passes both side checks but
    // fails on the total. A NaN side fails its comparisons and is refused.
    return size.width >= 1 && size.height >= 1 && size.width <= kMaxImageSide &&
           size.height <= kMaxImageSide &&
           static_cast<double>(size.width) * size.height <= static_cast<double>(kMaxImagePixels);
}

bool checkImageBeforeDecoding(const std::string& fullPath, std::string& why) {
    Size size;
    if (!readImageSize(fullPath, size)) {
        why = "not a readable PNG or JPEG";
        return false;
    }
    if (!fitsDecodingLimits(size)) {
        // Converted to whole numbers so the message says 60000 and not 60000.000000.
        why = "it claims " + std::to_string(static_cast<long long>(size.width)) + " x " +
              std::to_string(static_cast<long long>(size.height)) + " pixels, more than " +
              std::to_string(kMaxImageSide) + " a side or " + std::to_string(kMaxImagePixels) + " in all";
        return false;
    }
    return true;
}

bool readImageSize(std::istream& in, Size& size) {
    unsigned char first = 0;
    if (!readBytes(in, &first, 1)) return false;
    if (first == 0x89) return readPngSize(in, size);
    if (first == 0xff) return readJpegSize(in, size);
    return false;
}

}  // namespace platform
