/*
 * Encodes a mono float buffer to an Ogg Vorbis or an MP3 file. Both writers open the output first,
 * set up their encoder, feed it the samples in chunks, write out what it returns, then drain it
 * and release it. A failed write is remembered in a flag, so control still reaches the cleanup
 * calls and the caller gets false.
 */
#include "Audio.h"

#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace assetgen {

namespace {

// Owns the C file handle and closes it on each return path. The handle is null when opening
// failed, and write then returns false; a short write counts as failure too.
struct File {
    explicit File(const std::string& path) : handle(std::fopen(path.c_str(), "wb")) {}
    ~File() {
        if (handle) std::fclose(handle);
    }
    bool write(const void* data, size_t size) { return handle && std::fwrite(data, 1, size, handle) == size; }
    std::FILE* handle;
};

// Ogg hands out a page as two separate buffers, which must follow each other directly in the file.
bool writePage(File& file, const ogg_page& page) {
    return file.write(page.header, static_cast<size_t>(page.header_len)) &&
           file.write(page.body, static_cast<size_t>(page.body_len));
}

}  // namespace

bool writeOgg(const std::string& path, const Sound& sound, int serialNumber) {
    File file(path);
    if (!file.handle) return false;
    vorbis_info info;
    vorbis_info_init(&info);
    // One channel at variable bitrate. On failure only info has been set up, so only info is
    // cleared.
    if (vorbis_encode_init_vbr(&info, 1, sound.rate, 0.4f) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serialNumber);

    bool ok = true;
    // A Vorbis stream must begin with these three headers, in this order.
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // Flushing forces the headers out even if they don't fill a page, so the audio packets begin
    // on a fresh page as the format demands.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) ok = ok && writePage(file, page);

    const size_t chunk = 4096;
    size_t position = 0;
    bool finished = false;
    while (!finished) {
        // Reaches 0 once the samples are used up, and that extra round tells the encoder the
        // stream has ended. 10000 samples give rounds of 4096, 4096, 1808 and 0.
        size_t count = std::min(chunk, sound.samples.size() - position);
        if (count == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (size_t i = 0; i < count; ++i) buffer[0][i] = sound.samples[position + i];
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            position += count;
        }
        // One chunk may yield no block or several, so each level is drained before more samples go
        // in: blocks, then packets, then full pages.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    ok = ok && writePage(file, page);
                    if (ogg_page_eos(&page)) finished = true;
                }
            }
        }
        // Ends the loop even if the last page was not full enough to come out; the flush below
        // writes what remains.
        if (count == 0) finished = true;
    }
    while (ogg_stream_flush(&stream, &page) != 0) ok = ok && writePage(file, page);

    // The block and the analysis state depend on info, so info is cleared last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return ok;
}

bool writeMp3(const std::string& path, const Sound& sound) {
    File file(path);
    if (!file.handle) return false;
    lame_global_flags* lame = lame_init();
    if (!lame) return false;
    lame_set_in_samplerate(lame, sound.rate);
    // Set equal to the input rate so that LAME does not choose a lower one and resample.
    lame_set_out_samplerate(lame, sound.rate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 96);
    lame_set_quality(lame, 5);
    // The info frame carries the encoder delay and padding, so decoders trim them: without
    // it every effect starts with 25 ms of silence and a music loop gaps at its seam.
    lame_set_bWriteVbrTag(lame, 1);
    bool ok = lame_init_params(lame) == 0;
    // Follows LAME's worst case of 1.25 bytes per sample plus 7200, with room to spare. It is
    // sized for the whole sound, so it covers each chunk, and an empty sound still leaves 23584
    // bytes for the flush.
    std::vector<unsigned char> out(sound.samples.size() * 5 / 4 + 7200 + 16384);
    if (ok) {
        const size_t chunk = 8192;
        for (size_t position = 0; ok && position < sound.samples.size(); position += chunk) {
            size_t count = std::min(chunk, sound.samples.size() - position);
            // The same samples serve as left and right; in mono with one channel there is just one
            // signal.
            int written = lame_encode_buffer_ieee_float(
                lame, sound.samples.data() + position, sound.samples.data() + position,
                static_cast<int>(count), out.data(), static_cast<int>(out.size()));
            // A negative result is an error code, while 0 is normal because LAME holds samples
            // back until a frame is full.
            ok = written >= 0 && file.write(out.data(), static_cast<size_t>(written));
        }
        int written = lame_encode_flush(lame, out.data(), static_cast<int>(out.size()));
        ok = ok && written >= 0 && file.write(out.data(), static_cast<size_t>(written));
        // LAME reserves the first frame of the output for this tag. Its contents are known only
        // after the flush, so the file is rewound and that frame overwritten.
        unsigned char tag[2880];
        size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof tag);
        ok = ok && tagSize > 0 && std::fseek(file.handle, 0, SEEK_SET) == 0 && file.write(tag, tagSize);
    }
    lame_close(lame);
    return ok;
}

}  // namespace assetgen
