/*
 * Checks that FindMarker returns the first marker found only within `count` bytes, including
 * overlapping dashes. Also checks that each RateCodes pair equals the Real48 encoding of its rate,
 * and that PutRate and GetRate round-trip while advancing BlockIndex by six.
 */
#include "formats/settings_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/real48.h"

namespace qvr {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(FindMarkerTest, FirstMarkerInTheBytesGiven) {
  struct Case {
    std::string window;
    size_t count;
    int expected;
  } cases[] = {
      {"ab-->cd-->ef", 12, 5},  // two markers: the first wins
      {"abc-->", 6, 6},         // ending on the last byte given
      {"abc-->", 5, -1},        // its last byte not given
      {"--->x", 5, 4},         {"- ->-->", 7, 7}, {"", 0, -1},
  };
  for (const auto& c : cases) {
    Bytes window(c.window.begin(), c.window.end());
    EXPECT_EQ(FindMarker(window.data(), c.count), c.expected) << c.window;
  }
}

TEST(RateTest, CodesAreTheReal48FormOfEachRateAndRoundTrip) {
  for (size_t i = 1; i < RateTable.size(); ++i) {
    Real48 expected{{RateCodes[i].first, 0, 0, 0, 0, RateCodes[i].last}};
    EXPECT_EQ(EncodeReal48(RateTable[i]), expected) << RateTable[i];
    BlockStore store;
    PutRate(store, RateTable[i]);
    // BlockIndex starts at 1 and six bytes are put, which leaves it at 7.
    EXPECT_EQ(store.BlockIndex, 7);
    store.BlockIndex = 1;
    EXPECT_EQ(GetRate(store), RateTable[i]);
    EXPECT_EQ(store.BlockIndex, 7);
  }
}

}  // namespace
}  // namespace qvr
