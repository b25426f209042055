// There is no <= and no bitwise or: each leaves a token without meaning.
// error: no prefix parse function for ASSIGN found, next token is b
// error: no prefix parse function for VERTICAL_BAR found, next token is c
// printed: (a < )bc
a <= b;
| c;
