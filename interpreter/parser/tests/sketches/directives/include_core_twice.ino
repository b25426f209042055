// The second include of the core library meets names it already registered: the parse is abandoned.
// failure: library Arduino.h registers names that are already registered
#include <Arduino.h>
#include <Arduino.h>
