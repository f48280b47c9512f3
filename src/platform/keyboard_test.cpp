#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <vector>

namespace qvr {
namespace {

std::vector<int> ReadAll(ScriptKeys& keys) {
  std::vector<int> codes;
  try {
    for (;;) codes.push_back(keys.Read());
  } catch (const KeyScriptEnded&) {
  }
  return codes;
}

TEST(ScriptKeysTest, ParsesCharactersNamedKeysAndRawCodes) {
  struct Case { const char* script; std::vector<int> codes; } cases[] = {
      {"aZ\n1", {'a', 'Z', '1'}},
      {"{Enter}{Esc}{Backspace}{Tab}", {13, 27, 8, 9}},
      {"{Up}{Down}{Left}{Right}", {0, 72, 0, 80, 0, 75, 0, 77}},
      {"{Home}{End}{PgUp}{PgDn}{Ins}{Del}", {0, 71, 0, 79, 0, 73, 0, 81, 0, 82, 0, 83}},
      {"{F1}{F10}", {0, 59, 0, 68}},
      {"{0}{123}{255}", {0, 123, 255}},
      {"\xC3\xA9\xE2\x95\x94", {0x82, 0xC9}},  // é and ╔ as code page 437 keys
  };
  for (auto& c : cases) {
    std::string error;
    auto keys = ScriptKeys::Parse(c.script, error);
    ASSERT_TRUE(keys) << c.script << ": " << error;
    EXPECT_EQ(ReadAll(*keys), c.codes) << c.script;
  }
}

TEST(ScriptKeysTest, RejectsUnknownNamesAndOpenBraces) {
  for (const char* script : {"{Foo}", "{256}", "ab{Enter", "{}", "{Burst}a{Shot}{/Burst}",
                             "{Burst}{Burst}a{/Burst}", "a{/Burst}"}) {
    std::string error;
    EXPECT_FALSE(ScriptKeys::Parse(script, error)) << script;
    EXPECT_FALSE(error.empty());
  }
}

TEST(ScriptKeysTest, KeysAreNeverWaitingExceptInABurst) {
  std::string error;
  auto keys = ScriptKeys::Parse("x{Burst}abc{/Burst}y", error);
  ASSERT_TRUE(keys);
  EXPECT_FALSE(keys->Waiting());
  EXPECT_EQ(keys->Read(), 'x');
  EXPECT_TRUE(keys->Waiting());  // the burst is typed ahead now
  EXPECT_EQ(keys->Read(), 'a');
  while (keys->Waiting()) keys->Read();  // discarding drops b and c, not y
  EXPECT_EQ(keys->Read(), 'y');
  EXPECT_THROW(keys->Read(), KeyScriptEnded);
}

TEST(ScriptKeysTest, ShotIsTakenAtTheNextReadAndNumbered) {
  std::string error;
  auto keys = ScriptKeys::Parse("a{Shot}b{Shot}{Shot}", error);
  ASSERT_TRUE(keys);
  std::vector<int> shots;
  keys->SetShotHandler([&](int n) { shots.push_back(n); });
  EXPECT_EQ(keys->Read(), 'a');
  EXPECT_TRUE(shots.empty());
  EXPECT_FALSE(keys->Waiting());
  EXPECT_TRUE(shots.empty());  // a test of the keyboard is no read
  EXPECT_EQ(keys->Read(), 'b');
  EXPECT_EQ(shots, (std::vector<int>{1}));
  EXPECT_THROW(keys->Read(), KeyScriptEnded);
  EXPECT_EQ(shots, (std::vector<int>{1, 2, 3}));
}

TEST(ScriptKeysTest, ShotBeforeABurstIsTakenAtTheReadThatGetsTheBurst) {
  std::string error;
  auto keys = ScriptKeys::Parse("{Shot}{Burst}cd{/Burst}e", error);
  ASSERT_TRUE(keys) << error;
  std::vector<int> shots;
  keys->SetShotHandler([&](int n) { shots.push_back(n); });
  EXPECT_TRUE(keys->Waiting());  // the burst is typed ahead behind the shot
  EXPECT_TRUE(shots.empty());
  EXPECT_EQ(keys->Read(), 'c');
  EXPECT_EQ(shots, (std::vector<int>{1}));
  EXPECT_TRUE(keys->Waiting());
  EXPECT_EQ(keys->Read(), 'd');
  EXPECT_FALSE(keys->Waiting());
  EXPECT_EQ(keys->Read(), 'e');
  EXPECT_EQ(shots, (std::vector<int>{1}));
}

TEST(ScriptKeysTest, ShotAfterABurstWaitsForTheReadAfterIt) {
  std::string error;
  auto keys = ScriptKeys::Parse("{Burst}ab{/Burst}{Shot}c", error);
  ASSERT_TRUE(keys) << error;
  std::vector<int> shots;
  keys->SetShotHandler([&](int n) { shots.push_back(n); });
  EXPECT_EQ(keys->Read(), 'a');
  EXPECT_EQ(keys->Read(), 'b');
  EXPECT_TRUE(shots.empty());
  EXPECT_EQ(keys->Read(), 'c');
  EXPECT_EQ(shots, (std::vector<int>{1}));
}

}  // namespace
}  // namespace qvr
