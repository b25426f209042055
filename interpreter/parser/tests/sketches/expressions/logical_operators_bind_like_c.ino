// Conditions combine comparisons with && and || the way C groups them.
// printed: bool inRange = ((x > 10) && (x < 20));
// printed: bool either = ((a == 1) || ((b == 2) && (c != 3)));
bool inRange = x > 10 && x < 20;
bool either = a == 1 || b == 2 && c != 3;
