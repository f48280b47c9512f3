#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <csignal>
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

TEST(ScriptKeysTest, FaultsAreRefusedInOneLineThatNamesThem) {
  struct Case { std::string script, message; } cases[] = {
      {"{Foo}", "key script: unknown key {Foo}"},
      {"{256}", "key script: unknown key {256}"},
      {"{}", "key script: unknown key {}"},
      {"ab{Enter", "key script: '{' without '}' at offset 2"},
      {"{Burst}a{Shot}{/Burst}",
       "key script: {Shot} at offset 8 inside a burst (bursts hold keys only)"},
      {"{Burst}{Burst}a{/Burst}",
       "key script: {Burst} at offset 7 inside a burst (bursts hold keys only)"},
      {"a{/Burst}", "key script: {/Burst} at offset 1 without {Burst}"},
      {"x{Burst}ab", "key script: {Burst} at offset 1 has no {/Burst}"},
      // Outside input is shown escaped and cut, on one line.
      {"{Ent\ner}", "key script: unknown key {Ent\\x0aer}"},
      {"{\x1b[31mRED}", "key script: unknown key {\\x1b[31mRED}"},
      {"{" + std::string(10'000'000, 'k') + "}",
       "key script: unknown key {" + std::string(60, 'k') + "...}"},
      // Invalid UTF-8 is no key at all; a character outside code page 437 is named in hex.
      {"ab\xff", "key script: invalid UTF-8 at offset 2"},
      {"\xc0\xbb", "key script: invalid UTF-8 at offset 0"},
      {"a\xc3", "key script: invalid UTF-8 at offset 1"},
      {"\xc3\x83", "key script: character U+00C3 has no code page 437 key"},
      {"\xe2\x82\xac", "key script: character U+20AC has no code page 437 key"},
  };
  for (auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ScriptKeys::Parse(c.script, error)) << c.message;
    EXPECT_EQ(error, c.message);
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

namespace {

// A key script and the shots it has taken so far.
struct ShotKeys {
  std::unique_ptr<ScriptKeys> keys;
  std::vector<int> shots;

  explicit ShotKeys(const std::string& script) {
    std::string error;
    keys = ScriptKeys::Parse(script, error);
    EXPECT_TRUE(keys) << error;
    if (keys) keys->SetShotHandler([this](int n) { shots.push_back(n); });
  }
  // A paged prompt as the information pages have it: one key (both codes of an extended
  // key), then the keys typed ahead are dropped.
  int Prompt() {
    int key = keys->Read();
    if (key == 0) keys->Read();
    keys->DiscardWaiting();
    return key;
  }
};

}  // namespace

TEST(ScriptKeysTest, ClearingTheBufferNeverTypesABurstThatComesLater) {
  ShotKeys t("x{Down}{Shot}{Burst}x{Esc}{/Burst}");
  EXPECT_EQ(t.Prompt(), 'x');
  EXPECT_EQ(t.Prompt(), 0);  // {Down}: nothing was typed ahead, so nothing is dropped
  EXPECT_TRUE(t.shots.empty());
  // The next read takes the shot of what {Down} led to, then gets the burst's first key;
  // the rest of the burst is dropped by that prompt.
  EXPECT_EQ(t.Prompt(), 'x');
  EXPECT_EQ(t.shots, (std::vector<int>{1}));
  EXPECT_THROW(t.keys->Read(), KeyScriptEnded);
}

TEST(ScriptKeysTest, APollTypesTheBurstAndClearingDropsItsKeys) {
  ShotKeys t("{Shot}{Burst}ab{/Burst}c");
  EXPECT_TRUE(t.keys->Waiting());  // a poll of the keyboard types the burst
  t.keys->DiscardWaiting();
  EXPECT_FALSE(t.keys->Waiting());
  EXPECT_TRUE(t.shots.empty());    // the shot stays due for the next read
  EXPECT_EQ(t.keys->Read(), 'c');
  EXPECT_EQ(t.shots, (std::vector<int>{1}));
}

TEST(ScriptKeysTest, AnEmptyBurstTypesNothingAndNoMarkerIsAKey) {
  ShotKeys t("{Up}{Down}{Burst}{/Burst}{Shot}{Enter}");
  EXPECT_EQ(ReadAll(*t.keys), (std::vector<int>{0, 72, 0, 80, 13}));
  EXPECT_EQ(t.shots, (std::vector<int>{1}));
  ShotKeys only("{Burst}{/Burst}{Burst}{/Burst}");
  EXPECT_FALSE(only.keys->Waiting());
  EXPECT_THROW(only.keys->Read(), KeyScriptEnded);
}


TEST(KeyboardTest, AnEndRequestEndsTheNextReadOrPollOfAKeyScript) {
  struct Case { int signal_number, code; } cases[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
  for (const Case& c : cases) {
    TextPage page;
    Keyboard keyboard(page);
    std::string error;
    keyboard.SetSource(ScriptKeys::Parse("ab", error));
    EndRequestHandlers handlers;
    EXPECT_EQ(keyboard.ReadKey(), 'a');
    raise(c.signal_number);
    for (int poll = 0; poll < 2; ++poll) {
      try {
        poll ? keyboard.KeyPressed() : keyboard.ReadKey();
        ADD_FAILURE() << c.signal_number << " not seen by " << (poll ? "a poll" : "a read");
      } catch (const ProgramExit& exit) {
        EXPECT_EQ(exit.code, c.code);
      }
    }
  }
}

}  // namespace
}  // namespace qvr
