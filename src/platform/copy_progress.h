#pragma once
#include <cstdint>
#include <string>

#include "platform/dos.h"
#include "platform/text_page.h"

namespace qvr {

/// What the user sees of a copy that may take long: the page drawn before it starts and at
/// least every 50 ms while it runs and, where the display has room for it, a status line
/// outside the page that names what is copied with the bytes done of its size and the
/// percentage, taken away when the copy ends. Headless it costs nothing.
class CopyProgress : public Dos::CopySteps {
 public:
  /// `what` names the copy (a DOS path, code page 437); `size` is how many bytes it moves.
  CopyProgress(TextPage& page, std::string what, uint64_t size);
  /// Takes the status line away, should the copy have been left by an exception.
  ~CopyProgress() override;
  CopyProgress(const CopyProgress&) = delete;
  CopyProgress& operator=(const CopyProgress&) = delete;

  void StepDone(size_t copied) override;
  /// The copy is over: the status line goes and the page is drawn without it.
  void End();

 private:
  TextPage& page_;
  std::string what_;
  uint64_t size_;
  bool status_shown_ = false;
};

/// The status line of a copy, at most 80 characters: "C:\QVR\BIG.DAT  1,048,576 of
/// 4,194,304 bytes  25%"; a path too long for that loses its front to "...".
std::string CopyStatusText(const std::string& what, uint64_t copied, uint64_t size);

}  // namespace qvr
