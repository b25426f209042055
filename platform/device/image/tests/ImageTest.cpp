/*
 * Checks textures, the PNG and JPEG codec, resampling and screen reads against pictures built in
 * memory. Most tests fill a texture from a helper pattern, encode it, load the bytes into a second
 * texture of another size and compare the two. Row order is checked with libpng itself, outside
 * the engine's own decoder. The refusal tests also look at the target or the log afterwards,
 * because a failed call must leave the texture unchanged or report an error. The fixture resets
 * the loop around each test.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>

#include "platform/core/device/Screen.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/device/image/FrameBuffer.h"
#include "platform/device/image/ImageCodec.h"
#include "platform/device/image/Texture2D.h"

namespace engine {
namespace {

// A picture with distinct values per pixel (alpha included), so flips and channel swaps show.
std::vector<Color32> Pattern(int w, int h) {
  std::vector<Color32> pixels;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // No channel wraps at the sizes used here: the last pixel of 16x16, the largest, is {105,
      // 165, 30, 195}.
      pixels.push_back({uint8_t(x * 7), uint8_t(y * 11), uint8_t(x + y), uint8_t(255 - x * 3 - y)});
    }
  }
  return pixels;
}

// Smooth content, which JPEG keeps closely.
std::vector<Color32> Gradient(int w, int h) {
  std::vector<Color32> pixels;
  for (int y = 0; y < h; ++y) {
    // Dividing by the full side keeps the values below 255: at 64x48 red ends at 63 * 255 / 64 =
    // 251 and green at 249.
    for (int x = 0; x < w; ++x) pixels.push_back({uint8_t(x * 255 / w), uint8_t(y * 255 / h), 128, 255});
  }
  return pixels;
}

// Uses EXPECT and not ASSERT because a fatal GoogleTest assertion can only stand in a function
// that returns void.
std::shared_ptr<Texture2D> MakeTexture(int w, int h, TextureFormat format, const std::vector<Color32>& pixels) {
  auto t = std::make_shared<Texture2D>(w, h, format);
  EXPECT_TRUE(t->SetPixels32(pixels));
  return t;
}

class ImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Several tests cause errors on purpose. LogCapture still sees them with the console off.
    Log::SetConsoleEnabled(false);
    Loop::Reset();
  }
  void TearDown() override { Loop::Reset(); }
};

TEST_F(ImageTest, PngRoundTripIsExact) {
  auto src = MakeTexture(13, 7, TextureFormat::RGBA32, Pattern(13, 7));
  // Starts at another size, so 13x7 can only come from the file. The unequal sides would also show
  // a swap of width and height.
  Texture2D back(2, 2);
  ASSERT_TRUE(back.LoadImage(src->EncodeToPNG()));
  EXPECT_EQ(back.width(), 13);
  EXPECT_EQ(back.height(), 7);
  EXPECT_EQ(back.format(), TextureFormat::RGBA32);
  EXPECT_EQ(back.GetPixels32(), src->GetPixels32());
}

TEST_F(ImageTest, Rgb24TextureEncodesOpaque) {
  auto src = MakeTexture(5, 4, TextureFormat::RGB24, Pattern(5, 4));
  auto pixels = src->GetPixels32();
  // The pattern's second pixel goes in with alpha 252 and must come out as 255, already before
  // encoding.
  for (const auto& p : pixels) ASSERT_EQ(p.a, 255);
  Texture2D back(1, 1);
  ASSERT_TRUE(back.LoadImage(src->EncodeToPNG()));
  EXPECT_EQ(back.GetPixels32(), pixels);
}

// A round trip cannot show a picture stored upside down, because a flip in both the encoder and
// the decoder cancels out. Reading the bytes with libpng shows the real order of the rows.
TEST_F(ImageTest, PngFileRowsRunTopDownFromTheTextureTop) {
  std::vector<Color32> pixels(2 * 2, Color32{0, 0, 0, 255});
  pixels[0] = {255, 0, 0, 255};  // bottom left
  auto bytes = MakeTexture(2, 2, TextureFormat::RGBA32, pixels)->EncodeToPNG();
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()));
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> raw(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, raw.data(), 0, nullptr));
  EXPECT_EQ(raw[0], 0);          // the file's first row is the top
  // Two pixels of four bytes make a row, so the second row starts at byte 8. The red pixel sits
  // there because texture row 0 is the bottom one.
  EXPECT_EQ(raw[2 * 4 * 1], 255);  // its second row starts with the red pixel
}

TEST_F(ImageTest, JpegDecodesItsOwnEncoding) {
  auto src = MakeTexture(64, 48, TextureFormat::RGBA32, Gradient(64, 48));
  // Qualities below and above the usual 1 to 100 must still give a picture that decodes.
  for (int quality : {75, 100, 1, -5, 500}) {
    SCOPED_TRACE(quality);
    auto bytes = src->EncodeToJPG(quality);
    ASSERT_FALSE(bytes.empty());
    Texture2D back(1, 1);
    ASSERT_TRUE(back.LoadImage(bytes));
    EXPECT_EQ(back.width(), 64);
    EXPECT_EQ(back.height(), 48);
    EXPECT_EQ(back.format(), TextureFormat::RGB24);
    // Qualities 1 and -5 lose too much to compare colours, so only 75, 100 and 500 go on to the
    // pixel check.
    if (quality < 75) continue;
    auto a = src->GetPixels32(), b = back.GetPixels32();
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i) {
      // Keeps the largest difference of any colour channel in any pixel. Alpha is left out, as
      // JPEG stores none.
      worst = std::max({worst, std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g), std::abs(a[i].b - b[i].b)});
    }
    EXPECT_LE(worst, 12);
  }
}

TEST_F(ImageTest, BadDataGivesFalseAndKeepsTheTexture) {
  auto pattern = MakeTexture(16, 16, TextureFormat::RGBA32, Pattern(16, 16));
  auto png = pattern->EncodeToPNG();
  auto jpg = pattern->EncodeToJPG();
  // Takes the vector by value, so png and jpg stay whole for the cases that follow.
  auto cut = [](std::vector<uint8_t> v, size_t keep) {
    v.resize(keep);
    return v;
  };
  auto flipped = jpg;
  // The damage starts a third of the way in and spares the last two bytes, JPEG's end marker. The
  // file still begins and ends like a proper one, unlike the cut cases.
  for (size_t i = jpg.size() / 3; i < jpg.size() - 2; ++i) flipped[i] ^= 0x5a;
  const std::pair<const char*, std::vector<uint8_t>> cases[] = {
      {"empty", {}},
      {"not an image", {'h', 'e', 'l', 'l', 'o'}},
      {"png signature only", cut(png, 8)},
      {"truncated png", cut(png, png.size() / 2)},
      {"jpeg signature only", cut(jpg, 3)},
      {"truncated jpeg header", cut(jpg, 40)},
      {"truncated jpeg", cut(jpg, jpg.size() / 2)},
      {"jpeg without its end", cut(jpg, jpg.size() - 2)},
      {"damaged jpeg", flipped},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    Texture2D target(3, 2);
    EXPECT_FALSE(target.LoadImage(bytes));
    EXPECT_EQ(target.width(), 3);
    EXPECT_EQ(target.height(), 2);
    // 3 x 2 pixels: the buffer must still match the old size.
    EXPECT_EQ(target.GetPixels32().size(), 6u);
  }
}

TEST_F(ImageTest, OversizedPicturesAreRefused) {
  std::vector<Color32> wide(Texture2D::MAX_SIDE + 1, Color32{1, 2, 3, 255});
  // The encoders are called directly, because a Texture2D cannot hold a side of 8193 pixels.
  auto png = EncodePng(Texture2D::MAX_SIDE + 1, 1, wide, false);
  auto jpg = EncodeJpg(Texture2D::MAX_SIDE + 1, 1, wide, 50);
  ASSERT_FALSE(png.empty());
  ASSERT_FALSE(jpg.empty());
  Texture2D target(1, 1);
  EXPECT_FALSE(target.LoadImage(png));
  EXPECT_FALSE(target.LoadImage(jpg));
  // With the limit raised by one the same PNG decodes, so the refusal above came from the size and
  // not from bad data.
  EXPECT_TRUE(DecodeImage(png, Texture2D::MAX_SIDE + 1).has_value());

  // Created after the refused loads, so the count below is about the constructor alone.
  LogCapture log;
  Texture2D tooBig(Texture2D::MAX_SIDE + 1, 4);
  EXPECT_EQ(tooBig.width(), 0);
  EXPECT_EQ(log.Count(LogLevel::ERROR), 1u);
}

TEST_F(ImageTest, UnreadableTextureNeedsAReadableCopyToEncode) {
  auto asset = MakeTexture(4, 4, TextureFormat::RGBA32, Pattern(4, 4));
  asset->name = "badge";
  // The flags come after the pixels, since SetPixels32 refuses an unreadable texture.
  asset->SetImportFlags(false, true);
  LogCapture log;
  EXPECT_TRUE(asset->GetPixels32().empty());
  EXPECT_TRUE(asset->EncodeToPNG().empty());
  EXPECT_FALSE(asset->SetPixels32(Pattern(4, 4)));
  EXPECT_TRUE(log.Contains("Texture 'badge' is not readable"));

  auto copy = Texture2D::ReadableCopy(*asset);
  EXPECT_TRUE(copy->isReadable());
  EXPECT_FALSE(copy->isCompressed());
  EXPECT_EQ(copy->GetPixels32(), Pattern(4, 4));
  EXPECT_FALSE(copy->EncodeToPNG().empty());

  // Apply can take readability away again from a copy that had it.
  copy->Apply(false, true);
  EXPECT_FALSE(copy->isReadable());
}

TEST_F(ImageTest, SetPixelsNeedsTheExactCount) {
  Texture2D t(3, 3);
  // 2 x 4 is 8 pixels where 9 are needed. The next check shows that none of the 8 were written.
  EXPECT_FALSE(t.SetPixels32(Pattern(2, 4)));
  EXPECT_EQ(t.GetPixels32(), std::vector<Color32>(9, Color32{0, 0, 0, 255}));
  Texture2D mips(256, 100, TextureFormat::RGBA32, true);
  // The longer side decides: 256, 128 and so on down to 1 is 9 levels.
  EXPECT_EQ(mips.mipmapCount(), 9);
}

TEST_F(ImageTest, ResampleAveragesTheCoveredArea) {
  DecodedImage checker{4, 2, TextureFormat::RGBA32, {}};
  // The width is even, so odd positions form whole red columns. Each 2x2 block then holds two red
  // and two green pixels: red 400 / 4 = 100, green 200 / 4 = 50.
  for (int i = 0; i < 8; ++i) checker.pixels.push_back(i % 2 ? Color32{200, 0, 0, 255} : Color32{0, 100, 0, 255});
  auto half = Resample(checker, 2, 1);
  ASSERT_EQ(half.size(), 2u);
  EXPECT_EQ(half[0], (Color32{100, 50, 0, 255}));
  EXPECT_EQ(half[1], (Color32{100, 50, 0, 255}));
}

TEST_F(ImageTest, ReadPixelsIsClampedToTheScreenAndRgb24) {
  Screen::SetResolution(8, 6);
  for (int y = 0; y < 6; ++y) {
    // The alpha of 77 must not survive, because the shot is RGB24.
    for (int x = 0; x < 8; ++x) FrameBuffer::SetPixel(x, y, {uint8_t(x), uint8_t(y), 9, 77});
  }
  // Columns 5 to 14 are cut to 5 to 7 and rows -2 to 1 to 0 and 1, which leaves 3x2.
  auto shot = ScreenCapture::ReadPixels({5, -2, 10, 4});  // off the right and the bottom
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->format(), TextureFormat::RGB24);
  EXPECT_EQ(shot->width(), 3);
  EXPECT_EQ(shot->height(), 2);
  auto pixels = shot->GetPixels32();
  EXPECT_EQ(pixels[0], (Color32{5, 0, 9, 255}));  // its origin is the clamped lower left
  // Index 5 in rows of 3 is column 2 of row 1, which is screen position (7, 1).
  EXPECT_EQ(pixels[5], (Color32{7, 1, 9, 255}));

  // Column 8 is the first one past the screen, so nothing is left to read. The next call asks for
  // zero width.
  EXPECT_EQ(ScreenCapture::ReadPixels({8, 0, 4, 4}), nullptr);
  EXPECT_EQ(ScreenCapture::ReadPixels({0, 0, 0, 3}), nullptr);
  // Sides at the int limit must be clipped to the screen, without the sum of origin and size going
  // wrong.
  auto whole = ScreenCapture::ReadPixels({-5, -5, 2147483647, 2147483647});
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->width(), 8);
  EXPECT_EQ(whole->height(), 6);
}

TEST_F(ImageTest, FrameBufferStartsBlackAndIgnoresOutOfRange) {
  EXPECT_EQ(FrameBuffer::width(), Screen::width());
  EXPECT_EQ(FrameBuffer::GetPixel(0, 0), (Color32{0, 0, 0, 255}));
  Screen::SetResolution(2, 2);
  // Without a range check on x, both writes would land on real pixels of the 2x2 buffer: (2, 0)
  // would be index 2 and (-1, 1) index 1.
  FrameBuffer::SetPixel(2, 0, {1, 1, 1, 1});
  FrameBuffer::SetPixel(-1, 1, {1, 1, 1, 1});
  EXPECT_EQ(FrameBuffer::Pixels(), std::vector<Color32>(4, Color32{0, 0, 0, 255}));
  EXPECT_EQ(FrameBuffer::GetPixel(9, 9), (Color32{0, 0, 0, 255}));
  // Filled with another colour first, so pixels kept across the size change would show.
  FrameBuffer::Fill({5, 5, 5, 255});
  Screen::SetResolution(3, 2);  // a new size starts black again
  EXPECT_EQ(FrameBuffer::Pixels(), std::vector<Color32>(6, Color32{0, 0, 0, 255}));
}

}  // namespace
}  // namespace engine
