#pragma once
// A picture as many cameras write it: baseline JPEG with Huffman tables fitted to its own data
// (libjpeg's optimize_coding), 4:2:0 at the program's own quality. Fitted tables give the
// commonest symbols -- an empty block's -- the codes of all zero bits, so zeros not yet written
// over decode as blocks there, not as broken data.
#include "model/jpegio.h"
#include "model/picture.h"

#include <cstdio>
// After <cstdio>, which the library's headers take for granted.
#include <jpeglib.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace jpegflaws {

inline std::vector<uint8_t> EncodeOptimisedJpeg(const Picture& picture,
                                                int quality = DefaultJpegQuality) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(picture.Width);
    info.image_height = static_cast<JDIMENSION>(picture.Height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    info.optimize_coding = TRUE;
    jpeg_start_compress(&info, TRUE);
    const std::size_t stride = static_cast<std::size_t>(picture.Width) * 3;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(picture.RGB.data() + info.next_scanline * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

} // namespace jpegflaws
