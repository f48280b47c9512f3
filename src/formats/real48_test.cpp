#include "formats/real48.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace qvr {
namespace {

// A second encoder built on frexp/ldexp and floating-point digit extraction, sharing nothing
// with the bit arithmetic of the real one. Only for values inside the Real48 range.
Real48 ReferenceEncode(double value) {
  Real48 real;
  if (value == 0) return real;
  int power = 0;
  double mantissa = std::frexp(std::fabs(value), &power);  // in [0.5, 1)
  double fraction = std::nearbyint(std::ldexp(2 * mantissa - 1, 39));
  int exponent = power - 1 + 129;
  if (fraction == std::ldexp(1.0, 39)) {
    fraction = 0;
    ++exponent;
  }
  real.bytes[0] = static_cast<uint8_t>(exponent);
  for (int i = 1; i <= 5; ++i) {
    real.bytes[i] = static_cast<uint8_t>(std::fmod(fraction, 256.0));
    fraction = std::floor(fraction / 256.0);
  }
  if (value < 0) real.bytes[5] = static_cast<uint8_t>(real.bytes[5] + 128);
  return real;
}

double ReferenceDecode(const Real48& real) {
  if (real.bytes[0] == 0) return 0;
  double fraction = 0;
  for (int i = 5; i >= 1; --i)
    fraction = fraction * 256 + (i == 5 ? real.bytes[i] % 128 : real.bytes[i]);
  double value = std::ldexp(1 + std::ldexp(fraction, -39), real.bytes[0] - 129);
  return real.bytes[5] >= 128 ? -value : value;
}

Real48 Bytes(std::vector<int> b) {
  Real48 real;
  for (int i = 0; i < 6; ++i) real.bytes[i] = static_cast<uint8_t>(b[i]);
  return real;
}

// Deterministic spread of test values: no clock, no global random state.
struct Lcg {
  uint64_t state = 0x2545F4914F6CDD1DULL;
  uint64_t Next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return state;
  }
};

TEST(Real48Test, KnownValuesEncodeToTheirBytes) {
  struct Case {
    double value;
    std::vector<int> bytes;
  };
  const Case cases[] = {
      {0, {0, 0, 0, 0, 0, 0}},
      {1, {0x81, 0, 0, 0, 0, 0}},
      {-1, {0x81, 0, 0, 0, 0, 0x80}},
      {300, {0x89, 0, 0, 0, 0, 0x16}},
      {2400, {0x8C, 0, 0, 0, 0, 0x16}},
      {38400, {0x90, 0, 0, 0, 0, 0x16}},
      {57600, {0x90, 0, 0, 0, 0, 0x61}},
      {115200, {0x91, 0, 0, 0, 0, 0x61}},
      {14400, {0x8E, 0, 0, 0, 0, 0x61}},
      {0.625, {0x80, 0, 0, 0, 0, 0x20}},
      {0.735, {0x80, 0x8F, 0xC2, 0xF5, 0x28, 0x3C}},
      {0.45, {0x7F, 0x66, 0x66, 0x66, 0x66, 0x66}},
      {0.815, {0x80, 0x3D, 0x0A, 0xD7, 0xA3, 0x50}},
      {0.85, {0x80, 0x9A, 0x99, 0x99, 0x99, 0x59}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeReal48(c.value), Bytes(c.bytes)) << c.value;
    if (c.value == std::trunc(c.value)) {
      EXPECT_EQ(DecodeReal48(Bytes(c.bytes)), c.value);
    }
  }
}

TEST(Real48Test, EncodeMatchesTheReferenceAcrossTheRange) {
  for (uint32_t n = 1; n <= 300000; n += 7) {
    ASSERT_EQ(EncodeReal48(n), ReferenceEncode(n)) << n;
    ASSERT_EQ(EncodeReal48(-double(n)), ReferenceEncode(-double(n))) << n;
  }
  Lcg lcg;
  for (int i = 0; i < 200000; ++i) {
    // Random 53-bit mantissas across exponents that stay inside the Real48 range.
    double mantissa = std::ldexp(static_cast<double>(lcg.Next() >> 11), -53) + 0.5;
    int power = static_cast<int>(lcg.Next() % 250) - 126;
    double value = std::ldexp(mantissa, power);
    if (lcg.Next() & 1) value = -value;
    ASSERT_EQ(EncodeReal48(value), ReferenceEncode(value)) << value;
  }
}

TEST(Real48Test, DecodeMatchesTheReferenceAndRoundTrips) {
  Lcg lcg;
  for (int i = 0; i < 200000; ++i) {
    Real48 real;
    uint64_t bits = lcg.Next();
    for (auto& byte : real.bytes) byte = static_cast<uint8_t>(bits >>= 8);
    if (real.bytes[0] == 0) real.bytes[0] = 1;
    ASSERT_EQ(DecodeReal48(real), ReferenceDecode(real));
    ASSERT_EQ(EncodeReal48(DecodeReal48(real)), real);
  }
}

TEST(Real48Test, RoundingAndTheEdgesOfTheRange) {
  // Exactly half a step above 1 rounds to the even fraction (down), 1.5 steps up.
  EXPECT_EQ(EncodeReal48(1 + std::ldexp(1.0, -40)), Bytes({0x81, 0, 0, 0, 0, 0}));
  EXPECT_EQ(EncodeReal48(1 + 3 * std::ldexp(1.0, -40)), Bytes({0x81, 2, 0, 0, 0, 0}));
  // Just below 2 rounds up into the next exponent.
  EXPECT_EQ(EncodeReal48(std::nextafter(2.0, 0.0)), Bytes({0x82, 0, 0, 0, 0, 0}));
  EXPECT_EQ(EncodeReal48(std::ldexp(1.0, -128)), Bytes({0x01, 0, 0, 0, 0, 0}));
  EXPECT_EQ(EncodeReal48(std::ldexp(1.0, -129)), Real48{});
  EXPECT_EQ(EncodeReal48(std::nan("")), Real48{});
  EXPECT_EQ(EncodeReal48(std::ldexp(1.0, 200)), Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}));
  EXPECT_EQ(EncodeReal48(-INFINITY), Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  // An exponent byte of 0 means 0 whatever the fraction bytes hold.
  EXPECT_EQ(DecodeReal48(Bytes({0, 0x12, 0x34, 0x56, 0x78, 0x9A})), 0.0);
}

}  // namespace
}  // namespace qvr
