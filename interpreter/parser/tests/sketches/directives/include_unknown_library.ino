// An unknown header is reported, then its ">" has no meaning of its own.
// error: Library not exist please check library name
// error: no prefix parse function for GT found, next token is int
// printed: int x = ;
#include <Nonexistent.h>
int x;
