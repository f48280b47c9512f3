#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/end_request.h"
#include "platform/text_page.h"

namespace qvr {

/// Where keys come from: the terminal or a key script. Keys are DOS codes: an ordinary key
/// its character code, an extended key 0 and then its scan code on the next read.
class KeySource {
 public:
  virtual ~KeySource() = default;
  /// The next key code; waits for one.
  virtual uint8_t Read() = 0;
  /// Whether a key is waiting (typed ahead), without taking it.
  virtual bool Waiting() = 0;
  /// Drops the keys typed ahead (clearing the keyboard buffer).
  virtual void DiscardWaiting() {
    while (Waiting()) Read();
  }
};

/// A headless program wanted a key and there is none to give.
struct KeyScriptEnded {
  const char* message = "key script ended";
};

/// The most bytes a key script may have: keys for a dialogue, not data.
inline constexpr size_t kMaxKeyScriptBytes = 4 * 1024 * 1024;

/// Keys from a key script: characters are their own keys (UTF-8 taken to code page 437),
/// `{Name}` a named key, `{N}` a raw code, line ends ignored, `{Shot}` a screen shot at the
/// next read, `{Burst}...{/Burst}` keys typed at once. Only a burst is ever typed ahead: it
/// is typed at the next read or poll of the keyboard, never by clearing the buffer.
class ScriptKeys : public KeySource {
 public:
  /// Parses a script; on a fault returns nullptr and sets `error` (e.g. an unknown {Name}).
  static std::unique_ptr<ScriptKeys> Parse(std::string_view script, std::string& error);
  /// Called with the shot number (1, 2, ...) when a `{Shot}` is reached at a read.
  void SetShotHandler(std::function<void(int)> handler) { shot_ = std::move(handler); }

  uint8_t Read() override;
  bool Waiting() override;
  void DiscardWaiting() override { waiting_.clear(); }

 private:
  struct Token {
    enum Kind : uint8_t { kKey, kShot, kBurstStart, kBurstEnd } kind;
    uint8_t code;
  };
  class Parser;

  /// With nothing typed ahead: the shots that stand next fall due, and a burst that follows
  /// them is typed ahead.
  void TypeAhead();
  void TypeBurst();
  void FireShots();

  std::deque<Token> tokens_;
  std::deque<uint8_t> waiting_;
  std::function<void(int)> shot_;
  int shots_taken_ = 0;
  int due_shots_ = 0;
};

/// The keyboard as the program sees it. The page is shown whenever the program waits for a key.
class Keyboard {
 public:
  explicit Keyboard(TextPage& page) : page_(page) {}
  void SetSource(std::unique_ptr<KeySource> source) { source_ = std::move(source); }
  KeySource* Source() { return source_.get(); }
  /// One key; throws KeyScriptEnded when a script has run out, ProgramExit when an end was
  /// requested (EndRequestHandlers), with a key script too.
  uint8_t ReadKey() {
    ThrowIfEndRequested();
    page_.Show();
    return source_->Read();
  }
  bool KeyPressed() {
    ThrowIfEndRequested();
    return source_->Waiting();
  }
  /// Drops every key typed ahead.
  void DiscardWaiting() { source_->DiscardWaiting(); }

 private:
  TextPage& page_;
  std::unique_ptr<KeySource> source_;
};

}  // namespace qvr
