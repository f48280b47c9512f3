#include "tool/tool_stand_in.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "platform/host_file.h"
#include "platform/quote.h"
#include "platform/tty_key.h"
#include "tool/tool.h"
#include "tool/tool_settings.h"

namespace qvr {

namespace {

std::string Quoted(const std::string& text) { return "\"" + ReadableText(text) + "\""; }

std::string Arguments(const std::vector<std::string>& args) {
  // args[0] is the program file, so only the later entries count as arguments.
  if (args.size() < 2) return "(none)";
  std::string joined;
  for (size_t i = 1; i < args.size(); ++i) joined += (i > 1 ? " " : "") + args[i];
  return joined;
}

void PrintPaths(const HostSettings& host, std::ostream& out) {
  out << "  Default download path: " << Quoted(host.DefaultDownloadPath.Text()) << "\n"
      << "  Default upload path:   " << Quoted(host.DefaultUploadPath.Text()) << "\n";
  // A PathCount above kMaxPaths is capped, so the table is never read past its end.
  int used = std::min<int>(host.PathCount, kMaxPaths);
  out << "  Path table:            " << used << " of " << kMaxPaths << " entries, "
      << (PathTableEnabled(host) ? "enabled" : "not enabled") << "\n";
  for (int i = 1; i <= used; ++i)
    out << "  " << (i < 10 ? "   " : i < 100 ? "  " : " ") << i << ": "
        << ReadableText(host.PathTable[i].Text()) << "\n";
}

}  // namespace

int StandInReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return UsageError(err, "stand-in");
  HostInput input;
  std::string window, why;
  // Any file name is read as a main program; the driver layout is never tried.
  if (!input.Open(args[0], why) || !input.ReadAt(kHostFile.window_start, kWindowLength, window, why))
    return CannotRead(err, args[0], why);
  BlockSearch search = SearchBlock(window, input.Size(), kHostFile);
  if (!search.block_at) {
    err << "qvrtool: " << QuoteInput(args[0]) << ": holds no settings block: " << search.why_not
        << "\n";
    return kToolFailed;
  }
  BlockStore store;
  std::copy_n(window.begin() + static_cast<std::ptrdiff_t>(*search.block_at),
              kHostFile.block_length, store.BlockBuffer.begin());
  HostSettings host;
  GetHostBlock(store, host);
  // The error_code overload keeps a failing current_path from throwing; an empty path is printed
  // instead.
  std::error_code error;
  out << "QVR HST stand-in: the demo package's QVRHST.EXE\n"
      << "  Program file:          " << args[0] << "\n"
      << "  Arguments:             " << Arguments(args) << "\n"
      << "  Running in:            " << std::filesystem::current_path(error).string() << "\n"
      << "Settings carried in the program file:\n";
  PrintPaths(host, out);
  return kToolDone;
}

int StandInCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  int code = StandInReport(args, out, err);
  // The wait comes only after a successful report and only when stdin is a terminal, so piped or
  // scripted runs never block.
  if (code == kToolDone && isatty(STDIN_FILENO)) {
    out << "\nPress any key to go back to the installer ..." << std::flush;
    WaitForTerminalKey(STDIN_FILENO);
    out << std::endl;
  }
  return code;
}

}  // namespace qvr
