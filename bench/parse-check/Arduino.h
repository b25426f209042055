// Just enough declarations for a compiler's syntax check of bench_parser's sketch text (see
// bench/README.md): g++ -fsyntax-only -x c++ -I bench/parse-check sketch.ino
#pragma once

const int HIGH = 1;
const int LOW = 0;
void digitalWrite(int pin, int level);
void analogWrite(int pin, int level);
unsigned long millis();
struct SerialPort {
  void println(int value);
};
extern SerialPort Serial;
