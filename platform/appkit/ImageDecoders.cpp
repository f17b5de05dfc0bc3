/*
 * Turns JPEG, PNG, TIFF and GIF input into straight-alpha RGBA rows, top row first. The public
 * functions lead to decode(), which opens the file, picks a reader by its first bytes and discards
 * the output if that reader fails. Each reader learns the width and height, checks them against
 * the pixel limit, and then stops or goes on to the pixels depending on the pixels flag. Memory
 * for the rows is therefore allocated after the check. Bytes in memory take the same route through
 * an anonymous file.
 */
#include "appkit/ImageDecoders.h"

#include "foundation/files/RegularFile.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <gif_lib.h>
#include <sys/mman.h>
#include <unistd.h>

namespace ns {

namespace {

// At 4 bytes each, 2^26 pixels make 256 MiB of RGBA. The limit is on the area, so a long strip of
// 65536 x 1024 still passes.
constexpr long long maximumPixels = 1LL << 26; // 8192 x 8192

bool acceptableSize(long long width, long long height) {
    return width > 0 && height > 0 && width * height <= maximumPixels;
}

enum class Format { Unknown, JPEG, PNG, TIFF, GIF };

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

// Image files come from anywhere: open them only as regular files.
File openImageFile(const std::string& path) {
    auto file = RegularFile::open(path);
    if (!file) return File(nullptr, std::fclose);
    // From here the descriptor is ours: the stream's fclose closes it, or the explicit close below
    // if no stream could be made.
    int descriptor = file->release();
    File stream(fdopen(descriptor, "rb"), std::fclose);
    if (!stream) ::close(descriptor);
    return stream;
}

// Recognises the format by its signature and rewinds the stream. The byte count is checked because
// head is filled with zeros: a three-byte file holding II* would otherwise pass for TIFF, whose
// fourth byte is zero.
Format formatOfFile(FILE* file) {
    unsigned char head[8] = {};
    std::size_t read = std::fread(head, 1, sizeof head, file);
    std::rewind(file);
    if (read >= 3 && head[0] == 0xff && head[1] == 0xd8 && head[2] == 0xff) return Format::JPEG;
    if (read >= 8 && std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) == 0) return Format::PNG;
    if (read >= 4 && (std::memcmp(head, "II*\0", 4) == 0 || std::memcmp(head, "MM\0*", 4) == 0)) return Format::TIFF;
    if (read >= 6 && (std::memcmp(head, "GIF87a", 6) == 0 || std::memcmp(head, "GIF89a", 6) == 0)) return Format::GIF;
    return Format::Unknown;
}

// libjpeg reports fatal errors through error_exit, which must not return:
// jump back to the decoding call instead.
struct JpegError {
    // Must stay the first member: jpegErrorExit casts libjpeg's pointer to the manager back to the
    // whole JpegError.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// The 1 becomes setjmp's return value, which sends readJpeg to its failure exit.
void jpegErrorExit(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
void jpegSilence(j_common_ptr, int) {}

// A progressive file may hold any number of scans, each of which costs a
// pass over the whole image: a few bytes of empty scans would keep the
// decoder busy without end. Encoders write about a dozen.
constexpr int maximumJpegScans = 100;

// libjpeg calls this as its progress monitor while it works through the file. error_exit ends in
// the longjmp, so reaching scan 101 makes the whole read fail.
void jpegCountScans(j_common_ptr common) {
    if (!common->is_decompressor) return;
    auto* info = reinterpret_cast<j_decompress_ptr>(common);
    if (info->input_scan_number > maximumJpegScans) common->err->error_exit(common);
}

// The destructor releases libjpeg's memory on each way out of readJpeg, including the one after a
// longjmp. The zeroed info matters if creation itself fails: libjpeg then finds no memory manager
// to free.
struct JpegReader {
    jpeg_decompress_struct info {};
    JpegError error {};
    jpeg_progress_mgr progress{};
    FILE* file = nullptr;
    ~JpegReader() { jpeg_destroy_decompress(&info); }
};

// Both JPEG functions keep every C++ object with a destructor outside the
// stretch that may be left by longjmp.
bool readJpeg(FILE* file, bool pixels, DecodedImage& out) {
    JpegReader reader;
    reader.file = file;
    reader.info.err = jpeg_std_error(&reader.error.manager);
    reader.error.manager.error_exit = jpegErrorExit;
    reader.error.manager.emit_message = jpegSilence;
    // Set before the first call that can fail; errors in the libjpeg calls below land here.
    if (setjmp(reader.error.jump)) return false;
    jpeg_create_decompress(&reader.info);
    // Attached after creation, since jpeg_create_decompress clears the struct apart from a few
    // fields such as err.
    reader.progress.progress_monitor = jpegCountScans;
    reader.info.progress = &reader.progress;
    jpeg_stdio_src(&reader.info, reader.file);
    jpeg_read_header(&reader.info, TRUE);
    out.width = static_cast<int>(reader.info.image_width);
    out.height = static_cast<int>(reader.info.image_height);
    if (!acceptableSize(out.width, out.height)) return false;
    if (!pixels) return true;
    // Must come after the header, which sets a default output colour space, and before
    // decompression starts. The alpha bytes come out as 255.
    reader.info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&reader.info);
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    while (reader.info.output_scanline < reader.info.output_height) {
        // jpeg_read_scanlines moves output_scanline on, so the row's address is worked out afresh
        // each time round.
        JSAMPROW row = out.rgba.data() + static_cast<std::size_t>(reader.info.output_scanline) * out.width * 4;
        jpeg_read_scanlines(&reader.info, &row, 1);
    }
    jpeg_finish_decompress(&reader.info);
    return true;
}

// Uses libpng's simplified interface, which converts what the file stores, such as palette indexes
// or 16-bit samples, to the format requested.
bool readPng(FILE* file, bool pixels, DecodedImage& out) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_stdio(&image, file)) return false;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    // Header-only requests end here as well, with the size check as their answer.
    if (!acceptableSize(out.width, out.height) || !pixels) {
        png_image_free(&image);
        return pixels ? false : acceptableSize(out.width, out.height);
    }
    // PNG_IMAGE_SIZE depends on the format, so this is set first. The row stride of 0 below means
    // tightly packed rows.
    image.format = PNG_FORMAT_RGBA;
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    bool ok = png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

void tiffSilence(const char*, const char*, va_list) {}

bool readTiff(const std::string& path, FILE* file, bool pixels, DecodedImage& out) {
    // These handlers are global to the process, so other users of libtiff in it are silenced too.
    TIFFSetErrorHandler(tiffSilence);
    TIFFSetWarningHandler(tiffSilence);
    // libtiff closes the descriptor it is given; the stream keeps its own.
    int descriptor = ::dup(fileno(file));
    if (descriptor < 0) return false;
    std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(TIFFFdOpen(descriptor, path.c_str(), "r"), TIFFClose);
    if (!tiff) {
        ::close(descriptor);
        return false;
    }
    // Both start at zero so that a missing tag fails the size check.
    std::uint32_t width = 0, height = 0;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
    if (!acceptableSize(width, height)) return false;
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    if (!pixels) return true;
    std::vector<std::uint32_t> raster(static_cast<std::size_t>(width) * height);
    // Asks for the top row first, where libtiff's plain call would start at the bottom. The last 0
    // lets it carry on past damaged parts.
    if (!TIFFReadRGBAImageOriented(tiff.get(), width, height, raster.data(), ORIENTATION_TOPLEFT, 0)) return false;
    out.rgba.resize(raster.size() * 4);
    for (std::size_t i = 0; i < raster.size(); ++i) {
        out.rgba[4 * i] = static_cast<std::uint8_t>(TIFFGetR(raster[i]));
        out.rgba[4 * i + 1] = static_cast<std::uint8_t>(TIFFGetG(raster[i]));
        out.rgba[4 * i + 2] = static_cast<std::uint8_t>(TIFFGetB(raster[i]));
        // For the step below: alpha 128 with a stored 64 gives 64 * 255 / 128 = 127. The cap at
        // 255 is for samples larger than their alpha.
        std::uint8_t alpha = static_cast<std::uint8_t>(TIFFGetA(raster[i]));
        // libtiff premultiplies associated alpha; the rows here are straight.
        if (alpha != 0 && alpha != 255)
            for (int c = 0; c < 3; ++c) out.rgba[4 * i + c] = static_cast<std::uint8_t>(std::min(255, out.rgba[4 * i + c] * 255 / alpha));
        out.rgba[4 * i + 3] = alpha;
    }
    return true;
}

// The first frame, placed on the canvas; the colour the graphic control
// block names is transparent.
bool readGif(FILE* file, bool pixels, DecodedImage& out) {
    int error = 0;
    // giflib closes the descriptor it is given; the stream keeps its own.
    int descriptor = ::dup(fileno(file));
    if (descriptor < 0) return false;
    // It closes the descriptor itself when it fails.
    std::unique_ptr<GifFileType, void (*)(GifFileType*)> gif(DGifOpenFileHandle(descriptor, &error), [](GifFileType* g) {
        // DGifCloseFile insists on reporting an error code; a reader that is finished has no use
        // for it.
        int ignored;
        DGifCloseFile(g, &ignored);
    });
    if (!gif) return false;
    out.width = gif->SWidth;
    out.height = gif->SHeight;
    if (!acceptableSize(out.width, out.height)) return false;
    if (!pixels) return true;
    // Records are read one by one (not slurped), so that a frame's size is
    // checked before its pixels are allocated.
    GraphicsControlBlock control{};
    // Zero is a real palette index, so without this a picture lacking a control block would lose
    // its first colour.
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    // Extensions before the first frame may fill control; the first image record then produces the
    // result and returns. Reaching the terminator without one is a failure.
    do {
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) return false;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* extension = nullptr;
            if (DGifGetExtension(gif.get(), &code, &extension) == GIF_ERROR) return false;
            // extension[0] is the block's length, and its data starts at the next byte.
            if (code == GRAPHICS_EXT_FUNC_CODE && extension && extension[0] >= 4)
                DGifExtensionToGCB(extension[0], extension + 1, &control);
            // The remaining sub-blocks must be read to the end before the next record can be.
            while (extension)
                if (DGifGetExtensionNext(gif.get(), &extension) == GIF_ERROR) return false;
        } else if (type == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return false;
            const GifImageDesc& d = gif->Image;
            // A frame has a size of its own, which need not fit the canvas checked above.
            if (!acceptableSize(d.Width, d.Height)) return false;
            // The frame's own palette takes precedence over the shared one.
            const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
            if (!map) return false;
            std::vector<GifPixelType> raster(static_cast<std::size_t>(d.Width) * d.Height);
            // Interlaced frames store every 8th row from 0, every 8th from 4, every 4th from 2, then the odd rows.
            static constexpr int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
            // With 10 interlaced rows the passes fill 0 and 8, then 4, then 2 and 6, then 1, 3, 5,
            // 7 and 9.
            for (int pass = 0; pass < (d.Interlace ? 4 : 1); ++pass) {
                int first = d.Interlace ? starts[pass] : 0, step = d.Interlace ? steps[pass] : 1;
                for (int y = first; y < d.Height; y += step)
                    if (DGifGetLine(gif.get(), raster.data() + static_cast<std::size_t>(y) * d.Width, d.Width) == GIF_ERROR)
                        return false;
            }
            // The canvas starts fully transparent, so areas the frame does not cover stay that
            // way.
            out.rgba.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
            for (int y = 0; y < d.Height; ++y) {
                int cy = d.Top + y;
                if (cy < 0 || cy >= out.height) continue;
                for (int x = 0; x < d.Width; ++x) {
                    int cx = d.Left + x;
                    // Columns outside the canvas are skipped: with Left 90 on a canvas 100 wide,
                    // columns 0 to 9 of the frame are kept.
                    if (cx < 0 || cx >= out.width) continue;
                    int index = raster[static_cast<std::size_t>(y) * d.Width + x];
                    // An index past the palette's end counts as transparent instead of reading
                    // beyond the table.
                    if (index == control.TransparentColor || index >= map->ColorCount) continue;
                    std::uint8_t* p = out.rgba.data() + (static_cast<std::size_t>(cy) * out.width + cx) * 4;
                    p[0] = map->Colors[index].Red;
                    p[1] = map->Colors[index].Green;
                    p[2] = map->Colors[index].Blue;
                    p[3] = 255;
                }
            }
            return true;
        }
    } while (type != TERMINATE_RECORD_TYPE);
    return false;
}

// With pixels false the result carries the size and an empty rgba.
std::optional<DecodedImage> decode(const std::string& path, bool pixels) {
    File file = openImageFile(path);
    if (!file) return std::nullopt;
    DecodedImage out;
    bool ok = false;
    switch (formatOfFile(file.get())) {
    case Format::JPEG: ok = readJpeg(file.get(), pixels, out); break;
    case Format::PNG: ok = readPng(file.get(), pixels, out); break;
    case Format::TIFF: ok = readTiff(path, file.get(), pixels, out); break;
    case Format::GIF: ok = readGif(file.get(), pixels, out); break;
    case Format::Unknown: break;
    }
    if (!ok) return std::nullopt;
    return out;
}

} // namespace

std::optional<DecodedImage> decodeImageFile(const std::string& path) { return decode(path, true); }

std::optional<std::pair<int, int>> imageFilePixelSize(const std::string& path) {
    std::optional<DecodedImage> header = decode(path, false);
    if (!header) return std::nullopt;
    return std::make_pair(header->width, header->height);
}

// The bytes go into an anonymous in-memory file, so that the same readers
// (which take paths) serve files and data alike.
std::optional<DecodedImage> decodeImageData(std::span<const std::uint8_t> bytes) {
    int fd = memfd_create("image-data", MFD_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::size_t written = 0;
    // write may take fewer bytes than offered, so the loop goes on from where it stopped. An error
    // leaves written short, and then nothing is decoded.
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    std::optional<DecodedImage> result;
    // Opening through /proc gives a new file description that starts at offset 0, although fd
    // itself stands at the end after writing. fd has to stay open until decode has opened the
    // path.
    if (written == bytes.size()) result = decode("/proc/self/fd/" + std::to_string(fd), true);
    ::close(fd);
    return result;
}

} // namespace ns
