#pragma once
// Mono sample buffers and their encoders. Both encoders are fully deterministic: the Ogg
// stream gets a fixed serial number and the MP3's only tag is LAME's info frame (encoder
// delay and padding, no date), so decoders start each sound on its first sample.
#include <string>
#include <vector>

namespace assetgen {

struct Sound {
    int rate = 44100;
    std::vector<float> samples;  // −1 … 1
};

bool writeOgg(const std::string& path, const Sound& sound, int serialNumber);
bool writeMp3(const std::string& path, const Sound& sound);

}  // namespace assetgen
