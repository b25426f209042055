#include <Servo.h>
#include <LiquidCrystal_I2C.h>
// Library classes become type words; arguments in parentheses make a constructor call.
// printed: Servo arm = ;LiquidCrystal_I2C lcd = LiquidCrystal_I2C(0x27, 16, 2);
// printed: int add = add(INT a, INT b) return (a + b);;
// printed: void setup = setup() (arm . attach)(9)(lcd . init)();
Servo arm;
LiquidCrystal_I2C lcd(0x27, 16, 2);

int add(int a, int b) {
  return a + b;
}

void setup() {
  arm.attach(9);
  lcd.init();
}
