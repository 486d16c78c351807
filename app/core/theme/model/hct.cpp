/*
 * Converts sRGB colours to hue, chroma and tone, and solves the way back. Going forward, the Hct
 * constructor turns a colour into XYZ, takes hue and chroma from the CAM16 model and tone from Y
 * alone. Going back, solveToColor gets Y from the tone, searches for the lightness J that gives
 * this Y at the wanted chroma and hue, and lowers the chroma by bisection when the result leaves
 * the sRGB gamut. Both directions use the same viewing conditions and matrices, which are built on
 * first use and then shared.
 */
#include "core/theme/model/hct.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

namespace lumenar {

namespace {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

Vec3 multiply(const Mat3& m, const Vec3& v) {
  return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2], m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
          m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

// The adjugate divided by the determinant. The matrix must not be singular, since det is a divisor
// in each element.
Mat3 inverse(const Mat3& m) {
  const double a = m[0][0], b = m[0][1], c = m[0][2];
  const double d = m[1][0], e = m[1][1], f = m[1][2];
  const double g = m[2][0], h = m[2][1], i = m[2][2];
  const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  return {{{(e * i - f * h) / det, (c * h - b * i) / det, (b * f - c * e) / det},
           {(f * g - d * i) / det, (a * i - c * g) / det, (c * d - a * f) / det},
           {(d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det}}};
}

double sanitizeDegrees(double degrees) {
  // fmod keeps the sign of its input: 390 gives 30, but -30 stays -30 until the next line lifts it
  // to 330.
  double d = std::fmod(degrees, 360.0);
  if (d < 0.0) d += 360.0;
  return d;
}

double signum(double v) { return v < 0.0 ? -1.0 : (v > 0.0 ? 1.0 : 0.0); }

// D65 as CIE tabulates it, with Y scaled to 100.
constexpr Vec3 kWhitePointD65 = {95.047, 100.0, 108.883};

// IEC 61966-2-1: linear sRGB to XYZ (Y 0..100 for channels 0..100). The
// luminance row is the standard's own; the other two rows are the standard's
// matrix rescaled so that sRGB white lands exactly on the D65 white above.
const Mat3& srgbToXyz() {
  static const Mat3 m = [] {
    Mat3 base = {{{0.4124, 0.3576, 0.1805}, {0.2126, 0.7152, 0.0722}, {0.0193, 0.1192, 0.9505}}};
    for (int row : {0, 2}) {
      // Taken before the row is scaled, because the loop below changes the values it sums. For X
      // the factor is 95.047 / 100 / 0.9505, just under 1. The Y row is left out because it
      // already sums to 1.
      const double sum = base[row][0] + base[row][1] + base[row][2];
      for (double& v : base[row]) v *= kWhitePointD65[row] / 100.0 / sum;
    }
    return base;
  }();
  return m;
}

const Mat3& xyzToSrgb() {
  static const Mat3 m = inverse(srgbToXyz());
  return m;
}

// sRGB transfer function; linear channels are 0..100.
double linearized(int channel) {
  const double c = channel / 255.0;
  const double l = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  return l * 100.0;
}

int delinearized(double linear) {
  const double n = linear / 100.0;
  const double v = n <= 0.0031308 ? n * 12.92 : 1.055 * std::pow(n, 1.0 / 2.4) - 0.055;
  // The negated test catches NaN as well as zero and negative values, so lround never receives a
  // NaN.
  if (!(v > 0.0)) return 0;
  return std::clamp(static_cast<int>(std::lround(v * 255.0)), 0, 255);
}

Color colorFromLinear(const Vec3& linear) {
  return Color::fromArgb(255, delinearized(linear[0]), delinearized(linear[1]), delinearized(linear[2]));
}

Vec3 xyzFromColor(Color color) {
  return multiply(srgbToXyz(),
                  {linearized(color.red()), linearized(color.green()), linearized(color.blue())});
}

// With these two constants, (6/29)^3 and (29/3)^3, both branches of labF give 6/29 at the switch,
// so the curve has no jump. The switch lies at L* 8.
constexpr double kLabEpsilon = 216.0 / 24389.0;
constexpr double kLabKappa = 24389.0 / 27.0;

double labF(double t) { return t > kLabEpsilon ? std::cbrt(t) : (kLabKappa * t + 16.0) / 116.0; }

double labInvF(double ft) {
  // The branch is chosen on the cube, which is the candidate result itself. L* 50 gives ft =
  // 66/116 and a cube of 0.184, so Y is about 18.4; L* 0 gives ft = 16/116, and the linear branch
  // returns 0.
  const double ft3 = ft * ft * ft;
  return ft3 > kLabEpsilon ? ft3 : (116.0 * ft - 16.0) / kLabKappa;
}

// CAM16 (Li et al., 2017): the CAT16 adaptation matrix.
constexpr Mat3 kCat16 = {
    {{0.401288, 0.650173, -0.051461}, {-0.250268, 1.204414, 0.045854}, {-0.002079, 0.048952, 0.953127}}};

const Mat3& cat16Inverse() {
  static const Mat3 m = inverse(kCat16);
  return m;
}

double lerp(double a, double b, double t) { return a + (b - a) * t; }

// The quantities of the viewing conditions that the forward and inverse
// model need, derived once.
struct ViewingConditions {
  double n;       // background induction: Yb / Yw
  double aw;      // achromatic response of the white
  double nbb;     // brightness induction
  double ncb;     // chromatic induction
  double c;       // surround exponent
  double nc;      // chromatic surround factor
  double fl;      // luminance-level adaptation factor
  double flRoot;  // fl^0.25
  double z;       // base exponent of J
  Vec3 rgbD;      // degree-of-adaptation gains per cone channel

  static const ViewingConditions& standard() {
    // The adapting luminance comes to about 63.66 × 18.4 / 100 = 11.7.
    static const ViewingConditions vc =
        make(kWhitePointD65, 200.0 / std::numbers::pi * yFromLstar(50.0) / 100.0, 50.0, 2.0, false);
    return vc;
  }

  static ViewingConditions make(const Vec3& white, double adaptingLuminance, double backgroundLstar,
                                double surround, bool discountingIlluminant) {
    ViewingConditions vc{};
    const Vec3 rgbW = multiply(kCat16, white);
    const double f = 0.8 + surround / 10.0;
    // The surround runs from 0 to 2 and selects one of two straight pieces that meet at f = 0.9. A
    // surround of 2 gives f = 1.0 and c = 0.69; a surround of 0 gives f = 0.8 and c = 0.525.
    vc.c = f >= 0.9 ? lerp(0.59, 0.69, (f - 0.9) * 10.0) : lerp(0.525, 0.59, (f - 0.8) * 10.0);
    vc.nc = f;
    double d =
        discountingIlluminant ? 1.0 : f * (1.0 - (1.0 / 3.6) * std::exp((-adaptingLuminance - 42.0) / 92.0));
    d = std::clamp(d, 0.0, 1.0);
    // With d = 1 each cone response of the white is brought to white[1]; with d = 0 the gain is 1
    // and nothing adapts.
    for (int i = 0; i < 3; ++i) vc.rgbD[i] = d * (white[1] / rgbW[i]) + 1.0 - d;

    const double k = 1.0 / (5.0 * adaptingLuminance + 1.0);
    const double k4 = k * k * k * k;
    const double k4F = 1.0 - k4;
    vc.fl = k4 * adaptingLuminance + 0.1 * k4F * k4F * std::cbrt(5.0 * adaptingLuminance);
    vc.flRoot = std::pow(vc.fl, 0.25);

    vc.n = yFromLstar(backgroundLstar) / white[1];
    vc.z = 1.48 + std::sqrt(vc.n);
    vc.nbb = 0.725 / std::pow(vc.n, 0.2);
    vc.ncb = vc.nbb;

    Vec3 rgbA{};
    for (int i = 0; i < 3; ++i) {
      const double af = std::pow(vc.fl * vc.rgbD[i] * rgbW[i] / 100.0, 0.42);
      rgbA[i] = 400.0 * af / (af + 27.13);
    }
    // Uses the same compression and weights as p2 in cam16FromXyz, so the white itself comes out
    // at J = 100. Change both together.
    vc.aw = (2.0 * rgbA[0] + rgbA[1] + 0.05 * rgbA[2]) * vc.nbb;
    return vc;
  }
};

struct Cam16 {
  double hue;
  double chroma;
  double j;
};

Cam16 cam16FromXyz(const Vec3& xyz, const ViewingConditions& vc) {
  const Vec3 rgb = multiply(kCat16, xyz);
  Vec3 rgbA{};
  for (int i = 0; i < 3; ++i) {
    const double adapted = vc.rgbD[i] * rgb[i];
    // The power is taken of the magnitude and the sign put back afterwards, as a negative base
    // with a fractional exponent would give NaN.
    const double af = std::pow(vc.fl * std::abs(adapted) / 100.0, 0.42);
    rgbA[i] = signum(adapted) * 400.0 * af / (af + 27.13);
  }
  const double a = (11.0 * rgbA[0] - 12.0 * rgbA[1] + rgbA[2]) / 11.0;
  const double b = (rgbA[0] + rgbA[1] - 2.0 * rgbA[2]) / 9.0;
  const double u = (20.0 * rgbA[0] + 20.0 * rgbA[1] + 21.0 * rgbA[2]) / 20.0;
  const double p2 = (40.0 * rgbA[0] + 20.0 * rgbA[1] + rgbA[2]) / 20.0;

  const double hue = sanitizeDegrees(std::atan2(b, a) * 180.0 / std::numbers::pi);
  const double ac = p2 * vc.nbb;
  // A negative achromatic response is cut to 0 for the same reason, which makes J = 0.
  const double j = 100.0 * std::pow(std::max(ac, 0.0) / vc.aw, vc.c * vc.z);

  const double hueRad = hue * std::numbers::pi / 180.0;
  const double eHue = 0.25 * (std::cos(hueRad + 2.0) + 3.8);
  const double p1 = 50000.0 / 13.0 * eHue * vc.nc * vc.ncb;
  const double t = p1 * std::hypot(a, b) / (u + 0.305);
  const double alpha = std::pow(t, 0.9) * std::pow(1.64 - std::pow(0.29, vc.n), 0.73);
  const double chroma = alpha * std::sqrt(j / 100.0);
  return {hue, chroma, j};
}

// The inverse model: XYZ of a lightness J, chroma and hue.
Vec3 xyzFromJch(double j, double chroma, double hue, const ViewingConditions& vc) {
  // Undoes the last step of cam16FromXyz. The zero test avoids dividing by sqrt(0) at black, where
  // chroma has no effect.
  const double alpha = chroma == 0.0 || j == 0.0 ? 0.0 : chroma / std::sqrt(j / 100.0);
  const double t = std::pow(alpha / std::pow(1.64 - std::pow(0.29, vc.n), 0.73), 1.0 / 0.9);
  const double hueRad = hue * std::numbers::pi / 180.0;
  const double eHue = 0.25 * (std::cos(hueRad + 2.0) + 3.8);
  const double ac = vc.aw * std::pow(j / 100.0, 1.0 / vc.c / vc.z);
  const double p1 = eHue * (50000.0 / 13.0) * vc.nc * vc.ncb;
  const double p2 = ac / vc.nbb;
  const double hSin = std::sin(hueRad);
  const double hCos = std::cos(hueRad);
  // Solves the forward definition of t for the length of the (a, b) vector, given the hue
  // direction and p2. The a and b below are its components.
  const double gamma = 23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11.0 * t * hCos + 108.0 * t * hSin);
  const double a = gamma * hCos;
  const double b = gamma * hSin;
  const Vec3 rgbA = {(460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0,
                     (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0,
                     (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0};
  Vec3 rgbF{};
  for (int i = 0; i < 3; ++i) {
    // Inverts 400 × af / (af + 27.13): a response of 200 gives af = 27.13. The forward curve stays
    // below 400, so a magnitude above that gives a negative quotient, which is cut to 0 to keep
    // pow from returning NaN.
    const double base = std::max(0.0, 27.13 * std::abs(rgbA[i]) / (400.0 - std::abs(rgbA[i])));
    const double adapted = signum(rgbA[i]) * (100.0 / vc.fl) * std::pow(base, 1.0 / 0.42);
    rgbF[i] = adapted / vc.rgbD[i];
  }
  return multiply(cat16Inverse(), rgbF);
}

// Linear sRGB (0..100 per channel) of a CAM16 chroma and hue at luminance y,
// or none when no colour of that chroma and hue at that luminance lies in the
// sRGB gamut. The lightness J is found by a safeguarded Newton iteration: Y
// grows with J at a fixed chroma and hue, and J = 0 is black.
std::optional<Vec3> linearAtLuminance(double y, double chroma, double hue, const ViewingConditions& vc) {
  auto luminanceAt = [&](double j) { return xyzFromJch(j, chroma, hue, vc)[1]; };

  double lo = 0.0;
  double hi = 100.0;
  double yHi = luminanceAt(hi);
  // Doubles the upper bound until its luminance exceeds y, at most up to J = 25600. Each failed
  // bound becomes the new lower one, so the target stays between lo and hi. The negated test also
  // treats NaN as not reached.
  for (int i = 0; i < 8 && !(yHi > y); ++i) {
    lo = hi;
    hi *= 2.0;
    yHi = luminanceAt(hi);
  }
  if (!(yHi > y)) return std::nullopt;

  // A first guess near the answer: for y = 18.4 it is about 47.
  double j = std::clamp(11.0 * std::sqrt(y), lo, hi);
  for (int i = 0; i < 100; ++i) {
    const double f = luminanceAt(j) - y;
    if (std::abs(f) < 1e-11) break;
    if (f < 0.0) {
      lo = j;
    } else {
      hi = j;
    }
    const double step = std::max(1e-7, j * 1e-7);
    // Forward difference. f + y is the luminance already computed at j, which saves one evaluation
    // of the model.
    const double slope = (luminanceAt(j + step) - (f + y)) / step;
    double next = slope > 0.0 ? j - f / slope : (lo + hi) / 2.0;
    // Newton's step is accepted only strictly inside the bracket; otherwise the midpoint is taken,
    // so the search still narrows when the slope misleads.
    if (!(next > lo && next < hi)) next = (lo + hi) / 2.0;
    if (hi - lo < 1e-13) break;
    j = next;
  }

  const Vec3 linear = multiply(xyzToSrgb(), xyzFromJch(j, chroma, hue, vc));
  constexpr double kSlack = 1e-9;
  for (double channel : linear) {
    // The slack keeps colours on the gamut's edge from being rejected over rounding errors, and
    // the clamp below removes the excess. A NaN channel fails this test and counts as out of
    // gamut.
    if (!(channel >= -kSlack && channel <= 100.0 + kSlack)) return std::nullopt;
  }
  return Vec3{std::clamp(linear[0], 0.0, 100.0), std::clamp(linear[1], 0.0, 100.0),
              std::clamp(linear[2], 0.0, 100.0)};
}

Color greyOfTone(double tone) {
  const int v = delinearized(yFromLstar(tone));
  return Color::fromArgb(255, v, v, v);
}

Color solveToColor(double hue, double chroma, double tone) {
  if (std::isnan(hue)) hue = 0.0;
  if (std::isnan(chroma)) chroma = 0.0;
  tone = std::isnan(tone) ? 0.0 : std::clamp(tone, 0.0, 100.0);
  // Tones this close to black or white leave no room for chroma, and with almost no chroma the hue
  // does not matter, so the search is skipped. A negative chroma also ends here.
  if (chroma < 1e-4 || tone < 1e-4 || tone > 99.9999) return greyOfTone(tone);
  hue = sanitizeDegrees(hue);
  const ViewingConditions& vc = ViewingConditions::standard();
  const double y = yFromLstar(tone);
  if (auto linear = linearAtLuminance(y, chroma, hue, vc)) return colorFromLinear(*linear);

  // Out of gamut: the highest chroma that fits, found by bisection between
  // none and the chroma asked for.
  double lo = 0.0;
  double hi = chroma;
  std::optional<Vec3> best;
  // Chroma lo fits, or is still 0, and hi does not; best holds the colour at lo. A request of 100
  // needs about 37 halvings to reach the tolerance.
  while (hi - lo > 1e-9) {
    const double mid = (lo + hi) / 2.0;
    if (auto linear = linearAtLuminance(y, mid, hue, vc)) {
      lo = mid;
      best = linear;
    } else {
      hi = mid;
    }
  }
  // best stays empty when no chroma tried was in gamut; the grey still has the right tone.
  return best ? colorFromLinear(*best) : greyOfTone(tone);
}

}  // namespace

double lstarFromY(double y) { return 116.0 * labF(y / 100.0) - 16.0; }

double yFromLstar(double lstar) { return 100.0 * labInvF((lstar + 16.0) / 116.0); }

// The values are measured from the stored 8-bit colour and not taken from a request. A grey asked
// for at tone 50 becomes channel value 119, whose tone reads back as about 50.03.
Hct::Hct(Color color) : color_(color.withAlpha(255)) {
  const Vec3 xyz = xyzFromColor(color_);
  const Cam16 cam = cam16FromXyz(xyz, ViewingConditions::standard());
  hue_ = cam.hue;
  chroma_ = cam.chroma;
  tone_ = lstarFromY(xyz[1]);
}

Hct Hct::from(double hue, double chroma, double tone) { return Hct(solveToColor(hue, chroma, tone)); }

Hct Hct::fromColor(Color color) { return Hct(color); }

// The chroma is kept as asked. Each call of tone() limits it separately, so one palette can be
// vivid at middle tones and paler near black and white.
TonalPalette::TonalPalette(double hue, double chroma) : hue_(sanitizeDegrees(hue)), chroma_(chroma) {}

Color TonalPalette::tone(double tone) const { return solveToColor(hue_, chroma_, tone); }

}  // namespace lumenar
