#pragma once
#include <array>
#include <cstdint>

namespace qvr {

/// The 6-byte real of the DOS-era programs: byte 0 the exponent with bias 129 (0 for the
/// value 0), bytes 1-5 a 39-bit fraction, least significant byte first, and the sign in the
/// top bit of byte 5. Value: sign x (1 + fraction / 2^39) x 2^(exponent - 129).
struct Real48 {
  std::array<uint8_t, 6> bytes{};

  friend bool operator==(const Real48&, const Real48&) = default;
};

/// The Real48 nearest to `value` (ties to an even fraction). Whole numbers up to 2^40 and
/// every value a Real48 holds come out exact. Magnitudes below 2^-128 and NaN give 0;
/// magnitudes beyond the largest Real48 give the largest one with the value's sign.
Real48 EncodeReal48(double value);

/// The value of a Real48; always exact, since a double holds every Real48.
double DecodeReal48(const Real48& real);

}  // namespace qvr
