#pragma once
// Camera pictures in and annotated copies out, through libjpeg-turbo. Every
// failure comes back as a result with a message; nothing is thrown.
#include "model/picture.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int DefaultJpegQuality = 75;
// The most pixels a picture may have to be decoded (6000 x 4000 and a little more): far above
// any camera of the console, far below what would exhaust memory.
constexpr int64_t MaxJpegPixels = 25'000'000;
// The largest file read as a picture: far above any JPEG of that many pixels a camera writes,
// far below what would exhaust memory.
constexpr std::uintmax_t MaxJpegFileBytes = 64u * 1024 * 1024;

struct JpegResult {
    bool Ok = false;
    std::string Error; // why it failed, when not Ok
    // Every complaint of the decoder, in the order it made them ("; " between them); when Ok the
    // picture is still usable.
    std::string Warning;
    // The data ran out before the picture's end marker: a picture cut short, or one its writer
    // has not finished.
    bool EndsEarly = false;
    // The decoder's complaints of broken picture data (a bad code, a marker where data should
    // be, a lost restart, a stretch of data skipped, zeros skipped where its data should be),
    // which a writer's bytes not yet written give too; empty when there are none. A few stray
    // bytes between the picture's parts or after its end are no damage, nor are warnings of its
    // headers: it decodes whole.
    std::string Damage;
    explicit operator bool() const { return Ok; }
};

// Decodes JPEG data into an RGB picture. On failure `out` is left untouched; a picture that
// ends early still tells so (EndsEarly), decoded or not.
JpegResult DecodeJpeg(const uint8_t* data, std::size_t size, Picture& out);
JpegResult LoadJpegFile(const std::string& path, Picture& out);

// Takes, before the first picture, the memory that decoding pictures of this size needs: the
// decoder's spare buffer and room in each given picture (which must hold none yet). Fresh memory
// is handed out and cleared page by page on first touch, which costs far more than reading a
// picture; done at start, the first pictures of the run cost what the later ones do.
void ReservePictureMemory(int width, int height, const std::vector<Picture*>& pictures);

// Encodes a picture as JPEG (4:2:0, the given quality).
JpegResult EncodeJpeg(const Picture& picture, std::vector<uint8_t>& out,
                      int quality = DefaultJpegQuality);

// Writes the picture as a JPEG file. The data goes to a hidden temporary file in
// the same folder first and is renamed over the target, so a reader watching the
// folder never meets a half-written picture and a failed write leaves any older
// file of that name as it was.
JpegResult SaveJpegFile(const Picture& picture, const std::string& path,
                        int quality = DefaultJpegQuality);
