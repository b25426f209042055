// The commonest sketch: read a pin and print it, every pass.
#include <Arduino.h>
void setup() { Serial.begin(9600); }
void loop() { Serial.println(analogRead(A0)); }
