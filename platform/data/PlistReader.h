#pragma once
// Apple property-list XML (dict, array, string, integer, real, true, false, date and data
// read as strings). A missing or malformed file is one logged error and an empty result.
#include <string>

#include "platform/base/Value.h"

namespace platform {

class PlistReader final {
public:
    // The root dictionary of a file found through FileUtils; empty on any error.
    static ValueMap readDictionary(const std::string& file);
    // The root value of XML text; false and `error` set on malformed input.
    static bool parse(const std::string& xml, Value& root, std::string* error = nullptr);
};

}  // namespace platform
