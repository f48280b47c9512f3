#include "platform/keyboard.h"

#include <map>

#include "platform/cp437.h"

namespace qvr {
namespace {

const std::map<std::string, uint8_t>& PlainKeys() {
  static const std::map<std::string, uint8_t> keys = {
      {"Enter", 13}, {"Esc", 27}, {"Backspace", 8}, {"Tab", 9}};
  return keys;
}

const std::map<std::string, uint8_t>& ExtendedKeys() {
  static const std::map<std::string, uint8_t> keys = {
      {"Up", 72},   {"Down", 80}, {"Left", 75}, {"Right", 77}, {"Home", 71},
      {"End", 79},  {"PgUp", 73}, {"PgDn", 81}, {"Ins", 82},   {"Del", 83},
      {"F1", 59},   {"F2", 60},   {"F3", 61},   {"F4", 62},    {"F5", 63},
      {"F6", 64},   {"F7", 65},   {"F8", 66},   {"F9", 67},    {"F10", 68}};
  return keys;
}

bool ParseKeyCode(const std::string& name, int& value) {
  if (name.empty() || name.size() > 3) return false;
  value = 0;
  for (char c : name) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value <= 255;
}

}  // namespace

std::unique_ptr<ScriptKeys> ScriptKeys::Parse(const std::string& script, std::string& error) {
  auto keys = std::unique_ptr<ScriptKeys>(new ScriptKeys());
  auto add = [&](Token::Kind kind, uint8_t code) { keys->tokens_.push_back({kind, code}); };
  size_t pos = 0;
  bool in_burst = false;
  while (pos < script.size()) {
    char c = script[pos];
    if (c == '\n' || c == '\r') {
      ++pos;
      continue;
    }
    if (c != '{') {
      char32_t ch = DecodeUtf8(script, pos);
      auto code = UnicodeToCp437(ch);
      if (!code) {
        error = "key script: character U+" + std::to_string(static_cast<unsigned>(ch)) +
                " has no code page 437 key";
        return nullptr;
      }
      add(Token::kKey, *code);
      continue;
    }
    size_t close = script.find('}', pos);
    if (close == std::string::npos) {
      error = "key script: '{' without '}' at offset " + std::to_string(pos);
      return nullptr;
    }
    std::string name = script.substr(pos + 1, close - pos - 1);
    pos = close + 1;
    int number = 0;
    if (auto plain = PlainKeys().find(name); plain != PlainKeys().end()) {
      add(Token::kKey, plain->second);
    } else if (auto ext = ExtendedKeys().find(name); ext != ExtendedKeys().end()) {
      add(Token::kKey, 0);
      add(Token::kKey, ext->second);
    } else if (ParseKeyCode(name, number)) {
      add(Token::kKey, static_cast<uint8_t>(number));
    } else if (name == "Shot" && !in_burst) {
      add(Token::kShot, 0);
    } else if (name == "Burst" && !in_burst) {
      add(Token::kBurstStart, 0);
      in_burst = true;
    } else if (name == "/Burst" && in_burst) {
      add(Token::kBurstEnd, 0);
      in_burst = false;
    } else if (name == "Shot" || name == "Burst" || name == "/Burst") {
      error = "key script: {" + name + "} is not allowed here (bursts hold keys only)";
      return nullptr;
    } else {
      error = "key script: unknown key {" + name + "}";
      return nullptr;
    }
  }
  return keys;
}

void ScriptKeys::FireShots() {
  for (; due_shots_ > 0; --due_shots_) {
    ++shots_taken_;
    if (shot_) shot_(shots_taken_);
  }
}

void ScriptKeys::TakeShots() {
  while (!tokens_.empty() && tokens_.front().kind == Token::kShot) {
    tokens_.pop_front();
    ++due_shots_;
  }
  FireShots();
}

void ScriptKeys::StartBurst() {
  size_t shots = 0;
  while (shots < tokens_.size() && tokens_[shots].kind == Token::kShot) ++shots;
  if (shots == tokens_.size() || tokens_[shots].kind != Token::kBurstStart) return;
  // Shots written before the burst stay due at the next read, ahead of the burst's keys.
  due_shots_ += static_cast<int>(shots);
  tokens_.erase(tokens_.begin(), tokens_.begin() + static_cast<long>(shots) + 1);
  while (!tokens_.empty() && tokens_.front().kind == Token::kKey) {
    waiting_.push_back(tokens_.front().code);
    tokens_.pop_front();
  }
  if (!tokens_.empty() && tokens_.front().kind == Token::kBurstEnd) tokens_.pop_front();
}

uint8_t ScriptKeys::Read() {
  if (waiting_.empty()) {
    TakeShots();
    StartBurst();
  }
  FireShots();
  if (!waiting_.empty()) {
    uint8_t code = waiting_.front();
    waiting_.pop_front();
    return code;
  }
  if (tokens_.empty()) throw KeyScriptEnded{};
  uint8_t code = tokens_.front().code;
  tokens_.pop_front();
  return code;
}

bool ScriptKeys::Waiting() {
  if (waiting_.empty()) StartBurst();
  return !waiting_.empty();
}

}  // namespace qvr
