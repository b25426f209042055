// The one class bench_parser's sketch text uses (see Arduino.h beside it).
#pragma once

struct Servo {
  void write(int angle);
};
