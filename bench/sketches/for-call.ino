// One `for` pass a board frame, with a function call in the body.
#include <Arduino.h>
long sum = 0;
long weigh(long x) { return x * 3; }
void setup() {
  for (long i = 0; i < 2000000000; i++) { sum = sum + weigh(i % 7); }
}
void loop() {}
