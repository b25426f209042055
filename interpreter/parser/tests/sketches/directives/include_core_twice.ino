// The second include of the core library meets names it already registered: the parse is abandoned.
// failure: library Arduino.h is already linked
#include <Arduino.h>
#include <Arduino.h>
