// In-memory textures.
#include "platform/device/image/Texture2D.h"

#include <bit>

#include "platform/core/log/Log.h"
#include "platform/device/image/ImageCodec.h"

namespace engine {

namespace {

// Halving the longer side down to 1 takes as many levels as that side has bits: 256x100 gives 9
// levels, 256 down to 1. A 0-sized texture is counted as side 1, since bit_width(0) would return 0
// levels.
int MipmapCount(int width, int height, bool mipChain) {
  if (!mipChain) return 1;
  unsigned side = static_cast<unsigned>(std::max(1, std::max(width, height)));
  return std::bit_width(side);
}

}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : format_(format), mipChain_(mipChain) {
  if (width < 0 || height < 0 || width > MAX_SIDE || height > MAX_SIDE) {
    Log::Error("Texture2D: size " + std::to_string(width) + "x" + std::to_string(height) + " is outside 0.." +
               std::to_string(MAX_SIDE));
    // One bad side empties both: 8193x4 becomes 0x0, not 8192x4.
    width = height = 0;
  }
  width_ = width;
  height_ = height;
  mipmapCount_ = MipmapCount(width, height, mipChain);
  // There is one entry per position, so pixels_.size() is the count that SetPixels32 holds its
  // input to.
  pixels_.assign(static_cast<size_t>(width) * height, Color32{0, 0, 0, 255});
}

std::vector<Color32> Texture2D::GetPixels32() const {
  if (!readable_) {
    Log::Error("Texture '" + name + "' is not readable");
    return {};
  }
  return pixels_;
}

bool Texture2D::SetPixels32(std::span<const Color32> pixels) {
  if (!readable_ || pixels.size() != pixels_.size()) {
    Log::Error("Texture '" + name + "': SetPixels32 needs a readable texture and " +
               std::to_string(pixels_.size()) + " pixels");
    return false;
  }
  pixels_.assign(pixels.begin(), pixels.end());
  // Alpha is overwritten on the way in, so reading back and encoding both see 255 without checking
  // the format again.
  if (format_ == TextureFormat::RGB24) {
    for (auto& p : pixels_) p.a = 255;
  }
  return true;
}

void Texture2D::Apply(bool, bool makeNoLongerReadable) {
  // Only the flag changes. The pixels stay in pixels_, which is what lets ReadableCopy work after
  // this call.
  if (makeNoLongerReadable) readable_ = false;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
  if (!readable_ || compressed_) {
    Log::Error("Texture '" + name + "' cannot be encoded: it is not readable or is compressed");
    return {};
  }
  return EncodePng(width_, height_, pixels_, format_ == TextureFormat::RGBA32);
}

std::vector<uint8_t> Texture2D::EncodeToJPG(int quality) const {
  if (!readable_ || compressed_) {
    Log::Error("Texture '" + name + "' cannot be encoded: it is not readable or is compressed");
    return {};
  }
  return EncodeJpg(width_, height_, pixels_, quality);
}

bool Texture2D::LoadImage(std::span<const uint8_t> bytes, bool markNonReadable) {
  // Decoding ends before the first member is touched, so a failure leaves the texture whole.
  auto decoded = DecodeImage(bytes);
  if (!decoded) return false;
  width_ = decoded->width;
  height_ = decoded->height;
  format_ = decoded->format;
  pixels_ = std::move(decoded->pixels);
  // The new pixels are plain ones, so a texture once marked compressed by SetImportFlags can be
  // encoded after a load.
  compressed_ = false;
  readable_ = !markNonReadable;
  mipmapCount_ = MipmapCount(width_, height_, mipChain_);
  return true;
}

void Texture2D::SetImportFlags(bool readable, bool compressed) {
  readable_ = readable;
  compressed_ = compressed;
}

std::shared_ptr<Texture2D> Texture2D::ReadableCopy(const Texture2D& src) {
  // The copy starts at 0x0 because its pixel buffer is replaced below. Its readable and compressed
  // flags keep their defaults, true and false, whatever src has.
  auto copy = std::make_shared<Texture2D>(0, 0, src.format_, src.mipChain_);
  copy->name = src.name;
  copy->width_ = src.width_;
  copy->height_ = src.height_;
  copy->mipmapCount_ = src.mipmapCount_;
  // Takes the member directly, since GetPixels32 returns nothing for an unreadable source.
  copy->pixels_ = src.pixels_;
  return copy;
}

}  // namespace engine
