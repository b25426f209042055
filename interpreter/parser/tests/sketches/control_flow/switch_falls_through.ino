// Each alternative runs from its label to the end of the body; the default alternative comes last.
// printed: switch(mode) {\ncase 1:\n(a ++)break;(b ++)\ncase x:\n(b ++)\ndefault :\n(b ++)\n}
switch (mode) {
  case 1:
    a++;
    break;
  case 'x':
  default:
    b++;
}
