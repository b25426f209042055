// PNG and JPEG encoding and decoding of bottom-up RGBA pixels (libpng, libjpeg), and resampling.
// Decoding never ends the process: corrupt, truncated and oversized data give none.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/device/image/Texture2D.h"

namespace engine {

struct DecodedImage {
  int width = 0, height = 0;
  TextureFormat format = TextureFormat::RGBA32;
  std::vector<Color32> pixels;  // row 0 at the bottom
};

// PNG or JPEG by signature; none for anything else, or for a side above maxSide.
std::optional<DecodedImage> DecodeImage(std::span<const uint8_t> bytes, int maxSide = Texture2D::MAX_SIDE);

std::vector<uint8_t> EncodePng(int width, int height, std::span<const Color32> pixels, bool withAlpha);
// quality is clamped to 1..100.
std::vector<uint8_t> EncodeJpg(int width, int height, std::span<const Color32> pixels, int quality);

// Area-averaged resampling to width × height (both at least 1).
std::vector<Color32> Resample(const DecodedImage& src, int width, int height);

}  // namespace engine
