/*
 * Parses a key script into a queue of tokens, then hands its keys out one DOS code at a time.
 * Parser walks the script once, stopping at the first fault. Characters become code page 437
 * codes, {Name} one or two codes, {N} a raw code, and {Shot}, {Burst} and {/Burst} become markers.
 * Read and Waiting both start with TypeAhead, which takes markers off the front only while nothing
 * is waiting: a shot falls due, and a burst's keys move to waiting_. Only Read fires the due
 * shots, so a poll never takes a shot.
 */
#include "platform/keyboard.h"

#include <cstdio>
#include <optional>

#include "platform/cp437.h"
#include "platform/key_codes.h"
#include "platform/quote.h"

namespace qvr {
namespace {

// `{N}`: a raw code of one to three digits, 0-255.
std::optional<uint8_t> RawKeyCode(std::string_view name) {
  // At most three digits, so the value stays below 1000; "{256}" passes this check but is refused
  // below and ends as an unknown key.
  if (name.empty() || name.size() > 3) return std::nullopt;
  int value = 0;
  for (char c : name) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > 255) return std::nullopt;
  return static_cast<uint8_t>(value);
}

std::string UnicodeName(char32_t ch) {
  char name[16];
  // At least four hex digits, as in U+00C3 or U+20AC; 16 bytes also hold the widest code point.
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(ch));
  return name;
}

}  // namespace

// Reads a script into tokens; the first fault stops it with `error` set.
class ScriptKeys::Parser {
 public:
  Parser(std::string_view script, ScriptKeys& keys, std::string& error)
      : script_(script), keys_(keys), error_(error) {}

  void Run() {
    // Fail sets error_, which ends the loop, so only the first fault is reported.
    while (pos_ < script_.size() && error_.empty()) {
      char c = script_[pos_];
      if (c == '\n' || c == '\r') {
        ++pos_;
      } else if (c == '{') {
        Braced();
      } else {
        Character();
      }
    }
    // An unclosed burst is reported at the offset of its {Burst}, e.g. "x{Burst}ab" gives offset
    // 1.
    if (error_.empty() && in_burst_)
      Fail("{Burst} at offset " + std::to_string(burst_at_) + " has no {/Burst}");
  }

 private:
  void Add(Token::Kind kind, uint8_t code = 0) { keys_.tokens_.push_back({kind, code}); }
  void Fail(const std::string& what) { error_ = "key script: " + what; }

  void Character() {
    size_t at = pos_;
    // DecodeUtf8 moves pos_, so `at` keeps the character's start for the message.
    std::optional<char32_t> ch = DecodeUtf8(script_, pos_);
    if (!ch) return Fail("invalid UTF-8 at offset " + std::to_string(at));
    std::optional<uint8_t> code = UnicodeToCp437(*ch);
    if (!code) return Fail("character " + UnicodeName(*ch) + " has no code page 437 key");
    Add(Token::kKey, *code);
  }

  void Braced() {
    // The first '}' ends the name, so a name never holds '}'; with none at all, "ab{Enter" fails
    // at offset 2.
    size_t close = script_.find('}', pos_);
    if (close == std::string_view::npos)
      return Fail("'{' without '}' at offset " + std::to_string(pos_));
    std::string_view name = script_.substr(pos_ + 1, close - pos_ - 1);
    size_t at = pos_;
    pos_ = close + 1;
    // Named keys are tried before raw codes, and both before markers. An extended key gives two
    // tokens, e.g. {Up} gives 0 then 72.
    if (const KeyCode* key = KeyNamed(name)) {
      Add(Token::kKey, key->dos_code);
      if (key->dos_code == kExtendedKey) Add(Token::kKey, key->scan_code);
    } else if (std::optional<uint8_t> code = RawKeyCode(name)) {
      Add(Token::kKey, *code);
    } else {
      Marker(name, at);
    }
  }

  // {Shot}, {Burst} and {/Burst}: a burst holds keys only.
  void Marker(std::string_view name, size_t at) {
    if (name == "Shot" && !in_burst_) {
      Add(Token::kShot);
    } else if (name == "Burst" && !in_burst_) {
      Add(Token::kBurstStart);
      in_burst_ = true;
      burst_at_ = at;
    } else if (name == "/Burst" && in_burst_) {
      Add(Token::kBurstEnd);
      in_burst_ = false;
    } else if (name == "/Burst") {
      Fail("{/Burst} at offset " + std::to_string(at) + " without {Burst}");
    } else if (name == "Shot" || name == "Burst") {
      Fail("{" + std::string(name) + "} at offset " + std::to_string(at) +
           " inside a burst (bursts hold keys only)");
    } else {
      Fail("unknown key {" + QuoteInput(name) + "}");
    }
  }

  std::string_view script_;
  ScriptKeys& keys_;
  std::string& error_;
  size_t pos_ = 0;
  bool in_burst_ = false;
  size_t burst_at_ = 0;
};

std::unique_ptr<ScriptKeys> ScriptKeys::Parse(std::string_view script, std::string& error) {
  auto keys = std::unique_ptr<ScriptKeys>(new ScriptKeys());
  // Run stops on a non-empty error, so a message left by the caller must not count as a fault.
  error.clear();
  Parser(script, *keys, error).Run();
  if (!error.empty()) return nullptr;
  return keys;
}

void ScriptKeys::FireShots() {
  // Shots are numbered from 1 across the whole script and are counted even with no handler set.
  for (; due_shots_ > 0; --due_shots_) {
    ++shots_taken_;
    if (shot_) shot_(shots_taken_);
  }
}

void ScriptKeys::TypeBurst() {
  // The parser lets only keys stand inside a burst and closes each one, so this loop meets the end
  // marker before the queue runs out.
  while (tokens_.front().kind == Token::kKey) {
    waiting_.push_back(tokens_.front().code);
    tokens_.pop_front();
  }
  // The burst's end: the parser saw to it that every burst has one.
  tokens_.pop_front();
}

void ScriptKeys::TypeAhead() {
  // An empty burst types nothing, so the markers behind it are looked at as well.
  while (waiting_.empty() && !tokens_.empty() && tokens_.front().kind != Token::kKey) {
    Token::Kind kind = tokens_.front().kind;
    tokens_.pop_front();
    if (kind == Token::kShot) ++due_shots_;
    if (kind == Token::kBurstStart) TypeBurst();
  }
}

uint8_t ScriptKeys::Read() {
  TypeAhead();
  FireShots();
  if (!waiting_.empty()) {
    uint8_t code = waiting_.front();
    waiting_.pop_front();
    return code;
  }
  // Due shots fire before this throw, so "a{Shot}b{Shot}{Shot}" takes shots 2 and 3 at the read
  // that ends the script.
  if (tokens_.empty()) throw KeyScriptEnded{};
  // TypeAhead leaves a plain key in front: a marker is never read as a key.
  uint8_t code = tokens_.front().code;
  tokens_.pop_front();
  return code;
}

// No FireShots here: a poll may make a shot due, but only the next Read takes it.
bool ScriptKeys::Waiting() {
  TypeAhead();
  return !waiting_.empty();
}

}  // namespace qvr
