// The floor of a picture's cost: what decoding a camera picture and encoding its annotated copy
// take at the least. Reads each file with one sized read, decodes it to RGB and encodes it at
// quality 75 (4:2:0), every buffer kept from one picture to the next, and prints the CPU time
// (user + system) per picture in milliseconds.
//
//   jpegfloor ROUNDS FILE...
#include <turbojpeg.h>

#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <vector>

namespace {

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

bool ReadFile(const char* path, std::vector<unsigned char>& data) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    data.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    const bool ok = size > 0 && std::fread(data.data(), 1, data.size(), f) == data.size();
    std::fclose(f);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: jpegfloor ROUNDS FILE...\n");
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    tjhandle decoder = tjInitDecompress();
    tjhandle encoder = tjInitCompress();
    std::vector<unsigned char> data, rgb;
    unsigned char* jpeg = nullptr;
    unsigned long jpegSize = 0;
    long pictures = 0;
    const double start = CpuSeconds();
    for (int r = 0; r < rounds; ++r)
        for (int i = 2; i < argc; ++i) {
            int w = 0, h = 0, sub = 0, cs = 0;
            if (!ReadFile(argv[i], data) ||
                tjDecompressHeader3(decoder, data.data(), data.size(), &w, &h, &sub, &cs) != 0) {
                std::fprintf(stderr, "jpegfloor: cannot read %s\n", argv[i]);
                return 1;
            }
            rgb.resize(static_cast<std::size_t>(w) * h * 3);
            if (tjDecompress2(decoder, data.data(), data.size(), rgb.data(), w, w * 3, h, TJPF_RGB,
                              0) != 0 ||
                tjCompress2(encoder, rgb.data(), w, w * 3, h, TJPF_RGB, &jpeg, &jpegSize,
                            TJSAMP_420, 75, 0) != 0) {
                std::fprintf(stderr, "jpegfloor: %s: %s\n", argv[i], tjGetErrorStr2(nullptr));
                return 1;
            }
            ++pictures;
        }
    const double cpu = CpuSeconds() - start;
    std::printf("%.3f\n", pictures ? cpu * 1000.0 / static_cast<double>(pictures) : 0.0);
    tjFree(jpeg);
    tjDestroy(decoder);
    tjDestroy(encoder);
    return 0;
}
