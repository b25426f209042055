// Defines of numbers and characters are constant declarations; a leading minus is part of the value.
// printed: LED_PIN LED_PIN = 13;RATIO RATIO = 0.5;OFFSET OFFSET = (-5);int x = ;
// error: define NAME has no number or character value
// printed: kit
#define LED_PIN 13
#define RATIO 0.5
#define OFFSET -5
int x;
#define NAME "kit"
