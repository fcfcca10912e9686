#include "model/jpegio.h"

#include <turbojpeg.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <system_error>

static_assert(sizeof(unsigned long) >= sizeof(std::size_t), "JPEG sizes pass as unsigned long");

namespace {

class TjHandle {
public:
    explicit TjHandle(tjhandle h) : h_(h) {}
    ~TjHandle() {
        if (h_) tjDestroy(h_);
    }
    TjHandle(const TjHandle&) = delete;
    TjHandle& operator=(const TjHandle&) = delete;
    tjhandle get() const { return h_; }

private:
    tjhandle h_;
};

JpegResult Failed(std::string why) {
    JpegResult r;
    r.Error = std::move(why);
    return r;
}

std::string TjError(tjhandle h) {
    return tjGetErrorStr2(h);
}

} // namespace

JpegResult DecodeJpeg(const uint8_t* data, std::size_t size, Picture& out) {
    if (!data || size == 0) return Failed("no JPEG data");
    TjHandle tj(tjInitDecompress());
    if (!tj.get())
        return Failed(std::string("cannot start the JPEG decoder: ") + tjGetErrorStr2(nullptr));

    int width = 0, height = 0, subsamp = 0, colourspace = 0;
    if (tjDecompressHeader3(tj.get(), data, static_cast<unsigned long>(size), &width, &height,
                            &subsamp, &colourspace) != 0)
        return Failed("not a readable JPEG picture: " + TjError(tj.get()));
    if (width <= 0 || height <= 0) return Failed("JPEG picture has no pixels");

    Picture decoded;
    try {
        decoded.RGB.resize(static_cast<std::size_t>(width) * height * 3);
    } catch (const std::bad_alloc&) {
        return Failed("JPEG picture too large (" + std::to_string(width) + "x" +
                      std::to_string(height) + ")");
    }
    decoded.Width = width;
    decoded.Height = height;

    JpegResult r;
    if (tjDecompress2(tj.get(), data, static_cast<unsigned long>(size), decoded.RGB.data(), width,
                      width * 3, height, TJPF_RGB, 0) != 0) {
        // A warning (for example a few stray bytes after the picture) still
        // leaves a whole decoded picture; anything else does not.
        if (tjGetErrorCode(tj.get()) != TJERR_WARNING)
            return Failed("JPEG decoding failed: " + TjError(tj.get()));
        r.Warning = TjError(tj.get());
    }
    r.Ok = true;
    out = std::move(decoded);
    return r;
}

JpegResult LoadJpegFile(const std::string& path, Picture& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Failed("cannot open " + path);
    std::vector<uint8_t> data;
    try {
        data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::bad_alloc&) {
        return Failed("cannot read " + path + ": too large");
    }
    if (in.bad()) return Failed("cannot read " + path);
    JpegResult r = DecodeJpeg(data.data(), data.size(), out);
    if (!r) r.Error = path + ": " + r.Error;
    return r;
}

JpegResult EncodeJpeg(const Picture& picture, std::vector<uint8_t>& out, int quality) {
    if (picture.Empty() ||
        picture.RGB.size() != static_cast<std::size_t>(picture.Width) * picture.Height * 3)
        return Failed("no picture to encode");
    TjHandle tj(tjInitCompress());
    if (!tj.get())
        return Failed(std::string("cannot start the JPEG encoder: ") + tjGetErrorStr2(nullptr));
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (tjCompress2(tj.get(), picture.RGB.data(), picture.Width, picture.Width * 3, picture.Height,
                    TJPF_RGB, &buffer, &size, TJSAMP_420, quality, 0) != 0) {
        tjFree(buffer);
        return Failed("JPEG encoding failed: " + TjError(tj.get()));
    }
    JpegResult r;
    try {
        out.assign(buffer, buffer + size);
        r.Ok = true;
    } catch (const std::bad_alloc&) {
        r.Error = "JPEG encoding failed: out of memory";
    }
    tjFree(buffer);
    return r;
}

JpegResult SaveJpegFile(const Picture& picture, const std::string& path, int quality) {
    std::vector<uint8_t> data;
    JpegResult r = EncodeJpeg(picture, data, quality);
    if (!r) return r;

    namespace fs = std::filesystem;
    const fs::path target(path);
    const fs::path temp = target.parent_path() / ("." + target.filename().string() + ".tmp");
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        if (!f) return Failed("cannot write " + temp.string());
        f.write(reinterpret_cast<const char*>(data.data()),
                static_cast<std::streamsize>(data.size()));
        f.close();
        if (!f) {
            std::error_code ec;
            fs::remove(temp, ec);
            return Failed("cannot write " + temp.string());
        }
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) {
        const std::string why = ec.message();
        fs::remove(temp, ec);
        return Failed("cannot replace " + path + ": " + why);
    }
    return r;
}
