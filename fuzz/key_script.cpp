// A key script from outside bytes (--keys SCRIPT or @FILE): parsed, then read to its end
// through the keyboard, mixing key reads, tests for a waiting key and the clearing of the
// buffer as the installer's dialogues do. Every script ends, and never gives more keys
// than its text can spell.
#include "fuzz/fuzz_support.h"
#include "platform/keyboard.h"

namespace qvr::fuzz {
namespace {

void ReadToTheEnd(std::unique_ptr<ScriptKeys> script, const std::string& text) {
  int shots = 0;
  script->SetShotHandler([&shots](int shot) {
    Check(shot == shots + 1, "shots are numbered 1, 2, 3, ...");
    shots = shot;
  });
  TextPage page;
  Keyboard keyboard(page);
  keyboard.SetSource(std::move(script));
  // A character gives one key and a named key two at most, and every name takes 3 bytes.
  const size_t most_keys = text.size();
  size_t keys = 0;
  try {
    for (size_t step = 0;; ++step) {
      Check(keys <= most_keys, "no more keys than the script spells");
      const uint8_t how = text.empty() ? 0 : static_cast<uint8_t>(text[step % text.size()]);
      if (how % 7 == 0) {
        keyboard.DiscardWaiting();
      } else if (how % 3 == 0) {
        keyboard.KeyPressed();
      }
      keyboard.ReadKey();
      ++keys;
    }
  } catch (const KeyScriptEnded&) {
  }
  Check(shots <= static_cast<int>(text.size() / 6), "no more shots than {Shot}s");
}

}  // namespace
}  // namespace qvr::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qvr::fuzz;
  const std::string text = AsText(data, size);
  std::string error;
  auto script = qvr::ScriptKeys::Parse(text, error);
  Check(!script == !error.empty(), "a script is refused with a reason, or taken without one");
  if (script) ReadToTheEnd(std::move(script), text);
  return 0;
}
