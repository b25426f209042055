// After the closing brace of an if or a loop, the next line starts a new statement.
// printed: void loop = loop() if((x > 1)) {\ny y = 0;\n}(++count)for; (i < 3); i i = 1;(-1);
void loop() {
  if (x > 1) {
    y = 0;
  }
  ++count;
  while (i < 3) {
    i += 1;
  }
  -1;
}
