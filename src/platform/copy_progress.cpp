#include "platform/copy_progress.h"

#include <string_view>
#include <utility>

namespace qvr {
namespace {

constexpr size_t kStatusWidth = 80;
constexpr std::string_view kCutMark = "...";

// 1048576 as "1,048,576".
std::string Grouped(uint64_t number) {
  const std::string digits = std::to_string(number);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

}  // namespace

std::string CopyStatusText(const std::string& what, uint64_t copied, uint64_t size) {
  // A copy of nothing is done as soon as it starts.
  uint64_t percent = size == 0 ? 100 : copied * 100 / size;
  std::string counts = "  " + Grouped(copied) + " of " + Grouped(size) + " bytes  " +
                       std::to_string(percent) + "%";
  std::string path = what;
  // The end of a path names the file; its front is what a reader can best spare.
  if (path.size() + counts.size() > kStatusWidth) {
    size_t keep = kStatusWidth - counts.size() - kCutMark.size();
    path = std::string(kCutMark).append(path, path.size() - keep);
  }
  return path + counts;
}

CopyProgress::CopyProgress(TextPage& page, std::string what, uint64_t size)
    : page_(page), what_(std::move(what)), size_(size) {
  // What the program wrote about the copy is on the screen before the copy holds it up.
  page_.Show();
}

CopyProgress::~CopyProgress() {
  if (status_shown_ && page_.display) page_.display->ShowStatus("");
}

void CopyProgress::StepDone(size_t copied) {
  if (!page_.display) return;
  page_.display->ShowStatus(CopyStatusText(what_, copied, size_));
  status_shown_ = true;
  page_.Changed();
}

void CopyProgress::End() {
  if (!status_shown_ || !page_.display) return;
  status_shown_ = false;
  page_.display->ShowStatus("");
  page_.Show();
}

}  // namespace qvr
