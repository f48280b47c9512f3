#include "platform/run_on_machine.h"

#include <csignal>
#include <fstream>
#include <iostream>
#include <new>

#include "platform/quote.h"
#include "platform/run_error.h"
#include "platform/frontend.h"

namespace qvr {

namespace {

// A screen file that cannot be written is reported, not fatal: the program's own result stands.
void WriteScreenFile(const std::string& path, const char* bytes, size_t count) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes, static_cast<std::streamsize>(count));
  out.close();
  if (!out) std::cerr << "cannot write screen file " << QuoteInput(path) << "\n";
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

// Headless without a key script: every wish for a key ends the run.
class NoKeys : public KeySource {
 public:
  uint8_t Read() override { throw KeyScriptEnded{"no keys to read: --headless without --keys"}; }
  bool Waiting() override { return false; }
};

// The terminal's keys; the terminal itself stays with the runner, which closes it.
class TerminalKeys : public KeySource {
 public:
  explicit TerminalKeys(Frontend& terminal) : terminal_(terminal) {}
  uint8_t Read() override { return terminal_.Read(); }
  bool Waiting() override { return terminal_.Waiting(); }

 private:
  Frontend& terminal_;
};

// Connects the keyboard: a key script (headless) or the terminal. Returns an error text.
std::string ConnectKeys(const Options& options, Machine& machine, Frontend* terminal) {
  if (options.keys) {
    std::string error;
    auto script = ScriptKeys::Parse(*options.keys, error);
    if (!script) return error;
    script->SetShotHandler([&options, &machine](int shot) {
      WriteScreenFiles(options, machine.page, "." + std::to_string(shot));
    });
    machine.keyboard.SetSource(std::move(script));
  } else if (terminal) {
    machine.keyboard.SetSource(std::make_unique<TerminalKeys>(*terminal));
  } else {
    machine.keyboard.SetSource(std::make_unique<NoKeys>());
  }
  return "";
}

// The report line; under it the file and the reason, when the number is a DOS call's result
// and the DOS layer noted that failure.
std::string RunErrorReport(const RunError& error, const DosFailure& failure) {
  std::string report = error.ReportLine();
  if (error.source == RunErrorSource::kDosCall && failure.error == error.code)
    report += "\n" + failure.Text();
  return report;
}

int RunBody(Machine& machine, const std::function<int(Machine&)>& body, std::string& report) {
  try {
    return body(machine);
  } catch (const ProgramExit& exit) {
    report = exit.message;
    return exit.code;
  } catch (const RunError& error) {
    report = RunErrorReport(error, machine.dos.LastFailure());
    return error.code;
  } catch (const KeyScriptEnded& ended) {
    report = ended.message;
    return kKeysRanOutExit;
  } catch (const std::bad_alloc&) {
    report = RunError(kHeapOverflow).ReportLine();
    return kHeapOverflow;
  }
}

// The run itself; the caller answers a heap that runs out while it is set up or ended.
int RunGuarded(const Options& options, const std::function<int(Machine&)>& body,
               TerminalOpener open_terminal) {
  Machine machine(options.headless,
                  options.printer.empty() ? Printer::kDefaultTarget : options.printer);
  if (options.mono) machine.page.video_mode = 7;
  std::string error = machine.dos.Configure(
      {options.drives, options.lastdrive, options.run_with, Dos::OffDriveDir::kMapAsDrive});
  std::unique_ptr<Frontend> terminal;
  if (error.empty() && !options.headless && open_terminal)
    terminal = open_terminal(options.mono, error);
  if (error.empty()) error = ConnectKeys(options, machine, terminal.get());
  if (!error.empty()) {
    std::cerr << options.program << ": " << error << "\n";
    return 2;
  }
  if (terminal) {
    machine.page.display = terminal.get();
    machine.dos.SetExecHooks(terminal.get());
  }
  std::string report;
  int code = RunBody(machine, body, report);
  WriteScreenFiles(options, machine.page, "");
  if (terminal) {
    machine.page.display = nullptr;
    terminal->Close(machine.page);
  }
  if (!report.empty()) std::cerr << report << "\n";
  return code;
}

}  // namespace

int RunOnMachine(const Options& options, const std::function<int(Machine&)>& body,
                 TerminalOpener open_terminal) {
  std::signal(SIGPIPE, SIG_IGN);
  // A file size limit then fails the write (EFBIG) like a full disk, and the program's own
  // error path cleans up, instead of the signal ending it on the spot.
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    return RunGuarded(options, body, open_terminal);
  } catch (const std::bad_alloc&) {
    // A terminal already taken over is given back as the stack unwinds.
    std::cerr << RunError(kHeapOverflow).ReportLine() << "\n";
    return kHeapOverflow;
  }
}

}  // namespace qvr
