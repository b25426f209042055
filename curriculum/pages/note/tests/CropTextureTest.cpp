// The crop of a photo to the note's 768 × 512 picture, on sources whose red and green carry their own
// column and row (mod 256), so that a target pixel tells which source pixel it was read from.
#include <gtest/gtest.h>

#include <cmath>

#include "curriculum/pages/note/LearningNoteTemplate.h"

namespace Curriculum {
namespace {

using engine::Color32;
using engine::Texture2D;

constexpr int W = Controller_LearningNoteTemplate::NOTE_WIDTH, H = Controller_LearningNoteTemplate::NOTE_HEIGHT;

// Blue and alpha are the same everywhere, so blending neighbours must leave them at 7 and 255.
// Columns 0 and 256 look alike, which is why the expected values are also taken modulo 256.
std::shared_ptr<Texture2D> CoordinateSource(int width, int height) {
  auto texture = std::make_shared<Texture2D>(width, height);
  std::vector<Color32> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
          Color32{static_cast<uint8_t>(x % 256), static_cast<uint8_t>(y % 256), 7, 255};
  texture->SetPixels32(pixels);
  return texture;
}

Color32 At(const Texture2D& texture, int x, int y) {
  return texture.GetPixels32()[static_cast<size_t>(y) * static_cast<size_t>(texture.width()) + static_cast<size_t>(x)];
}

std::shared_ptr<Texture2D> Crop(const Texture2D& source) { return Controller_LearningNoteTemplate::CropTexture(source, W, H); }

// At the note's own size the scale is 1 and nothing is cut off, so interpolation has to land
// exactly on the source pixels.
TEST(CropTexture, ANotePictureComesBackPixelForPixel) {
  std::shared_ptr<Texture2D> source = CoordinateSource(W, H);
  std::shared_ptr<Texture2D> cropped = Crop(*source);
  ASSERT_TRUE(cropped);
  EXPECT_EQ(cropped->width(), W);
  EXPECT_EQ(cropped->height(), H);
  EXPECT_EQ(cropped->GetPixels32(), source->GetPixels32());
}

TEST(CropTexture, KeepsTheCentreAtTheScaleOfTheCloserSide) {
  struct Case {
    int width, height;
    float scale;
    int firstColumn, firstRow;
    int step;  // target pixels that move a whole number of source pixels
  };
  // The scale is the larger of the two side ratios, so the picture covers the target and the other
  // side is cut evenly. For 4000 × 3000 it is max(768 / 4000, 512 / 3000) = 0.192; 512 / 0.192
  // leaves 2666.67 rows, and half of the remaining 333.33 starts at row 166, the fraction dropped.
  // For 3000 × 1000 the scale is 0.512 and 1500 columns remain, starting at 750.
  for (Case c : {Case{4000, 3000, 0.192f, 0, 166, 24}, Case{3000, 1000, 0.512f, 750, 0, 64},
                 Case{512, 384, 1.5f, 0, 21, 3}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    std::shared_ptr<Texture2D> cropped = Crop(*CoordinateSource(c.width, c.height));
    ASSERT_TRUE(cropped);
    ASSERT_EQ(cropped->width(), W);
    EXPECT_EQ(At(*cropped, 0, 0), (Color32{static_cast<uint8_t>(c.firstColumn % 256), static_cast<uint8_t>(c.firstRow % 256), 7, 255}));
    // Each target pixel moves 1 / scale source pixels.
    const long moved = std::lround(static_cast<double>(c.step) / c.scale);
    const Color32 later = At(*cropped, c.step, c.step);
    EXPECT_EQ(later.r, static_cast<uint8_t>((c.firstColumn + moved) % 256));
    EXPECT_EQ(later.g, static_cast<uint8_t>((c.firstRow + moved) % 256));
  }
}

TEST(CropTexture, BlendsBetweenColumnsAndRoundsHalvesToEven) {
  struct Case {
    uint8_t left, right, expected;
  };
  // The midpoints are 2.5, 0.5, 1.5 and 15. Rounding halves up would turn the first two into 3 and
  // 1, and cutting the fraction off would turn the third into 1, so the cases tell these rules
  // apart.
  for (Case c : {Case{0, 5, 2}, Case{0, 1, 0}, Case{0, 3, 2}, Case{10, 20, 15}}) {
    SCOPED_TRACE(std::to_string(c.left) + " and " + std::to_string(c.right));
    auto source = std::make_shared<Texture2D>(384, 256);
    std::vector<Color32> pixels = source->GetPixels32();
    for (int y = 0; y < 256; ++y) {
      pixels[static_cast<size_t>(y) * 384] = Color32{c.left, 0, 0, 255};
      pixels[static_cast<size_t>(y) * 384 + 1] = Color32{c.right, 0, 0, 255};
    }
    source->SetPixels32(pixels);
    std::shared_ptr<Texture2D> cropped = Crop(*source);  // scale 2: target column 1 is source column 0.5
    ASSERT_TRUE(cropped);
    EXPECT_EQ(At(*cropped, 0, 0).r, c.left);
    EXPECT_EQ(At(*cropped, 1, 0).r, c.expected);
    EXPECT_EQ(At(*cropped, 2, 0).r, c.right);
  }
}

TEST(CropTexture, ASourceWithoutPixelsGivesNoTexture) {
  EXPECT_FALSE(Crop(Texture2D(0, 0)));
  EXPECT_FALSE(Crop(Texture2D(10, 0)));
  // A sound source with an empty target size gives no texture either.
  EXPECT_FALSE(Controller_LearningNoteTemplate::CropTexture(*CoordinateSource(4, 4), 0, 0));
}

TEST(CropTexture, TheOutputIsReadableWithMipmaps) {
  std::shared_ptr<Texture2D> cropped = Crop(*CoordinateSource(640, 480));
  ASSERT_TRUE(cropped);
  EXPECT_TRUE(cropped->isReadable());
  // More than one level means that the chain holds smaller copies beside the full picture.
  EXPECT_GT(cropped->mipmapCount(), 1);
  EXPECT_EQ(cropped->format(), engine::TextureFormat::RGBA32);
}

}  // namespace
}  // namespace Curriculum
