#include "model/jpegio.h"

#include "support/atomicfile.h"
#include "support/regularfile.h"

#include <turbojpeg.h>
// After <cstdio>, which the library's headers take for granted.
#include <jpeglib.h>

#include <jerror.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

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

// Pixel buffers go round between the decoder and the pictures it fills: a picture that takes
// new pixels hands its old buffer back, so a camera picture after the first one is decoded into
// memory already in use instead of memory the system must first hand out and clear.
std::vector<uint8_t>& SparePixels() {
    static thread_local std::vector<uint8_t> spare;
    return spare;
}

// The most room the file buffer keeps between pictures: many times a camera picture's file.
constexpr std::size_t KeptFileBytes = 4u * 1024 * 1024;

// The file's bytes, in one read of its size, into a buffer kept from one picture to the next.
std::vector<uint8_t>& FileBytes() {
    static thread_local std::vector<uint8_t> bytes;
    return bytes;
}

// The decoder's own complaints, gathered as it makes them: libjpeg reports through callbacks and
// leaves an error by a long jump, so nothing here allocates or has a destructor to run.
struct Complaints {
    jpeg_error_mgr Manager; // first: the decoder hands back a pointer to it
    std::jmp_buf Exit;
    char Error[JMSG_LENGTH_MAX] = {};
    // The first few distinct complaints are kept word for word; the rest are counted.
    static constexpr int KeptTexts = 6;
    char Texts[KeptTexts][JMSG_LENGTH_MAX] = {};
    bool IsDamage[KeptTexts] = {};
    int Kept = 0;
    int NotKept = 0;
    int DamageNotKept = 0;
    bool EndsEarly = false;
    // The data being decoded, for a look at the bytes the decoder skips.
    const uint8_t* Data = nullptr;
    std::size_t Size = 0;
};

Complaints& ComplaintsOf(j_common_ptr cinfo) {
    return *reinterpret_cast<Complaints*>(cinfo->err);
}

[[noreturn]] void LeaveOnError(j_common_ptr cinfo) {
    Complaints& c = ComplaintsOf(cinfo);
    (*cinfo->err->format_message)(cinfo, c.Error);
    std::longjmp(c.Exit, 1);
}

// Cameras leave a few stray bytes between a picture's parts now and then (a NUL, a line end, a
// space or two: three were seen), which the decoder skips, reading the parts after them whole.
// More than this many skipped at one place are no padding but a stretch of the picture the
// decoder could not place. Before the end marker the decoder has already taken several of the
// bytes after the data into its bit buffer unnoticed, so a camera's strays show fewer there;
// a picture filled with zeros after its first part, read as empty blocks up to its last one,
// leaves hundreds or thousands.
constexpr long MaxStrayBytes = 16;

// Whether the bytes the decoder skipped before a marker are broken data rather than strays:
// too many of them, or, once the picture's data have begun, only zeros -- bytes not yet written
// read as zeros, and the strays cameras leave are not zeros alone. Zeros the decoder read as data
// are not judged: with Huffman tables fitted to the picture an empty block codes as zero bits, so
// a picture's flat stretches hold long runs of zero bytes.
bool SkippedData(j_common_ptr cinfo, const Complaints& c) {
    const long skipped = cinfo->err->msg_parm.i[0];
    if (skipped > MaxStrayBytes) return true;
    if (!cinfo->is_decompressor || !c.Data || skipped <= 0) return false;
    const auto* info = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (info->input_scan_number == 0) return false;
    // The warning comes as the marker is found, with the input at the marker's first byte and
    // the skipped bytes right before it.
    const uint8_t* at = info->src->next_input_byte;
    if (at < c.Data + skipped || at > c.Data + c.Size) return false;
    return std::all_of(at - skipped, at, [](uint8_t b) { return b == 0; });
}

// Only complaints of the picture's data make it damaged: data ending early, a code that is no
// code, a restart marker lost, data skipped. Warnings of its headers (an unknown JFIF revision,
// scan parameters a sequential picture ignores) come over data that decode whole.
bool IsDamage(j_common_ptr cinfo, const Complaints& c) {
    switch (cinfo->err->msg_code) {
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
        return true;
    case JWRN_EXTRANEOUS_DATA:
        return SkippedData(cinfo, c);
    default:
        return false;
    }
}

void SaySomething(j_common_ptr cinfo, int level) {
    if (level >= 0) return; // trace messages
    Complaints& c = ComplaintsOf(cinfo);
    const int code = cinfo->err->msg_code;
    // Where the data run out the decoder goes on as if the picture ended there, and then finds
    // the rest of the picture's data missing: the running out is what happened.
    if (code == JWRN_JPEG_EOF) c.EndsEarly = true;
    const bool damage = IsDamage(cinfo, c);
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    for (int i = 0; i < c.Kept; ++i)
        if (std::strcmp(c.Texts[i], text) == 0) return;
    if (c.Kept == Complaints::KeptTexts) {
        ++c.NotKept;
        if (damage) ++c.DamageNotKept;
        return;
    }
    std::memcpy(c.Texts[c.Kept], text, sizeof text);
    c.IsDamage[c.Kept] = damage;
    ++c.Kept;
}

void SayNothing(j_common_ptr) {}

class Decoder {
public:
    Decoder() {
        info_.err = jpeg_std_error(&complaints_.Manager);
        complaints_.Manager.error_exit = LeaveOnError;
        complaints_.Manager.emit_message = SaySomething;
        complaints_.Manager.output_message = SayNothing;
        jpeg_create_decompress(&info_);
    }
    ~Decoder() { jpeg_destroy_decompress(&info_); }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // Reads up to the picture's data; false on an error (ErrorText).
    bool ReadHeader(const uint8_t* data, std::size_t size) {
        if (setjmp(complaints_.Exit)) return false;
        complaints_.Data = data;
        complaints_.Size = size;
        jpeg_mem_src(&info_, data, static_cast<unsigned long>(size));
        jpeg_read_header(&info_, TRUE);
        return true;
    }
    // Decodes the picture into `pixels`, rows one after the other: RGB, or CMYK when asked.
    bool ReadPixels(uint8_t* pixels, bool cmyk) {
        if (setjmp(complaints_.Exit)) return false;
        info_.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGB;
        jpeg_start_decompress(&info_);
        const std::size_t stride = static_cast<std::size_t>(info_.output_width) * (cmyk ? 4 : 3);
        while (info_.output_scanline < info_.output_height) {
            JSAMPROW rows[16];
            const JDIMENSION count =
                std::min<JDIMENSION>(16, info_.output_height - info_.output_scanline);
            for (JDIMENSION i = 0; i < count; ++i)
                rows[i] = pixels + (info_.output_scanline + i) * stride;
            jpeg_read_scanlines(&info_, rows, count);
        }
        // The rest of the data, up to the end marker: what follows the last row is judged too.
        jpeg_finish_decompress(&info_);
        return true;
    }
    const jpeg_decompress_struct& Info() const { return info_; }
    std::string ErrorText() const { return complaints_.Error; }

    // The result with what the decoder said of the data.
    JpegResult Finding(JpegResult r) const {
        const Complaints& c = complaints_;
        r.EndsEarly = c.EndsEarly;
        for (int i = 0; i < c.Kept; ++i) {
            Join(r.Warning, c.Texts[i]);
            if (c.IsDamage[i]) Join(r.Damage, c.Texts[i]);
        }
        if (c.NotKept > 0) Join(r.Warning, std::to_string(c.NotKept) + " further complaint(s)");
        if (c.DamageNotKept > 0)
            Join(r.Damage, std::to_string(c.DamageNotKept) + " further complaint(s)");
        return r;
    }

private:
    static void Join(std::string& to, const std::string& text) {
        if (!to.empty()) to += "; ";
        to += text;
    }
    Complaints complaints_;
    jpeg_decompress_struct info_{};
};

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& data, std::string& why) {
    std::string openWhy;
    const int fd = OpenRegularFile(path, openWhy);
    if (fd < 0) {
        why = "cannot open " + path + ": " + openWhy;
        return false;
    }
    struct stat st {};
    std::size_t size = 0;
    if (::fstat(fd, &st) == 0 && st.st_size > 0) size = static_cast<std::size_t>(st.st_size);
    if (size > MaxJpegFileBytes) {
        ::close(fd);
        why = "cannot read " + path + ": too large (" + std::to_string(size) + " bytes; at most " +
              std::to_string(MaxJpegFileBytes) + " are read)";
        return false;
    }
    bool ok = true;
    try {
        // One byte more than the size tells a file that grew since from one read whole.
        data.resize(size + 1);
        std::size_t got = 0;
        for (;;) {
            if (got == data.size()) {
                // A file that grows while it is read is no picture worth its memory.
                if (got > MaxJpegFileBytes) {
                    ok = false;
                    why = "cannot read " + path + ": too large (it grew past " +
                          std::to_string(MaxJpegFileBytes) + " bytes while it was read)";
                    break;
                }
                data.resize(data.size() * 2);
            }
            const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                ok = false;
                why = "cannot read " + path;
                break;
            }
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        data.resize(got);
    } catch (const std::bad_alloc&) {
        ok = false;
        why = "cannot read " + path + ": too large";
    }
    ::close(fd);
    return ok;
}

} // namespace

JpegResult DecodeJpeg(const uint8_t* data, std::size_t size, Picture& out) {
    if (!data || size == 0) return Failed("no JPEG data");
    Decoder decoder;
    if (!decoder.ReadHeader(data, size))
        return decoder.Finding(Failed("not a readable JPEG picture: " + decoder.ErrorText()));
    const jpeg_decompress_struct& info = decoder.Info();
    const int width = static_cast<int>(info.image_width);
    const int height = static_cast<int>(info.image_height);
    if (width <= 0 || height <= 0) return decoder.Finding(Failed("JPEG picture has no pixels"));
    // The header alone says how much memory the decode takes: a few bytes can claim billions of
    // pixels.
    if (static_cast<int64_t>(width) * height > MaxJpegPixels)
        return decoder.Finding(Failed("JPEG picture too large (" + std::to_string(width) + "x" +
                                      std::to_string(height) + "; at most " +
                                      std::to_string(MaxJpegPixels) + " pixels are read)"));
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;

    const std::size_t bytes = static_cast<std::size_t>(width) * height * 3;
    Picture decoded;
    decoded.RGB.swap(SparePixels());
    // One unusually large picture is not kept for good.
    if (decoded.RGB.capacity() > 2 * bytes) std::vector<uint8_t>().swap(decoded.RGB);
    try {
        decoded.RGB.resize(bytes);
    } catch (const std::bad_alloc&) {
        SparePixels().swap(decoded.RGB);
        return decoder.Finding(Failed("JPEG picture too large (" + std::to_string(width) + "x" +
                                      std::to_string(height) + ")"));
    }
    decoded.Width = width;
    decoded.Height = height;

    // A CMYK picture decodes only to CMYK; it is turned into RGB as viewers do for the
    // inverted CMYK that Adobe-style files carry (which is what libjpeg-turbo writes too).
    std::vector<uint8_t> cmykPixels;
    if (cmyk) {
        try {
            cmykPixels.resize(static_cast<std::size_t>(width) * height * 4);
        } catch (const std::bad_alloc&) {
            SparePixels().swap(decoded.RGB);
            return decoder.Finding(Failed("JPEG picture too large (" + std::to_string(width) + "x" +
                                          std::to_string(height) + ")"));
        }
    }
    if (!decoder.ReadPixels(cmyk ? cmykPixels.data() : decoded.RGB.data(), cmyk)) {
        SparePixels().swap(decoded.RGB);
        return decoder.Finding(Failed("JPEG decoding failed: " + decoder.ErrorText()));
    }
    if (cmyk) {
        uint8_t* rgb = decoded.RGB.data();
        for (std::size_t i = 0; i < cmykPixels.size(); i += 4, rgb += 3) {
            const unsigned k = cmykPixels[i + 3];
            for (int c = 0; c < 3; ++c)
                rgb[c] = static_cast<uint8_t>((cmykPixels[i + c] * k + 127) / 255);
        }
    }
    JpegResult r;
    r.Ok = true;
    out.Width = decoded.Width;
    out.Height = decoded.Height;
    out.RGB.swap(decoded.RGB);
    out.Drawn.clear();
    SparePixels().swap(decoded.RGB);
    return decoder.Finding(std::move(r));
}

void ReservePictureMemory(int width, int height, const std::vector<Picture*>& pictures) {
    if (width <= 0 || height <= 0) return;
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 3;
    std::vector<uint8_t>& spare = SparePixels();
    if (spare.size() < bytes) spare.assign(bytes, 0);
    for (Picture* p : pictures) {
        if (!p || !p->RGB.empty() || p->RGB.capacity() >= bytes) continue;
        // Written once so that the pages are the process's own; emptied again, the room stays.
        p->RGB.assign(bytes, 0);
        p->RGB.clear();
    }
}

JpegResult LoadJpegFile(const std::string& path, Picture& out) {
    std::vector<uint8_t>& data = FileBytes();
    std::string why;
    JpegResult r;
    if (!ReadWholeFile(path, data, why)) {
        r = Failed(why);
    } else {
        r = DecodeJpeg(data.data(), data.size(), out);
        if (!r) r.Error = path + ": " + r.Error;
    }
    // The buffer is kept for the next picture of the camera's size, not for one unusually large
    // file.
    if (data.capacity() > KeptFileBytes) std::vector<uint8_t>().swap(data);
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

    // The temporary file is named as every rewrite of the program names its own, so one left
    // by a crash is cleared up at the next start.
    std::string temp;
    const int fd = OpenTemporaryBeside(path, temp);
    if (fd < 0)
        return Failed("cannot write a temporary file beside " + path + ": " + std::strerror(errno));
    std::size_t done = 0;
    bool written = true;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            written = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    const std::string writeWhy = written ? std::string() : std::strerror(errno);
    if (::close(fd) != 0 && written) written = false;
    if (!written) {
        ::unlink(temp.c_str());
        return Failed("cannot write " + temp + (writeWhy.empty() ? "" : ": " + writeWhy));
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        ::unlink(temp.c_str());
        return Failed("cannot replace " + path + ": " + why);
    }
    return r;
}
