// Arrays take sizes that begin with a number and brace initialisers of single operands.
// printed: int leds = [2, 3, 4];int grid = [[1, (-2)], [3, 4]];
// printed: byte font = [B00000001, 0x7F];
int leds[] = {2, 3, 4};
int grid[2][2] = {{1, -2}, {3, 4}};
const byte font[2] PROGMEM = {B00000001, 0x7F};
