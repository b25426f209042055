// A 2D texture kept in memory: 8-bit pixels, row 0 at the bottom (the screen's origin is its lower
// left). Feature code reads and writes pixels, encodes PNG and JPEG, and loads either format from bytes.
// Textures are shared by what shows them (raw images, players), so they are held by shared_ptr.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Member numbers are the bytes per pixel.
enum class TextureFormat { RGB24 = 3, RGBA32 = 4 };

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  friend bool operator==(Color32, Color32) = default;
};

class Texture2D {
 public:
  // Decoded and created sides are capped here: a larger picture is refused, not allocated.
  static constexpr int MAX_SIDE = 8192;

  // Black, opaque pixels. Sides outside 0..MAX_SIDE make an empty texture (the error is logged).
  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);

  std::string name;

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }
  // A texture that is not readable (an imported asset, or loaded so) has no pixels to read or encode.
  bool isReadable() const { return readable_; }
  bool isCompressed() const { return compressed_; }
  int mipmapCount() const { return mipmapCount_; }

  // Row by row from the bottom; empty when the texture is not readable.
  std::vector<Color32> GetPixels32() const;
  // Needs width × height pixels; a wrong count or an unreadable texture changes nothing. An RGB24
  // texture keeps no alpha, so it reads back opaque.
  bool SetPixels32(std::span<const Color32> pixels);
  // Uploads the pixels (state only here); with makeNoLongerReadable the pixels are dropped.
  void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);

  // Empty when the texture is unreadable or compressed.
  std::vector<uint8_t> EncodeToPNG() const;
  std::vector<uint8_t> EncodeToJPG(int quality = 75) const;
  // Replaces size and pixels with a decoded PNG (RGBA32) or JPEG (RGB24). Corrupt, truncated,
  // unknown or oversized data gives false and leaves the texture as it was.
  bool LoadImage(std::span<const uint8_t> bytes, bool markNonReadable = false);

  // How an imported asset is kept: the asset store marks its textures so.
  void SetImportFlags(bool readable, bool compressed);

  // The uncompressed, readable copy that PNG encoding of any texture needs.
  static std::shared_ptr<Texture2D> ReadableCopy(const Texture2D& src);

 private:
  friend class TextureAccess;
  int width_ = 0, height_ = 0;
  TextureFormat format_;
  bool readable_ = true, compressed_ = false;
  int mipmapCount_ = 1;
  bool mipChain_ = false;
  std::vector<Color32> pixels_;  // kept even when unreadable, as the GPU copy would be
};

}  // namespace engine
