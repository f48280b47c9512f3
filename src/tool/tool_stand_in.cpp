#include "tool/tool_stand_in.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "platform/host_file.h"
#include "platform/tty_key.h"
#include "tool/tool_settings.h"

namespace qvr {

namespace {

std::string Quoted(const std::string& text) { return "\"" + ReadableText(text) + "\""; }

std::string Arguments(const std::vector<std::string>& args) {
  if (args.size() < 2) return "(none)";
  std::string joined;
  for (size_t i = 1; i < args.size(); ++i) joined += (i > 1 ? " " : "") + args[i];
  return joined;
}

void PrintPaths(const HostSettings& host, std::ostream& out) {
  out << "  Default download path: " << Quoted(host.DefaultDownloadPath.Text()) << "\n"
      << "  Default upload path:   " << Quoted(host.DefaultUploadPath.Text()) << "\n";
  int used = std::min<int>(host.PathCount, kMaxPaths);
  out << "  Path table:            " << used << " of " << kMaxPaths << " entries, "
      << (PathTableEnabled(host) ? "enabled" : "not enabled") << "\n";
  for (int i = 1; i <= used; ++i)
    out << "  " << (i < 10 ? "   " : i < 100 ? "  " : " ") << i << ": "
        << ReadableText(host.PathTable[i].Text()) << "\n";
}

}  // namespace

int StandInReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << "qvrtool: usage: qvrtool stand-in FILE [ARG...]\n";
    return 2;
  }
  std::string bytes, why;
  if (!ReadHostFile(args[0], bytes, why)) {
    err << "qvrtool: cannot read " << args[0] << ": " << why << "\n";
    return 2;
  }
  std::vector<uint8_t> file(bytes.begin(), bytes.end());
  BlockSearch search = SearchBlock(file, kHostFile);
  if (!search.block_at) {
    err << "qvrtool: " << args[0] << " holds no settings block: " << search.why_not << "\n";
    return 1;
  }
  BlockStore store;
  std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(*search.block_at),
              kHostFile.block_length, store.BlockBuffer.begin());
  HostSettings host;
  GetHostBlock(store, host);
  std::error_code error;
  out << "QVR HST stand-in: the demo package's QVRHST.EXE\n"
      << "  Program file:          " << args[0] << "\n"
      << "  Arguments:             " << Arguments(args) << "\n"
      << "  Running in:            " << std::filesystem::current_path(error).string() << "\n"
      << "Settings carried in the program file:\n";
  PrintPaths(host, out);
  return 0;
}

int StandInCommand(const std::vector<std::string>& args) {
  int code = StandInReport(args, std::cout, std::cerr);
  if (code == 0 && isatty(STDIN_FILENO)) {
    std::cout << "\nPress any key to go back to the installer ..." << std::flush;
    WaitForTerminalKey(STDIN_FILENO);
    std::cout << std::endl;
  }
  return code;
}

}  // namespace qvr
