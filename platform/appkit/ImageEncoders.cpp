/*
 * Writes RGBA rows, top row first and alpha not premultiplied, as PNG, JPEG, TIFF or GIF bytes in
 * memory. encodeImage checks the dimensions and the buffer's length, and the encoders index the
 * pixels relying on that. PNG and TIFF store alpha, JPEG blends it onto white, and GIF reduces it
 * to on or off and the picture to at most 256 colours. A failure reported by a library gives an
 * empty result, not a partial file.
 */
#include "appkit/ImageEncoders.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <sys/mman.h>
#include <tiffio.h>
#include <unistd.h>

namespace ns {

namespace {

using Bytes = std::vector<std::uint8_t>;

std::optional<Bytes> encodePng(int width, int height, const Bytes& rgba) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // Called twice: without a buffer it reports the size needed, then it writes. The second call
    // sets size again, hence the resize.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) return std::nullopt;
    Bytes out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) return std::nullopt;
    out.resize(size);
    return out;
}

// manager must stay first, as jpegEncodeErrorExit casts libjpeg's pointer to it back to the whole
// struct.
struct JpegEncodeError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};
void jpegEncodeErrorExit(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegEncodeError*>(info->err)->jump, 1); }

// Owns what libjpeg allocates, including the output buffer that jpeg_mem_dest creates with malloc.
// It lives in the caller of writeJpeg, so its destructor still runs after a longjmp.
struct JpegWriter {
    jpeg_compress_struct info {};
    JpegEncodeError error {};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    ~JpegWriter() {
        jpeg_destroy_compress(&info);
        std::free(buffer);
    }
};

// Keeps every object with a destructor outside the stretch longjmp may leave.
bool writeJpeg(JpegWriter& writer, int width, int height, const Bytes& rgb, int quality) {
    writer.info.err = jpeg_std_error(&writer.error.manager);
    writer.error.manager.error_exit = jpegEncodeErrorExit;
    // Failures in the calls below come back here with a nonzero value.
    if (setjmp(writer.error.jump)) return false;
    jpeg_create_compress(&writer.info);
    jpeg_mem_dest(&writer.info, &writer.buffer, &writer.size);
    writer.info.image_width = static_cast<JDIMENSION>(width);
    writer.info.image_height = static_cast<JDIMENSION>(height);
    writer.info.input_components = 3;
    writer.info.in_color_space = JCS_RGB;
    // Needs in_color_space to be set and overwrites the compression settings, so quality and
    // sampling follow it.
    jpeg_set_defaults(&writer.info);
    jpeg_set_quality(&writer.info, quality, TRUE);
    // Full-resolution colour (4:4:4): a layout's graphics have sharp colour
    // edges that halved chroma would smear.
    writer.info.comp_info[0].h_samp_factor = writer.info.comp_info[0].v_samp_factor = 1;
    jpeg_start_compress(&writer.info, TRUE);
    while (writer.info.next_scanline < writer.info.image_height) {
        auto row = const_cast<JSAMPROW>(rgb.data() + static_cast<std::size_t>(writer.info.next_scanline) * width * 3);
        jpeg_write_scanlines(&writer.info, &row, 1);
    }
    // Writes out what is still buffered; buffer and size describe the finished picture after this.
    jpeg_finish_compress(&writer.info);
    return true;
}

std::optional<Bytes> encodeJpeg(int width, int height, const Bytes& rgba, double quality) {
    Bytes rgb(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0, n = static_cast<std::size_t>(width) * height; i < n; ++i) {
        // JPEG has no alpha, so the pixel is blended onto white, and the 127 rounds to nearest.
        // Black at alpha 128 gives (0 + 255 * 127 + 127) / 255 = 127.
        unsigned alpha = rgba[4 * i + 3];
        for (int c = 0; c < 3; ++c) rgb[3 * i + c] = static_cast<std::uint8_t>((rgba[4 * i + c] * alpha + 255 * (255 - alpha) + 127) / 255);
    }
    JpegWriter writer;
    // Quality is a fraction of 1: 0.8 becomes 80, and 0 is raised to 1, the bottom of libjpeg's
    // range.
    int q = std::clamp(static_cast<int>(quality * 100 + 0.5), 1, 100);
    if (!writeJpeg(writer, width, height, rgb, q)) return std::nullopt;
    return Bytes(writer.buffer, writer.buffer + writer.size);
}

void tiffEncodeSilence(const char*, const char*, va_list) {}

// libtiff writes through a file descriptor: an anonymous in-memory file.
std::optional<Bytes> encodeTiff(int width, int height, const Bytes& rgba) {
    TIFFSetErrorHandler(tiffEncodeSilence);
    TIFFSetWarningHandler(tiffEncodeSilence);
    int fd = memfd_create("tiff", MFD_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // The duplicate keeps the in-memory file alive, so it can be read back after that.
    int keep = dup(fd); // TIFFClose closes the one it was given
    TIFF* tiff = TIFFFdOpen(fd, "image.tiff", "w");
    if (!tiff) {
        ::close(fd);
        ::close(keep);
        return std::nullopt;
    }
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
    // Declares the fourth sample as alpha that is not premultiplied, matching rgba.
    std::uint16_t extra = EXTRASAMPLE_UNASSALPHA;
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &extra);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    bool ok = true;
    for (int y = 0; y < height && ok; ++y)
        ok = TIFFWriteScanline(tiff, const_cast<std::uint8_t*>(rgba.data()) + static_cast<std::size_t>(y) * width * 4,
                               static_cast<std::uint32_t>(y), 0) == 1;
    // Closing writes the directory and what is still buffered, so the size is taken afterwards.
    TIFFClose(tiff);
    Bytes out;
    off_t size = lseek(keep, 0, SEEK_END);
    if (ok && size > 0) {
        out.resize(static_cast<std::size_t>(size));
        // A short read counts as failure. The explicit offset makes the position left by lseek
        // irrelevant.
        ok = pread(keep, out.data(), out.size(), 0) == size;
    }
    ::close(keep);
    if (!ok || out.empty()) return std::nullopt;
    return out;
}

// The output callback giflib calls with each piece: UserData is the vector given to EGifOpen, and
// returning the full length reports success.
int appendGifBytes(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

std::optional<Bytes> encodeGif(int width, int height, const Bytes& rgba) {
    std::size_t count = static_cast<std::size_t>(width) * height;
    // A GIF pixel is either opaque or clear: alpha 127 becomes clear, 128 opaque.
    bool transparency = false;
    std::vector<GifByteType> r(count), g(count), b(count), indices(count);
    for (std::size_t i = 0; i < count; ++i) {
        r[i] = rgba[4 * i], g[i] = rgba[4 * i + 1], b[i] = rgba[4 * i + 2];
        transparency |= rgba[4 * i + 3] < 128;
    }
    // One entry is kept back for the transparent colour. Pictures of few
    // colours keep them exactly; giflib's quantiser works to 5 bits a sample.
    int colors = transparency ? 255 : 256;
    std::vector<GifColorType> palette(256);
    std::unordered_map<std::uint32_t, GifByteType> exact;
    // Numbers the colours in order of first appearance and stops at one more than the palette may
    // hold, which tells the code below to quantise. That surplus colour stays out of the palette,
    // and the indices gathered so far are then overwritten.
    for (std::size_t i = 0; i < count && exact.size() <= static_cast<std::size_t>(colors); ++i) {
        // Red 255, green 128 and blue 0 pack into 0xFF8000.
        std::uint32_t key = (static_cast<std::uint32_t>(r[i]) << 16) | (g[i] << 8) | b[i];
        auto [entry, added] = exact.try_emplace(key, static_cast<GifByteType>(exact.size()));
        if (added && exact.size() <= static_cast<std::size_t>(colors))
            palette[entry->second] = GifColorType{r[i], g[i], b[i]};
        indices[i] = entry->second;
    }
    if (exact.size() > static_cast<std::size_t>(colors) &&
        GifQuantizeBuffer(static_cast<unsigned>(width), static_cast<unsigned>(height), &colors, r.data(), g.data(),
                          b.data(), indices.data(), palette.data()) != GIF_OK)
        return std::nullopt;
    // Free for this use when there is transparency: colors is then 255, so the picture's own
    // entries end at 254. The marking comes after quantising, which rewrites indices.
    const int transparentIndex = 255;
    if (transparency)
        for (std::size_t i = 0; i < count; ++i)
            if (rgba[4 * i + 3] < 128) indices[i] = transparentIndex;

    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, appendGifBytes, &error);
    if (!gif) return std::nullopt;
    // giflib wants a power of two as the count, so all 256 entries go in even if fewer are used.
    std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> map(GifMakeMapObject(256, palette.data()), GifFreeMapObject);
    // The control block with the transparent colour belongs to GIF89a, which this selects.
    EGifSetGifVersion(gif, true);
    bool ok = map && EGifPutScreenDesc(gif, width, height, 8, 0, map.get()) == GIF_OK;
    // A graphic control block applies to the image that follows it, so it goes out before the
    // image descriptor.
    if (ok && transparency) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.TransparentColor = transparentIndex;
        GifByteType extension[4];
        std::size_t length = EGifGCBToExtension(&control, extension);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_OK;
    }
    ok = ok && EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    for (int y = 0; y < height && ok; ++y)
        ok = EGifPutLine(gif, indices.data() + static_cast<std::size_t>(y) * width, width) == GIF_OK;
    // Runs after a failure as well, since it also frees gif; after success it writes the
    // terminator.
    if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
    if (!ok) return std::nullopt;
    return out;
}

} // namespace

std::optional<std::vector<std::uint8_t>> encodeImage(ImageFileFormat format, int width, int height,
                                                     const std::vector<std::uint8_t>& rgba, double quality) {
    // A buffer longer than needed is accepted and its surplus ignored; a shorter one would be read
    // past its end.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) return std::nullopt;
    switch (format) {
    case ImageFileFormat::PNG: return encodePng(width, height, rgba);
    case ImageFileFormat::JPEG: return encodeJpeg(width, height, rgba, quality);
    case ImageFileFormat::TIFF: return encodeTiff(width, height, rgba);
    case ImageFileFormat::GIF: return encodeGif(width, height, rgba);
    }
    return std::nullopt;
}

} // namespace ns
