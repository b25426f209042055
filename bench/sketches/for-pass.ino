// One `for` pass a board frame: integer arithmetic on a global.
#include <Arduino.h>
long sum = 0;
void setup() {
  for (long i = 0; i < 2000000000; i++) { sum = sum + (i % 7) * 3; }
}
void loop() {}
