// PNG through libpng's memory API; JPEG through libjpeg with an error handler that returns instead
// of ending the process.
#include "platform/device/image/ImageCodec.h"

#include <png.h>
// jpeglib.h needs FILE and size_t declared first.
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

constexpr uint8_t PNG_SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr uint8_t JPEG_SIGNATURE[] = {0xff, 0xd8, 0xff};

bool StartsWith(std::span<const uint8_t> bytes, std::span<const uint8_t> prefix) {
  return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

// Compares as unsigned, the type of both libraries' header fields, so a side above INT_MAX is
// refused instead of turning negative in a cast.
bool SideFits(unsigned width, unsigned height, int maxSide) {
  return width >= 1 && height >= 1 && width <= static_cast<unsigned>(maxSide) &&
         height <= static_cast<unsigned>(maxSide);
}

// Images are stored top row first; textures keep the bottom row first.
size_t SourceRow(int row, int height) { return static_cast<size_t>(height - 1 - row); }

std::optional<DecodedImage> DecodePng(std::span<const uint8_t> bytes, int maxSide) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
  // The header has given the size but no pixels are decoded yet, so an oversized picture is
  // refused before raw is allocated.
  if (!SideFits(image.width, image.height, maxSide)) {
    png_image_free(&image);
    return std::nullopt;
  }
  // libpng converts to 8-bit RGBA on reading, so grey, palette and 16-bit files need no case of
  // their own.
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> raw(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, raw.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  DecodedImage out{static_cast<int>(image.width), static_cast<int>(image.height), TextureFormat::RGBA32, {}};
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y) {
    // Rows are copied as raw bytes, which needs Color32 to be exactly four bytes in the order r,
    // g, b, a.
    std::memcpy(&out.pixels[static_cast<size_t>(y) * out.width], &raw[SourceRow(y, out.height) * out.width * 4],
                static_cast<size_t>(out.width) * 4);
  }
  return out;
}

struct JpegError {
  // Must stay the first member: libjpeg hands the callbacks only cinfo->err, and they cast that
  // pointer back to JpegError.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  bool warned = false;
};

// libjpeg's default handler calls exit; this one jumps back to the decode call.
[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

// A warning means damaged data (a truncated file is padded with grey): refuse the picture.
void JpegMessage(j_common_ptr cinfo, int level) {
  if (level < 0) reinterpret_cast<JpegError*>(cinfo->err)->warned = true;
}

// Only C objects live in this frame, so the jump skips no destructor; out lives in the caller.
bool DecodeJpegInto(std::span<const uint8_t> bytes, int maxSide, DecodedImage& out, std::vector<uint8_t>& row) {
  jpeg_decompress_struct cinfo;
  JpegError error;
  cinfo.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JpegErrorExit;
  error.manager.emit_message = JpegMessage;
  error.warned = false;
  // setjmp gives 0 on the first pass; a fatal error in a later libjpeg call comes back here with
  // 1. It stands before jpeg_create_decompress because that call can fail too.
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK || !SideFits(cinfo.image_width, cinfo.image_height, maxSide)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  // The row size and the copy loop below count on three bytes per pixel. Grey and YCbCr files are
  // converted; a CMYK file has no conversion to RGB in libjpeg and ends in the error jump.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  out.width = static_cast<int>(cinfo.output_width);
  out.height = static_cast<int>(cinfo.output_height);
  out.pixels.assign(static_cast<size_t>(out.width) * out.height, Color32{});
  row.resize(static_cast<size_t>(out.width) * 3);
  while (cinfo.output_scanline < cinfo.output_height && !error.warned) {
    // Taken before the read, which advances output_scanline. With a height of 4, scanline 0 goes
    // to row 3 and scanline 3 to row 0.
    int y = out.height - 1 - static_cast<int>(cinfo.output_scanline);
    JSAMPROW rows[1] = {row.data()};
    jpeg_read_scanlines(&cinfo, rows, 1);
    Color32* dst = &out.pixels[static_cast<size_t>(y) * out.width];
    for (int x = 0; x < out.width; ++x) dst[x] = {row[x * 3], row[x * 3 + 1], row[x * 3 + 2], 255};
  }
  // Finishing with rows still unread is itself a fatal error in libjpeg, so it is skipped after a
  // warning; the destroy call frees everything either way. Finishing can also raise a warning,
  // hence the second look at warned in the return.
  if (!error.warned) jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return !error.warned;
}

std::optional<DecodedImage> DecodeJpeg(std::span<const uint8_t> bytes, int maxSide) {
  DecodedImage out{0, 0, TextureFormat::RGB24, {}};
  // Lives here and not in DecodeJpegInto, where a longjmp would skip its destructor.
  std::vector<uint8_t> row;
  if (!DecodeJpegInto(bytes, maxSide, out, row)) return std::nullopt;
  return out;
}

// On success buffer and size describe memory that libjpeg allocated and the caller must free. As
// in decoding, row belongs to the caller so that a jump passes over no C++ object.
bool EncodeJpegInto(int width, int height, std::span<const Color32> pixels, int quality,
                    std::vector<uint8_t>& row, unsigned char** buffer, unsigned long* size) {
  jpeg_compress_struct cinfo;
  JpegError error;
  cinfo.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JpegErrorExit;
  error.manager.emit_message = JpegMessage;
  if (setjmp(error.jump)) {
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, buffer, size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // The order matters: the defaults are derived from in_color_space, and they set a quality of
  // their own that the next call replaces.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, std::clamp(quality, 1, 100), TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  row.resize(static_cast<size_t>(width) * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    const Color32* src = &pixels[SourceRow(static_cast<int>(cinfo.next_scanline), height) * width];
    for (int x = 0; x < width; ++x) {
      row[x * 3] = src[x].r;
      row[x * 3 + 1] = src[x].g;
      row[x * 3 + 2] = src[x].b;
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

// The source pixels that cover target pixel i, with their share of it, along one axis.
struct Span {
  int first;
  std::vector<float> weights;
};

// Splits the source axis into equal stretches, one per target pixel, and weights each source pixel
// by the part of the stretch it covers; the weights of one span add up to 1. From 3 to 2 the scale
// is 1.5: target 0 covers 0 to 1.5 and takes pixels 0 and 1 with weights 2/3 and 1/3, and target 1
// takes pixels 1 and 2 with 1/3 and 2/3.
std::vector<Span> Coverage(int from, int to) {
  std::vector<Span> spans(to);
  double scale = static_cast<double>(from) / to;
  for (int i = 0; i < to; ++i) {
    double lo = i * scale, hi = (i + 1) * scale;
    int first = static_cast<int>(std::floor(lo));
    // ceil(hi) - 1 leaves out a pixel that hi only touches: at hi = 2 the last one is 1. The min
    // keeps a rounding error in hi from reaching past the source.
    int last = std::min(from - 1, static_cast<int>(std::ceil(hi)) - 1);
    spans[i].first = first;
    for (int s = first; s <= last; ++s) {
      double cover = std::min<double>(hi, s + 1) - std::max<double>(lo, s);
      spans[i].weights.push_back(static_cast<float>(cover / scale));
    }
  }
  return spans;
}

}  // namespace

std::optional<DecodedImage> DecodeImage(std::span<const uint8_t> bytes, int maxSide) {
  if (StartsWith(bytes, PNG_SIGNATURE)) return DecodePng(bytes, maxSide);
  if (StartsWith(bytes, JPEG_SIGNATURE)) return DecodeJpeg(bytes, maxSide);
  return std::nullopt;
}

std::vector<uint8_t> EncodePng(int width, int height, std::span<const Color32> pixels, bool withAlpha) {
  if (width < 1 || height < 1 || pixels.size() != static_cast<size_t>(width) * height) return {};
  int channels = withAlpha ? 4 : 3;
  std::vector<uint8_t> raw(static_cast<size_t>(width) * height * channels);
  for (int y = 0; y < height; ++y) {
    const Color32* src = &pixels[SourceRow(y, height) * width];
    uint8_t* dst = &raw[static_cast<size_t>(y) * width * channels];
    for (int x = 0; x < width; ++x) {
      const uint8_t rgba[4] = {src[x].r, src[x].g, src[x].b, src[x].a};
      std::memcpy(dst + x * channels, rgba, channels);
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // Given no memory, libpng only reports the size needed; the second call writes the file and sets
  // size to the length written, to which out is then cut.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, raw.data(), 0, nullptr)) return {};
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, raw.data(), 0, nullptr)) return {};
  out.resize(size);
  return out;
}

std::vector<uint8_t> EncodeJpg(int width, int height, std::span<const Color32> pixels, int quality) {
  if (width < 1 || height < 1 || pixels.size() != static_cast<size_t>(width) * height) return {};
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  std::vector<uint8_t> row;
  bool ok = EncodeJpegInto(width, height, pixels, quality, row, &buffer, &size);
  std::vector<uint8_t> out;
  if (ok && buffer) out.assign(buffer, buffer + size);
  // The memory came from libjpeg's malloc, so it goes back through free, once its bytes are copied
  // into out.
  std::free(buffer);
  return out;
}

std::vector<Color32> Resample(const DecodedImage& src, int width, int height) {
  // At least 1, since Coverage divides by the target size.
  width = std::max(1, width);
  height = std::max(1, height);
  std::vector<Span> xs = Coverage(src.width, width), ys = Coverage(src.height, height);
  std::vector<Color32> out(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float sum[4] = {0, 0, 0, 0};
      for (size_t j = 0; j < ys[y].weights.size(); ++j) {
        const Color32* row = &src.pixels[static_cast<size_t>(ys[y].first + j) * src.width];
        for (size_t i = 0; i < xs[x].weights.size(); ++i) {
          // A source pixel's weight is its row share times its column share. From 2×2 to 1×1 each
          // weighs 0.5 × 0.5 = 0.25, so reds of 0, 0, 255 and 255 sum to 127.5 and round to 128.
          float w = ys[y].weights[j] * xs[x].weights[i];
          const Color32& p = row[xs[x].first + i];
          sum[0] += w * p.r, sum[1] += w * p.g, sum[2] += w * p.b, sum[3] += w * p.a;
        }
      }
      auto channel = [](float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
      out[static_cast<size_t>(y) * width + x] = {channel(sum[0]), channel(sum[1]), channel(sum[2]), channel(sum[3])};
    }
  }
  return out;
}

}  // namespace engine
