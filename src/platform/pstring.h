#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace qvr {

/// A string[N] field as stored records hold it: one length byte, then N character bytes.
/// The bytes behind the text belong to the field and are kept as they are.
template <int N>
struct PString {
  static_assert(N >= 1 && N <= 255);
  std::array<uint8_t, N + 1> bytes{};

  int Length() const { return std::min<int>(bytes[0], N); }
  std::string Text() const { return std::string(bytes.begin() + 1, bytes.begin() + 1 + Length()); }
  /// Stores text cut to N characters; the bytes behind it are left untouched.
  void SetText(const std::string& text) {
    int length = std::min<int>(static_cast<int>(text.size()), N);
    std::copy_n(text.begin(), length, bytes.begin() + 1);
    bytes[0] = static_cast<uint8_t>(length);
  }
  /// Stores text cut to N characters with zero bytes behind it.
  void SetPadded(const std::string& text) {
    bytes.fill(0);
    SetText(text);
  }
  static constexpr int kSize = N + 1;
};

}  // namespace qvr
