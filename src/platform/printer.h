#pragma once
#include <cstdio>
#include <string>

namespace qvr {

/// The printer: a text stream whose lines end in CR LF. The target is a file (appended) or
/// "|command" (the lines are piped to the command's standard input).
class Printer {
 public:
  explicit Printer(std::string target = kDefaultTarget) : target_(std::move(target)) {}
  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  /// Writes one line and CR LF; a printer that cannot be written throws the run-time error
  /// report (DOS error number of the failure).
  void WriteLine(const std::string& text);
  /// Ends the print job (closes the file or waits for the command).
  void Close();
  const std::string& Target() const { return target_; }

  static constexpr const char* kDefaultTarget = "QVRINST.PRN";

 private:
  void OpenIfNeeded();

  std::string target_;
  std::FILE* stream_ = nullptr;
  bool piped_ = false;
};

}  // namespace qvr
