// Readers that take text or bytes directly.
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/targets/FuzzTargets.h"
#include "hosts/desktop/CommandLine.h"
#include "hosts/desktop/Script.h"
#include "platform/base/Log.h"
#include "platform/base/Value.h"
#include "platform/data/ImageInfo.h"
#include "platform/data/PlistReader.h"

namespace fuzz {

namespace {

// The length is passed along, so zero bytes inside the input are kept instead of ending the text.
std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace

// The result and the error text are ignored: refusing bad input is a normal outcome, and only a
// crash counts.
int plist(const uint8_t* data, size_t size) {
    platform::LogCapture quiet;
    platform::Value root;
    std::string error;
    platform::PlistReader::parse(text(data, size), root, &error);
    return 0;
}

int image(const uint8_t* data, size_t size) {
    std::istringstream in(text(data, size));
    platform::Size imageSize;
    // The limits are tried only on a size that was really read from the header.
    if (platform::readImageSize(in, imageSize)) platform::fitsDecodingLimits(imageSize);
    return 0;
}

int script(const uint8_t* data, size_t size) {
    desktop::parseScript(text(data, size), "fuzz");
    return 0;
}

int commandLine(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    std::istringstream lines(text(data, size));
    std::string line;
    while (std::getline(lines, line)) args.push_back(line);
    // A blank line becomes an empty argument, and a last line without a line break still counts.
    desktop::parseCommandLine(args);
    return 0;
}

}  // namespace fuzz
