// The display and MP3 module nodes: a set-up block finds its module on the board and keeps it in the
// run's environment; the action blocks act on the kept module and do nothing while none is kept (or
// once it is destroyed). Each tests the go flag first. The MP3's timed play runs on by itself.
#pragma once

#include "blocks/nodes/Node.h"

namespace KIVO {

// "lcd_init": the board's first LCD, or none.
class LCDInitializeNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

// "lcd_print": text, column, row; in Korean column, row, text. Nothing is read without an LCD kept,
// and an absent text prints nothing.
class LCDWriteNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

// "lcd_clear": the kept LCD emptied.
class LCDClearNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

// "neopixel_init": the strip at the pin (child 1, in Korean child 0), and the pin, kept.
class NeoPixelInitializeNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

// "neopixel_set_brightness": pin, level; on the kept pin the alpha becomes level ÷ 255, unclamped.
class NeoPixelSetBrightnessNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

// "neopixel_set_color": pin, pixel, "#RRGGBB" at the kept alpha (a text that does not parse is black).
class NeoPixelSetColorNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

// "neopixel_set_all_color": pin, colour, for pixels 0–3 where the strip has them.
class NeoPixelSetAllColorNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

// "neopixel_clear": pin; the kept strip dark.
class NeoPixelClearNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

// "mp3_init": two pins that must both hold an MP3 module; the one at the first is kept, else the
// kept one stays.
class MP3InitializeNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

// "mp3_play": the file, played to its end.
class MP3PlayNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

// "mp3_play_duration": file, seconds; the timed play is started and not awaited.
class MP3PlayDurationNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

// "mp3_set_volume": 0–30.
class MP3SetVolumeNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

// "dotmatrix_init": three pins that must all hold a dot matrix; the one at the first is kept, else
// the kept one stays (also across runs).
class DotMatrixInitializeNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

// "dotmatrix_set_brightness": the level.
class DotMatrixBrightNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

// "dotmatrix_print": a '1' lights a dot; characters past the last dot are ignored.
class DotMatrixPrintNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

}  // namespace KIVO
