/*
 * Gives sketches the Adafruit_NeoPixel class on top of a strip wired to the board. Initialize
 * registers the constants and a constructor that looks a strip up by pin and returns an object
 * whose members are lambdas over one shared State. begin sizes the colour buffer, setPixelColor
 * and clear change it, and show hands it to the strip, so a stored colour stays unseen until show.
 * The packed-colour functions are static, use no State and work without a strip.
 */
#include "board/libraries/neopixel/NeoPixelLibrary.h"

#include <fmt/format.h>

#include <cmath>

#include "board/libraries/LibraryMembers.h"
#include "board/modules/neopixel/NeoPixel.h"

namespace CppInterpreter {

namespace {

using State = NeoPixelLibrary::State;
constexpr const char* STRIP_KIND = "Simulation.NeoPixel";
constexpr ObjectType UINT = ObjectType::UINT_OBJ;

// Looks the binding up at each call, because a later constructor can rebind the shared state. The
// dereference relies on FailCall not returning.
Simulation::NeoPixel& RequireStrip(const State& state, const char* operation) {
  Simulation::NeoPixel* strip = state.neoPixel.Get();
  if (!strip)
    FailCall(operation, STRIP_KIND, "no strip is bound (the constructor's pin holds no Adafruit_NeoPixel strip)");
  return *strip;
}

// The optional separates "begin never ran" from a begun strip with no pixels, whose empty vector
// passes. Another begin replaces the vector, so the reference must not be kept between calls.
std::vector<engine::Color>& RequireBegin(State& state, const char* operation) {
  if (!state.pixelColors) FailCall(operation, STRIP_KIND, "call begin first");
  return *state.pixelColors;
}

// Truncation of a channel product into 64 bits; NaN gives 0.
int64_t Truncate(double product) {
  // Clamping lets NaN through, and converting NaN to an integer is undefined, so it is caught
  // first.
  if (std::isnan(product)) return 0;
  // A little below 2^63 (about 9.22e18), so that the clamped value fits an int64_t.
  constexpr double LIMIT = 9.2e18;
  return static_cast<int64_t>(std::trunc(std::clamp(product, -LIMIT, LIMIT)));
}

// The channels of a packed colour, each 0 to 255.
int32_t Red(uint32_t p) { return static_cast<int32_t>((p >> 16) & 255u); }
int32_t Green(uint32_t p) { return static_cast<int32_t>((p >> 8) & 255u); }
int32_t Blue(uint32_t p) { return static_cast<int32_t>(p & 255u); }

void SetPixel(State& state, int32_t n, engine::Color color) {
  std::vector<engine::Color>& colors = RequireBegin(state, "Adafruit_NeoPixel.setPixelColor");
  // The size is made signed before 1 is subtracted, so an empty buffer reports "0 to -1" and not a
  // wrapped number. With 4 pixels, n = 4 is the first index refused.
  if (n < 0 || static_cast<size_t>(n) >= colors.size())
    FailCall("Adafruit_NeoPixel.setPixelColor", STRIP_KIND,
             fmt::format("pixel {} lies outside 0 to {}", n, static_cast<int64_t>(colors.size()) - 1));
  colors[static_cast<size_t>(n)] = color;
}

// Every lambda that needs the state captures the shared_ptr, which keeps it alive as long as a
// sketch object exists. The list closing each AtOnce names the accepted argument types, so the
// lambdas index their arguments unchecked.
Object MakeStrip(const std::shared_ptr<State>& state) {
  return MakeLibraryObject({
      {u"begin", AtOnce("Adafruit_NeoPixel.begin",
                        [state](const Arguments&) {
                          const int count = RequireStrip(*state, "Adafruit_NeoPixel.begin").GetPixelCount();
                          // Discards earlier colours, so a second begin starts over. Alpha 0 marks
                          // pixels not set since begin; clear and setPixelColor store alpha 1.
                          state->pixelColors.emplace(static_cast<size_t>(count), engine::Color(0, 0, 0, 0));
                          return Object();
                        },
                        {{}})},
      // Only the stored colours: the strip keeps its brightness.
      {u"clear", AtOnce("Adafruit_NeoPixel.clear",
                        [state](const Arguments&) {
                          // Called for its check alone, so that a missing strip is reported ahead
                          // of a missing begin.
                          RequireStrip(*state, "Adafruit_NeoPixel.clear");
                          for (engine::Color& color : RequireBegin(*state, "Adafruit_NeoPixel.clear")) color = engine::Color(0, 0, 0, 1);
                          return Object();
                        },
                        {{}})},
      {u"show", AtOnce("Adafruit_NeoPixel.show",
                       [state](const Arguments&) {
                         Simulation::NeoPixel& strip = RequireStrip(*state, "Adafruit_NeoPixel.show");
                         strip.ShowPixelColor(RequireBegin(*state, "Adafruit_NeoPixel.show"));
                         return Object();
                       },
                       {{}})},
      {u"setPixelColor",
       AtOnce("Adafruit_NeoPixel.setPixelColor",
              [state](const Arguments& a) {
                // The signatures allow four arguments or two, so the count alone picks the form.
                // Separate channels are neither clamped nor masked: 300 is stored as 300/255,
                // about 1.18.
                if (a.size() == 4) {
                  SetPixel(*state, a[0].AsInt(),
                           engine::Color(static_cast<float>(a[1].AsInt()) / 255.0f, static_cast<float>(a[2].AsInt()) / 255.0f,
                                         static_cast<float>(a[3].AsInt()) / 255.0f, 1));
                } else {
                  SetPixel(*state, a[0].AsInt(), NeoPixelLibrary::UintToColor(a[1].AsUInt()));
                }
                return Object();
              },
              {{INT, INT, INT, INT}, {INT, UINT}})},
      {u"setBrightness", AtOnce("Adafruit_NeoPixel.setBrightness",
                                [state](const Arguments& a) {
                                  RequireStrip(*state, "Adafruit_NeoPixel.setBrightness").SetBrightness(a[0].AsInt());
                                  return Object();
                                },
                                {{INT}})},
      {u"numPixels", AtOnce("Adafruit_NeoPixel.numPixels",
                            [state](const Arguments&) {
                              return Object(Int{RequireStrip(*state, "Adafruit_NeoPixel.numPixels").GetPixelCount()});
                            },
                            {{}})},
      {u"Color", AtOnce("Adafruit_NeoPixel.Color",
                        [](const Arguments& a) {
                          return Object(UInt{NeoPixelLibrary::RgbToUint(a[0].AsInt(), a[1].AsInt(), a[2].AsInt())});
                        },
                        {{INT, INT, INT}})},
      {u"ColorHSV", AtOnce("Adafruit_NeoPixel.ColorHSV",
                           [](const Arguments& a) {
                             // Left empty when the sketch omits them; ColorHsv then takes full
                             // strength, the same as 255.
                             std::optional<int32_t> s, v;
                             if (a.size() > 1) s = a[1].AsInt();
                             if (a.size() > 2) v = a[2].AsInt();
                             return Object(UInt{NeoPixelLibrary::ColorHsv(a[0].AsInt(), s, v)});
                           },
                           {{INT, INT, INT}, {INT, INT}, {INT}})},
      {u"gamma32", AtOnce("Adafruit_NeoPixel.gamma32",
                          [](const Arguments& a) { return Object(UInt{NeoPixelLibrary::Gamma32(a[0].AsUInt())}); },
                          {{UINT}})},
  });
}

}  // namespace

uint32_t NeoPixelLibrary::RgbToUint(int32_t red, int32_t green, int32_t blue) {
  // The casts come before the products, so overflow wraps instead of being undefined. An oversized
  // channel carries into the next one: green 256 packs to 65536, the same as red 1.
  return static_cast<uint32_t>(blue) + static_cast<uint32_t>(green) * 256u + static_cast<uint32_t>(red) * 65536u;
}

uint32_t NeoPixelLibrary::ColorToUint(double red, double green, double blue) {
  // A negative product wraps through the unsigned casts: -2.5 truncates to -2 and becomes
  // 0xFFFFFFFE.
  auto channel = [](double c) { return static_cast<uint32_t>(static_cast<uint64_t>(Truncate(c * 255.0))); };
  return channel(blue) + channel(green) * 256u + channel(red) * 65536u;
}

engine::Color NeoPixelLibrary::UintToColor(uint32_t packed) {
  return engine::Color(static_cast<float>(Red(packed)) / 255.0f, static_cast<float>(Green(packed)) / 255.0f,
                       static_cast<float>(Blue(packed)) / 255.0f, 1);
}

uint32_t NeoPixelLibrary::ColorHsv(int32_t hue, std::optional<int32_t> saturation, std::optional<int32_t> value) {
  const double s = saturation ? *saturation / 255.0 : 1.0;
  const double v = value ? *value / 255.0 : 1.0;
  // Grey whatever the hue. Leaving here also covers the negative hues for which the switch would
  // return 0.
  if (s == 0) return ColorToUint(v, v, v);
  if (v == 0) return 0;
  // 6H from the integer hue, so that whole sectors (21845 is green) land exactly.
  const double sixH = 6.0 * static_cast<double>(hue % 65535) / 65535.0;
  // floor, not truncation, keeps f within 0 to 1 for negative hues: -5000 gives sixH of about
  // -0.46, so k = -1 and f = 0.54. At full saturation and value q is then 0.458, a blue of 116.
  const double k = std::floor(sixH);
  const double f = sixH - k;
  const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (static_cast<int>(k)) {
    case 0: return ColorToUint(v, t, p);
    case 1: return ColorToUint(q, v, p);
    case 2: return ColorToUint(p, v, t);
    case 3: return ColorToUint(p, q, v);
    case 4: return ColorToUint(t, p, v);
    case 5:
    // The remainder keeps the sign, so hues -1 to -10922 fall in sector -1, which is sector 5 one
    // turn earlier.
    case -1: return ColorToUint(v, p, q);
    // Reached by remainders from -10923 down, sectors -2 to -6: hue -20000 gives sixH of about
    // -1.83 and k = -2.
    default: return 0;
  }
}

uint32_t NeoPixelLibrary::Gamma32(uint32_t packed) {
  // The single-precision curve ends a hair below 1 (0.99999994), which would turn 255 into 254: scaled
  // so that it ends at 1, as the encoding does. The scale moves no other level across a whole number.
  static const double END = engine::Color::LinearToGamma(1.0f);
  // Truncates and does not round: level 1 encodes to 12.92 and gives 12, level 128 gives 187.
  auto channel = [](int32_t c) {
    const double encoded = engine::Color::LinearToGamma(static_cast<float>(c) / 255.0f) / END;
    return static_cast<int32_t>(Truncate(255.0 * encoded));
  };
  return RgbToUint(channel(Red(packed)), channel(Green(packed)), channel(Blue(packed)));
}

void NeoPixelLibrary::Initialize() {
  state_->arduino = arduino;
  const std::shared_ptr<State> state = state_;
  fields_[u"NEO_GRB"] = Int{NEO_GRB};
  fields_[u"NEO_KHZ800"] = Int{NEO_KHZ800};
  // The strip at the first argument, else at the second, so both (pin, count) and (count, pin) bind;
  // when neither holds one, the earlier binding stays. The type is not used.
  header_[u"Adafruit_NeoPixel"] = AtOnce(
      "Adafruit_NeoPixel",
      [state](const Arguments& a) {
        // A count is looked up as if it were a pin, so (2, 6) with strips on both pins binds the
        // one at 2.
        for (size_t i : {0u, 1u}) {
          if (auto* strip = DigitalModuleAs<Simulation::NeoPixel>(state->arduino, a[i].AsInt())) {
            state->neoPixel = strip;
            break;
          }
        }
        // An object is returned even when nothing is bound; the calls that need a strip then fail
        // one by one. Rebinding leaves the stored colours as they were.
        return MakeStrip(state);
      },
      {{INT, INT, INT}});
}

}  // namespace CppInterpreter
