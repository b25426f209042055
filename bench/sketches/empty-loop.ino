// One empty `loop()` pass a board frame.
#include <Arduino.h>
void setup() {}
void loop() {}
