/*
 * Runs a program body on a freshly built Host and turns every way it can end into an exit code.
 * RunOnHost configures DOS, opens a terminal unless headless, and connects the keyboard, each step
 * only while no earlier one reported an error. RunBody then maps the thrown exits and errors to
 * codes and report lines. Screen files are written after the body and at each scripted shot,
 * before the terminal is closed.
 */
#include "common/host.h"

#include <csignal>
#include <fstream>
#include <iostream>
#include <new>

#include "common/terminal.h"

namespace qvr {

namespace {

// A screen file that cannot be written is reported, not fatal: the program's own result stands.
void WriteScreenFile(const std::string& path, const char* bytes, size_t count) {
  // Truncates on every call, so each file holds only the latest page; the check follows close so
  // that a failure while flushing the buffered bytes counts too.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes, static_cast<std::streamsize>(count));
  out.close();
  if (!out) std::cerr << "cannot write screen file " << path << "\n";
}

}  // namespace

void WriteScreenFiles(const Options& options, const TextPage& page, const std::string& suffix) {
  if (!options.screen_file.empty()) {
    std::string text = page.ToText();
    WriteScreenFile(options.screen_file + suffix, text.data(), text.size());
  }
  if (!options.screen_raw_file.empty())
    WriteScreenFile(options.screen_raw_file + suffix,
                    reinterpret_cast<const char*>(page.bytes.data()), TextPage::kBytes);
}

namespace {

// Connects the keyboard: a key script (headless) or the terminal. Returns an error text.
std::string ConnectKeys(const Options& options, Host& host, Terminal* terminal) {
  if (options.keys) {
    std::string error;
    auto script = ScriptKeys::Parse(*options.keys, error);
    if (!script) return error;
    // Shot N of the script writes the screen files with the suffix ".N".
    script->SetShotHandler([&options, &host](int shot) {
      WriteScreenFiles(options, host.page, "." + std::to_string(shot));
    });
    host.keyboard.SetSource(std::move(script));
  } else if (terminal) {
    struct TerminalKeys : KeySource {
      Terminal& terminal;
      explicit TerminalKeys(Terminal& t) : terminal(t) {}
      uint8_t Read() override { return terminal.Read(); }
      bool Waiting() override { return terminal.Waiting(); }
    };
    host.keyboard.SetSource(std::make_unique<TerminalKeys>(*terminal));
  } else {
    // Headless without a script: the keyboard is a script that has already run out.
    std::string error;
    host.keyboard.SetSource(ScriptKeys::Parse("", error));
  }
  return "";
}

// A ProgramExit ends quietly with its code; each of the other three leaves a report line for
// standard error.
int RunBody(Host& host, const std::function<int(Host&)>& body, std::string& report) {
  try {
    return body(host);
  } catch (const ProgramExit& exit) {
    return exit.code;
  } catch (const RunError& error) {
    report = error.ReportLine();
    return error.code;
  } catch (const KeyScriptEnded&) {
    report = "key script ended";
    return 250;
  } catch (const std::bad_alloc&) {
    report = RunError(kHeapOverflow).ReportLine();
    return kHeapOverflow;
  }
}

}  // namespace

int RunOnHost(const Options& options, const std::function<int(Host&)>& body) {
  // A write to a pipe whose reader has gone then fails with an error instead of ending the
  // process.
  std::signal(SIGPIPE, SIG_IGN);
  Host host(options.headless, options.printer.empty() ? Printer::kDefaultTarget : options.printer);
  if (options.mono) host.page.video_mode = 7;
  std::string error = host.dos.Configure({options.drives, options.lastdrive, options.run_with});
  std::unique_ptr<Terminal> terminal;
  if (error.empty() && !options.headless) terminal = Terminal::Open(options.mono, error);
  if (error.empty()) error = ConnectKeys(options, host, terminal.get());
  // An options failure returns before the body runs, so no screen files are written.
  if (!error.empty()) {
    std::cerr << options.program << ": " << error << "\n";
    return 2;
  }
  if (terminal) {
    host.page.display = terminal.get();
    host.dos.SetExecHooks(terminal.get());
  }
  std::string report;
  int code = RunBody(host, body, report);
  WriteScreenFiles(options, host.page, "");
  if (terminal) {
    // The page stops drawing to the terminal before Close restores it.
    host.page.display = nullptr;
    terminal->Close(host.page);
  }
  if (!report.empty()) std::cerr << report << "\n";
  return code;
}

}  // namespace qvr
