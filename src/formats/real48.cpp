/*
 * Converts between IEEE doubles and the 6-byte Real48 using bit arithmetic alone. EncodeReal48
 * splits the double into sign, biased exponent and 52-bit fraction, rounds the fraction to 39
 * bits, rebiases the exponent and hands the parts to PackReal48. DecodeReal48 undoes the packing
 * and widens the fraction back to 52 bits, so every Real48 decodes exactly. Example: 300 is
 * 1.171875 x 2^8, so the double exponent 1031 minus 894 gives 0x89, and 0.171875 x 128 = 22 puts
 * 0x16 in byte 5.
 */
#include "formats/real48.h"

#include <bit>
#include <cmath>

namespace qvr {

namespace {

constexpr int kDoubleFractionBits = 52;
constexpr int kRealFractionBits = 39;
constexpr int kDroppedBits = kDoubleFractionBits - kRealFractionBits;
constexpr uint64_t kRealFractionMask = (uint64_t{1} << kRealFractionBits) - 1;
// A double's biased exponent minus this is the Real48 exponent (bias 1023 against 129).
constexpr int kExponentShift = 1023 - 129;

Real48 PackReal48(bool negative, int exponent, uint64_t fraction) {
  Real48 real;
  real.bytes[0] = static_cast<uint8_t>(exponent);
  // Kept never exceeds kRealFractionMask, so bit 39 is clear and the sign OR below cannot corrupt
  // the fraction.
  for (int i = 1; i <= 5; ++i) real.bytes[i] = static_cast<uint8_t>(fraction >> (8 * (i - 1)));
  if (negative) real.bytes[5] |= 0x80;
  return real;
}

}  // namespace

Real48 EncodeReal48(double value) {
  uint64_t bits = std::bit_cast<uint64_t>(value);
  bool negative = bits >> 63;
  int double_exponent = static_cast<int>((bits >> kDoubleFractionBits) & 0x7FF);
  uint64_t fraction = bits & ((uint64_t{1} << kDoubleFractionBits) - 1);
  if (std::isnan(value)) return Real48{};

  // Round the 52-bit fraction to 39 bits, to nearest, ties to even.
  uint64_t kept = fraction >> kDroppedBits;
  uint64_t dropped = fraction & ((uint64_t{1} << kDroppedBits) - 1);
  uint64_t half = uint64_t{1} << (kDroppedBits - 1);
  if (dropped > half || (dropped == half && (kept & 1))) ++kept;
  int exponent = double_exponent - kExponentShift;
  // A fraction of all ones can round up to 2^39, which means a mantissa of 2. For example,
  // nextafter(2, 0) becomes 0x82 with a zero fraction.
  if (kept > kRealFractionMask) {
    kept = 0;
    ++exponent;
  }
  // Subnormal doubles and infinities land outside 1..255 here as well.
  if (exponent < 1) return Real48{};
  // Infinity's exponent of 2047 gives 1153 here, which saturates to the largest magnitude while
  // keeping the sign.
  if (exponent > 255) return PackReal48(negative, 255, kRealFractionMask);
  return PackReal48(negative, exponent, kept);
}

double DecodeReal48(const Real48& real) {
  if (real.bytes[0] == 0) return 0.0;
  uint64_t fraction = 0;
  for (int i = 5; i >= 1; --i) fraction = fraction << 8 | real.bytes[i];
  // The sign is bit 39 of the assembled 40 bits.
  bool negative = fraction >> kRealFractionBits;
  fraction &= kRealFractionMask;
  // 1 to 255 plus 894 is always a normal double exponent.
  uint64_t bits = static_cast<uint64_t>(real.bytes[0] + kExponentShift) << kDoubleFractionBits |
                  fraction << kDroppedBits;
  if (negative) bits |= uint64_t{1} << 63;
  return std::bit_cast<double>(bits);
}

}  // namespace qvr
