#pragma once
// The bodies of the fuzz targets: each takes one input and runs it through a reader of the
// game (and, for the level file, the board set-up and a few taps). libFuzzer calls them from
// FuzzMain.cpp; the regression test replays every kept crash through them in the ordinary
// builds, so a fixed crash stays fixed under gcc too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

using Entry = int (*)(const uint8_t* data, size_t size);

int plist(const uint8_t* data, size_t size);        // property lists
int level(const uint8_t* data, size_t size);        // "level/levelPoint.xml" (LevelFile), board, taps
int atlas(const uint8_t* data, size_t size);        // sprite atlas frame lists
int armature(const uint8_t* data, size_t size);     // ".ExportJson" files, played a little
int image(const uint8_t* data, size_t size);        // picture headers and the decoding limits
int script(const uint8_t* data, size_t size);       // input scripts
int commandLine(const uint8_t* data, size_t size);  // arguments, one per line

struct Target {
    const char* name;  // also the folder of its seeds and kept crashes under fuzz/
    Entry entry;
};
const std::vector<Target>& targets();

// A private directory for the targets that read files, made once per process.
const std::string& scratchDirectory();

}  // namespace fuzz
