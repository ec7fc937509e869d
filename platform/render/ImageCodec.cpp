#include "platform/render/ImageCodec.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <SDL.h>
#include <jpeglib.h>
#include <png.h>

#include "platform/render/RenderSupport.h"

namespace fp::render_detail {
namespace {

constexpr std::uint8_t kPngMagic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool startsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> magic) {
  return bytes.size() >= magic.size() && std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

// libpng reports errors by jumping back to the setjmp in readPngRows, so nothing in between owns
// anything with a destructor.
struct PngReadState {
  std::span<const std::uint8_t> bytes;
  std::size_t offset = 0;
  char message[256] = {};
};

[[noreturn]] void pngReadFailed(png_structp png, png_const_charp text) {
  auto* st = static_cast<PngReadState*>(png_get_error_ptr(png));
  std::snprintf(st->message, sizeof st->message, "%s", text);
  png_longjmp(png, 1);
}

void pngQuiet(png_structp, png_const_charp) {}

void pngReadBytes(png_structp png, png_bytep out, png_size_t n) {
  auto* st = static_cast<PngReadState*>(png_get_io_ptr(png));
  if (st->bytes.size() - st->offset < n) png_error(png, "the file ends early");
  std::memcpy(out, st->bytes.data() + st->offset, n);
  st->offset += n;
}

// Any colour type and depth becomes 8-bit B, G, R, A: palettes and transparency chunks expanded,
// grey copied to colour, 16-bit samples cut to their high byte (no gamma applied, as they are stored).
SDL_Surface* readPngRows(PngReadState& st) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &st, pngReadFailed, pngQuiet);
  if (!png) return nullptr;
  png_infop info = png_create_info_struct(png);
  SDL_Surface* volatile out = nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    if (out) SurfaceDeleter{}(out);
    return nullptr;
  }
  png_set_read_fn(png, &st, pngReadBytes);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  if (w > 16384 || h > 16384) png_error(png, "the picture is larger than 16384 pixels a side");
  const int type = png_get_color_type(png, info);
  png_set_expand(png);  // palette to colour, grey below 8 bits to 8, transparency chunk to alpha
  png_set_strip_16(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_filler(png, 0xff, PNG_FILLER_AFTER);  // opaque where the file has no alpha
  png_set_bgr(png);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  out = makeSurface(int(w), int(h)).release();
  if (!out) png_error(png, "no memory for the picture");
  for (int pass = 0; pass < passes; ++pass)
    for (png_uint_32 y = 0; y < h; ++y)
      png_read_row(png, static_cast<png_bytep>(out->pixels) + std::size_t(y) * std::size_t(out->pitch), nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return out;
}

SurfacePtr decodePng(std::span<const std::uint8_t> bytes, std::string& error) {
  PngReadState st;
  st.bytes = bytes;
  SurfacePtr s(readPngRows(st));
  if (!s) error = std::string("a damaged or cut-short PNG (") + (st.message[0] ? st.message : "cannot read it") + ")";
  return s;
}

// libjpeg reports errors through a callback that must not return: it jumps back to decodeJpeg, so
// nothing between the two may own anything with a destructor.
struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jpegFailed(j_common_ptr info) {
  auto* e = reinterpret_cast<JpegErrors*>(info->err);
  (*info->err->format_message)(info, e->message);
  std::longjmp(e->jump, 1);
}

// A warning means damaged data (a file cut short decodes as grey): that is an error for us too.
void jpegMessage(j_common_ptr info, int level) {
  if (level < 0) jpegFailed(info);
}

SDL_Surface* decodeJpegInto(std::span<const std::uint8_t> bytes, char (&message)[JMSG_LENGTH_MAX]) {
  jpeg_decompress_struct info;
  JpegErrors errors;
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = jpegFailed;
  errors.manager.emit_message = jpegMessage;
  SDL_Surface* volatile out = nullptr;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    if (out) SurfaceDeleter{}(out);
    std::memcpy(message, errors.message, sizeof message);
    return nullptr;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_BGRA;  // kPixelFormat's bytes, opaque
  jpeg_start_decompress(&info);
  out = makeSurface(int(info.output_width), int(info.output_height)).release();
  if (!out) {
    std::snprintf(errors.message, sizeof errors.message, "no memory for the picture");
    std::longjmp(errors.jump, 1);
  }
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = static_cast<JSAMPROW>(out->pixels) + std::size_t(info.output_scanline) * std::size_t(out->pitch);
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return out;
}

SurfacePtr decodeJpeg(std::span<const std::uint8_t> bytes, std::string& error) {
  char message[JMSG_LENGTH_MAX] = {};
  SurfacePtr s(decodeJpegInto(bytes, message));
  if (!s) error = std::string("a damaged or cut-short JPEG (") + message + ")";
  return s;
}

struct PngWriteErrors {
  char message[256] = {};
};

[[noreturn]] void pngWriteFailed(png_structp png, png_const_charp text) {
  auto* e = static_cast<PngWriteErrors*>(png_get_error_ptr(png));
  std::snprintf(e->message, sizeof e->message, "%s", text);
  png_longjmp(png, 1);
}

void pngWriteWarning(png_structp, png_const_charp) {}

// Plain C-style body: png_longjmp may leave it from any libpng call.
bool writePngRows(const SDL_Surface& s, std::FILE* file, const PngWriteOptions& options, PngWriteErrors& errors) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &errors, pngWriteFailed, pngWriteWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, png_uint_32(s.w), png_uint_32(s.h), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, options.zlibLevel);
  if (options.filters != 0) png_set_filter(png, PNG_FILTER_TYPE_BASE, options.filters);
  png_write_info(png, info);
  png_set_bgr(png);  // rows are B, G, R, A in memory
  for (int y = 0; y < s.h; ++y)
    png_write_row(png, static_cast<png_const_bytep>(s.pixels) + std::size_t(y) * std::size_t(s.pitch));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

SurfacePtr decodeImage(std::span<const std::uint8_t> bytes, std::string& error) {
  static constexpr std::uint8_t kJpegMagic[3] = {0xff, 0xd8, 0xff};
  if (startsWith(bytes, kPngMagic)) return decodePng(bytes, error);
  if (startsWith(bytes, kJpegMagic)) return decodeJpeg(bytes, error);
  error = "not a PNG or JPEG image";
  return nullptr;
}

bool writePng(const SDL_Surface& surface, const std::string& path, std::string& error, const PngWriteOptions& options) {
  if (surface.format->format != kPixelFormat || surface.w <= 0 || surface.h <= 0) {
    error = "the frame is not in the backend's pixel layout";
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = std::strerror(errno);
    return false;
  }
  std::setvbuf(file, nullptr, _IOFBF, 1 << 16);
  PngWriteErrors errors;
  bool ok = writePngRows(surface, file, options, errors);
  if (!ok) error = errors.message[0] ? errors.message : "cannot start the PNG writer";
  if (std::fclose(file) != 0 && ok) {
    error = std::strerror(errno);
    ok = false;
  }
  // Never leave half a picture behind; only a plain file is removed, never a device or a link's target.
  std::error_code ec;
  if (!ok && std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec)))
    std::filesystem::remove(path, ec);
  return ok;
}

}  // namespace fp::render_detail
