// Parse speed of a typical sketch: includes, globals, setup and a loop with conditions, switches
// and library calls, repeated to 5,000 lines. Reports lines per second.
#include <benchmark/benchmark.h>

#include <string>

#include "interpreter/lexer/Utf16.h"
#include "interpreter/parser/HeaderNameLinker.h"
#include "interpreter/parser/Parser.h"
#include "platform/core/log/Log.h"

namespace {

using namespace CppInterpreter;

// One block of 25 lines; function names are numbered so the text stays a plausible sketch.
std::string Block(int n) {
  std::string i = std::to_string(n);
  return "int ledPins" + i + "[] = {2, 3, 4, 5};\n"
         "unsigned long lastTime" + i + " = 0;\n"
         "void step" + i + "(int pin, int level) {\n"
         "  // blink the pin and report it\n"
         "  if (level > 100 && pin != 13) {\n"
         "    digitalWrite(pin, HIGH);\n"
         "  } else if (level < 10 || pin == 13) {\n"
         "    digitalWrite(pin, LOW);\n"
         "  } else {\n"
         "    analogWrite(pin, level * 2 + 1);\n"
         "  }\n"
         "  for (int k = 0; k < 4; k++) {\n"
         "    Serial.println(ledPins" + i + "[k]);\n"
         "  }\n"
         "  switch (level % 3) {\n"
         "    case 0:\n"
         "      arm.write(90);\n"
         "      break;\n"
         "    default:\n"
         "      arm.write(0);\n"
         "  }\n"
         "  while (millis() - lastTime" + i + " < 10) {\n"
         "    lastTime" + i + " += 1;\n"
         "  }\n"
         "}\n";
}

std::u16string Sketch(int lines) {
  std::string text = "#include <Arduino.h>\n#include <Servo.h>\nServo arm;\n";
  for (int n = 0; n * 25 < lines - 3; ++n) text += Block(n);
  return ToUtf16(text);
}

void BM_ParseTypicalSketch(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  const int lines = 5000;
  std::u16string text = Sketch(lines);
  for (auto _ : state) {
    Tokenizer tokenizer;
    HeaderNameLinker linker(tokenizer);
    Parser parser(Lexer(text, tokenizer), &linker);
    auto statements = parser.ParseProgram();
    if (!parser.Errors().empty()) state.SkipWithError(parser.Errors().front().c_str());
    benchmark::DoNotOptimize(statements.data());
  }
  state.counters["lines_per_second"] = benchmark::Counter(static_cast<double>(lines) * state.iterations(),
                                                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParseTypicalSketch)->Unit(benchmark::kMillisecond);

}  // namespace
