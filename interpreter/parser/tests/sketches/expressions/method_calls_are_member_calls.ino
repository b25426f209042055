// A method call is a call whose callee is the "." expression.
// printed: (Serial . begin)(9600)(Serial . println)(((value * 2) + 1))
Serial.begin(9600);
Serial.println(value * 2 + 1);
