// Braces are required after if, else and while.
// error: expected next token to be LBRACE, got IDENT+(ledOn) insted, current token = )
// error: expected next token to be LBRACE, got IDENT+(x) insted, current token = )
// printed: ledOn ledOn = 1;(x --)
if (ready) ledOn = 1;
while (x) x--;
