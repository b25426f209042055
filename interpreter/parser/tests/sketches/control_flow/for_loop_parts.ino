// A for loop keeps its four parts; empty parts print as nothing.
// printed: forint i = 0;; (i < 10); (i ++)f(i)for; ; 
for (int i = 0; i < 10; i++) {
  f(i);
}
for (;;) {
}
