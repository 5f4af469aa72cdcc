// picture-diff: compares two PNG pictures by their decoded pixels, not their bytes, so a
// picture written again by another libpng, or with another palette order, still counts
// as the same picture.
//
//   picture-diff A.png B.png
//       Status 0 when both have the same size and the same colour at every pixel;
//       1 when they differ (the first differing pixel and the count are printed);
//       2 when one cannot be read.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Rgba {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    std::vector<std::uint8_t> pixels;  // four bytes a pixel, row by row
};

std::optional<Rgba> read_rgba(const char* path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path) == 0) {
        std::fprintf(stderr, "picture-diff: %s: %s\n", path, image.message);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    Rgba picture{image.width, image.height, std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
    if (png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr) == 0) {
        std::fprintf(stderr, "picture-diff: %s: %s\n", path, image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    return picture;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: picture-diff A.png B.png\n");
        return 2;
    }
    const std::optional<Rgba> a = read_rgba(argv[1]);
    const std::optional<Rgba> b = read_rgba(argv[2]);
    if (!a || !b) {
        return 2;
    }
    if (a->width != b->width || a->height != b->height) {
        std::printf("%s is %u x %u, %s is %u x %u\n", argv[1], a->width, a->height, argv[2],
                    b->width, b->height);
        return 1;
    }
    std::size_t differ = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < a->pixels.size(); i += 4) {
        if (a->pixels[i] != b->pixels[i] || a->pixels[i + 1] != b->pixels[i + 1] ||
            a->pixels[i + 2] != b->pixels[i + 2] || a->pixels[i + 3] != b->pixels[i + 3]) {
            if (differ == 0) {
                first = i / 4;
            }
            ++differ;
        }
    }
    if (differ == 0) {
        return 0;
    }
    std::printf("%zu pixels differ, the first at (%zu, %zu)\n", differ, first % a->width,
                first / a->width);
    return 1;
}
