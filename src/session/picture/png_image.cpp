// PNG encoding and decoding with libpng, in memory.
#include "picture/png_image.h"

#include <png.h>

#include <array>
#include <cstring>
#include <memory>

#include "machine/palette.h"

namespace axisprobe::session {

namespace {

// Turns pictures of colour indices into PNG bytes and back in memory, with libpng calling the
// small functions here for its input and output. Encoding packs two indices into a byte and
// appends the result to a vector; decoding reads from a moving position and unpacks to one index a
// byte. libpng reports an error by jumping back to the setjmp in the running function, which then
// frees the libpng structs and returns an empty result.
void append_bytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Given a null flush function, libpng would use its default one, which takes the io pointer for a
// FILE.
void flush_nothing(png_structp /*png*/) {}

// The vector is borrowed and must outlive the decoding. pos never passes its size, so the
// subtraction in read_bytes cannot wrap.
struct Reader {
    const std::vector<std::uint8_t>* bytes;
    std::size_t pos;
};

void read_bytes(png_structp png, png_bytep data, png_size_t length) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    if (r->bytes->size() - r->pos < length) {
        // png_error does not return: it jumps to decode_png's setjmp, so the copy below runs only
        // when enough bytes are left.
        png_error(png, "truncated");
    }
    std::memcpy(data, r->bytes->data() + r->pos, length);
    r->pos += length;
}

}  // namespace

// pixels must hold width times height indices, row by row. An empty vector means that libpng
// failed.
std::vector<std::uint8_t> encode_png(int width, int height,
                                     const std::vector<std::uint8_t>& pixels) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    // Packed rows: two pixels a byte, the left one in the high nibble.
    const std::size_t row_bytes = (static_cast<std::size_t>(width) + 1) / 2;
    // A row of 5 pixels takes 3 bytes, the last low nibble unused. The zero fill matters, since
    // the nibbles are ORed in.
    std::vector<std::uint8_t> packed(row_bytes * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t p =
                pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)] &
                0x0F;
            // Neighbouring indices 3 and 12 become 0x30 | 0x0C, the byte 0x3C.
            packed[static_cast<std::size_t>(y) * row_bytes + static_cast<std::size_t>(x / 2)] |=
                static_cast<std::uint8_t>(x % 2 == 0 ? p << 4 : p);
        }
    }
    // These point into packed, which must not be resized until the image is written.
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        rows[static_cast<std::size_t>(y)] = packed.data() + static_cast<std::size_t>(y) * row_bytes;
    }
    std::array<png_color, 16> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // Each cast keeps the low eight bits: 0xAA5500 gives red 0xAA, green 0x55 and blue 0x00.
        colours[i].red = static_cast<png_byte>(palette_rgb[i] >> 16);
        colours[i].green = static_cast<png_byte>(palette_rgb[i] >> 8);
        colours[i].blue = static_cast<png_byte>(palette_rgb[i]);
    }
    // packed, rows and colours are complete before this point, so a jump back finds them unchanged
    // and the return frees them.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, append_bytes, flush_nothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 4,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::optional<IndexedPicture> decode_png(const std::vector<std::uint8_t>& bytes) {
    // The size is tested first because the comparison reads eight bytes. It consumes nothing:
    // libpng reads the signature again, so the reader starts at 0.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        return std::nullopt;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return std::nullopt;
    }
    Reader reader{&bytes, 0};
    // What changes after setjmp lives behind a pointer that does not: a local object
    // changed between setjmp and a longjmp from libpng would be indeterminate.
    struct Decoded {
        IndexedPicture picture;
        std::vector<png_bytep> rows;
    };
    const auto decoded = std::make_unique<Decoded>();
    IndexedPicture& picture = decoded->picture;
    std::vector<png_bytep>& rows = decoded->rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return std::nullopt;
    }
    png_set_read_fn(png, &reader, read_bytes);
    png_read_info(png, info);
    // Other colour types hold colours or grey levels rather than palette indices, so they are
    // refused.
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) {
        png_destroy_read_struct(&png, &info, nullptr);
        return std::nullopt;
    }
    // This must come before png_read_update_info. It makes each row exactly width bytes long,
    // which the row pointers below rely on.
    png_set_packing(png);  // one index a byte
    picture.width = static_cast<int>(png_get_image_width(png, info));
    picture.height = static_cast<int>(png_get_image_height(png, info));
    picture.pixels.resize(static_cast<std::size_t>(picture.width) *
                          static_cast<std::size_t>(picture.height));
    rows.resize(static_cast<std::size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        rows[static_cast<std::size_t>(y)] =
            picture.pixels.data() +
            static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width);
    }
    png_read_update_info(png, info);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    // picture is a reference into the heap object, so without the move its pixels would be copied.
    return std::move(picture);
}

}  // namespace axisprobe::session
