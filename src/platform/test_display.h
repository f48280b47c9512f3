#pragma once
// A front end for tests that keeps what a program gives it to show.
#include <string>
#include <vector>

#include "platform/text_page.h"

namespace qvr {

/// Every page shown, with the status line in force when it was shown, and every status text
/// given, in order.
struct RecordingDisplay : Display {
  std::vector<TextPage> pages;
  std::vector<std::string> status_at_show;
  std::vector<std::string> statuses;

  void Show(const TextPage& page) override {
    pages.push_back(page);
    status_at_show.push_back(statuses.empty() ? "" : statuses.back());
  }
  void ShowStatus(const std::string& text) override { statuses.push_back(text); }
};

}  // namespace qvr
