// A repeated parameter name abandons the parse.
// failure: duplicate parameter pin in function blink
void blink(int pin, int pin) {
}
