#include "platform/options.h"

#include <getopt.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <new>
#include <vector>

#include "platform/ascii.h"
#include "platform/host_file.h"
#include "platform/keyboard.h"
#include "platform/quote.h"
#include "platform/run_error.h"

namespace qvr {
namespace {

bool ReadScriptFile(const std::string& path, std::string& text, std::string& error) {
  std::string why;
  if (ReadHostFile(path, text, why, kMaxKeyScriptBytes)) return true;
  error = "cannot read key script file '" + QuoteInput(path) + "': " + why;
  return false;
}

// A drive letter, A to Z in either case, whatever the machine's locale calls a letter.
bool IsDriveLetter(char c) { return UpperAscii(c) >= 'A' && UpperAscii(c) <= 'Z'; }

bool ParseDrive(const std::string& value, Options& options, std::string& error) {
  if (value.size() < 3 || value[1] != '=' || !IsDriveLetter(value[0])) {
    error = "--drive wants X=DIR, got '" + QuoteInput(value) + "'";
    return false;
  }
  options.drives[UpperAscii(value[0])] = value.substr(2);
  return true;
}

bool ParseLastDrive(const std::string& value, Options& options, std::string& error) {
  if (value.size() != 1 || !IsDriveLetter(value[0])) {
    error = "--lastdrive wants a drive letter, got '" + QuoteInput(value) + "'";
    return false;
  }
  options.lastdrive = UpperAscii(value[0]);
  return true;
}

bool TakeKeys(const std::string& value, Options& options, std::string& error) {
  std::string script = value;
  if (!value.empty() && value[0] == '@' && !ReadScriptFile(value.substr(1), script, error))
    return false;
  options.keys = std::move(script);
  options.headless = true;
  return true;
}

/// Puts an option's value (empty for a flag) into Options; false with `error` set when the
/// value is not one the option takes.
using ApplyOption = bool (*)(const std::string& value, Options& options, std::string& error);

template <std::string Options::*kField>
bool StoreText(const std::string& value, Options& options, std::string&) {
  options.*kField = value;
  return true;
}

template <bool Options::*kFlag>
bool SetFlag(const std::string&, Options& options, std::string&) {
  options.*kFlag = true;
  return true;
}

// Which programs take an option.
constexpr unsigned kInstaller = 1u << static_cast<int>(OptionSet::kInstaller);
constexpr unsigned kConverter = 1u << static_cast<int>(OptionSet::kConverter);
constexpr unsigned kBoth = kInstaller | kConverter;

/// One row of the command line: the parser and --help both read it.
struct OptionSpec {
  const char* name;        ///< without its "--"; empty for the "--" that ends the options
  const char* value_name;  ///< nullptr for a flag, which takes no value
  unsigned programs;       ///< kInstaller, kConverter or kBoth
  ApplyOption apply;
  const char* help;        ///< the --help text; '\n' starts another line
};

constexpr OptionSpec kOptionTable[] = {
    {"drive", "X=DIR", kInstaller, ParseDrive,
     "map DOS drive X to a machine directory (repeatable;\n"
     "default: C is the current directory)"},
    {"lastdrive", "X", kInstaller, ParseLastDrive,
     "the last drive letter DOS reports (default E or the\nhighest mapped letter)"},
    {"printer", "TARGET", kInstaller, StoreText<&Options::printer>,
     "where printed lines go: a file (appended) or |command\n"
     "(default: the file QVRINST.PRN in the current directory)"},
    {"printer", "TARGET", kConverter, StoreText<&Options::printer>,
     "accepted as by qvrinst; the converter prints nothing"},
    {"run-with", "CMD", kInstaller, StoreText<&Options::run_with>,
     "start programs as CMD HOSTPATH ARGS"},
    {"mono", nullptr, kBoth, SetFlag<&Options::mono>,
     "monochrome display (also when NO_COLOR is set)"},
    {"keys", "SCRIPT", kBoth, TakeKeys,
     "take keys from a key script (@FILE reads it from a file);\nimplies --headless"},
    {"headless", nullptr, kBoth, SetFlag<&Options::headless>,
     "no terminal: the screen lives only in memory"},
    {"screen", "FILE", kBoth, StoreText<&Options::screen_file>,
     "write the final screen as UTF-8 text to FILE"},
    {"screen-raw", "FILE", kBoth, StoreText<&Options::screen_raw_file>,
     "write the final screen as its 4000 raw bytes to FILE"},
    {"help", nullptr, kBoth, SetFlag<&Options::help>, "show this text"},
    {"version", nullptr, kBoth, SetFlag<&Options::version>, "show the version"},
    {"", nullptr, kInstaller, nullptr, "ends the options: what follows is the letter"},
};

// getopt_long reports a long option by this code plus its row in the table.
constexpr int kFirstOptionCode = 256;

bool TakenBy(const OptionSpec& spec, OptionSet set) {
  return (spec.programs & (1u << static_cast<int>(set))) != 0;
}

// The program's options in getopt_long's form, ended by a row of zeros.
std::vector<option> LongOptions(OptionSet set) {
  std::vector<option> options;
  for (size_t row = 0; row < std::size(kOptionTable); ++row) {
    const OptionSpec& spec = kOptionTable[row];
    if (!TakenBy(spec, set) || *spec.name == '\0') continue;
    options.push_back({spec.name, spec.value_name ? required_argument : no_argument, nullptr,
                       kFirstOptionCode + static_cast<int>(row)});
  }
  options.push_back({nullptr, 0, nullptr, 0});
  return options;
}

// "--name" of a command-line word "--name=value".
std::string OptionName(const char* word) {
  const char* equals = std::strchr(word, '=');
  return equals ? std::string(word, equals) : std::string(word);
}

// The word that held the option getopt_long has just returned.
const char* OptionWord(char** argv) {
  // A value given as the next word is that word itself; one given with "=" lies inside it.
  bool separate_value = optarg != nullptr && optarg == argv[optind - 1];
  return argv[optind - (separate_value ? 2 : 1)];
}

// "--name" of the option getopt_long reports by `code`.
std::string LongName(int code) {
  return std::string("--") + kOptionTable[code - kFirstOptionCode].name;
}

// What getopt_long refused, in one line.
std::string Refusal(int found, char** argv) {
  if (found == ':') return "option " + LongName(optopt) + " needs a value";
  if (optopt >= kFirstOptionCode) return LongName(optopt) + " takes no value";
  if (optopt != 0) return "unknown option -" + QuoteInput(std::string(1, char(optopt)));
  return "unknown option " + QuoteInput(OptionName(argv[optind - 1]));
}

// Applies the option getopt_long found; false with `error` set on a fault.
bool TakeOption(int found, char** argv, Options& options, std::string& error) {
  if (found < kFirstOptionCode) {
    error = Refusal(found, argv);
    return false;
  }
  const OptionSpec& spec = kOptionTable[found - kFirstOptionCode];
  std::string name = OptionName(OptionWord(argv));
  // getopt_long would take "--head" for "--headless": the table's names are the only ones.
  if (name != LongName(found)) {
    error = "unknown option " + QuoteInput(name);
    return false;
  }
  return spec.apply(optarg ? optarg : "", options, error);
}

// The name the program was started by, as messages show it.
std::string ProgramName(const char* path) {
  std::string_view name = path;
  if (auto slash = name.find_last_of('/'); slash != std::string_view::npos)
    name.remove_prefix(slash + 1);
  return QuoteInput(name);
}

// One option's lines of --help: the name and its value, then the text from column 21.
std::string HelpLines(const OptionSpec& spec) {
  constexpr size_t kNameWidth = 19;
  std::string left = std::string("  --") + spec.name;
  if (spec.value_name) left += std::string(" ") + spec.value_name;
  left.resize(std::max(left.size(), kNameWidth), ' ');
  std::string text;
  for (const char* line = spec.help; line;) {
    const char* end = std::strchr(line, '\n');
    text += (text.empty() ? left : std::string(kNameWidth, ' ')) + " " +
            (end ? std::string(line, end) : std::string(line)) + "\n";
    line = end ? end + 1 : nullptr;
  }
  return text;
}

}  // namespace

bool ParseOptions(int argc, char** argv, OptionSet set, Options& options, std::string& error) {
  const char* no_color = std::getenv("NO_COLOR");
  if (no_color && *no_color) options.mono = true;
  if (argc > 0) options.program = ProgramName(argv[0]);
  std::vector<option> long_options = LongOptions(set);
  // 0 starts getopt afresh, also after an earlier parse; its own messages stay unwritten.
  optind = 0;
  opterr = 0;
  // "-": arguments come back in their place, as code 1, whatever POSIXLY_CORRECT says;
  // ":": a missing value is told apart from an unknown option.
  for (int found; (found = getopt_long(argc, argv, "-:", long_options.data(), nullptr)) != -1;) {
    if (found == 1) {
      options.arguments.push_back(optarg);
    } else if (!TakeOption(found, argv, options, error)) {
      return false;
    }
  }
  // Whatever follows "--".
  for (int i = optind; i < argc; ++i) options.arguments.push_back(argv[i]);
  return true;
}

std::optional<int> StartCommandLine(int argc, char** argv, OptionSet set,
                                    const std::string& version_line, Options& options) {
  std::string error;
  try {
    if (!ParseOptions(argc, argv, set, options, error)) {
      std::cerr << options.program << ": " << error << " (see --help)\n";
      return 2;
    }
  } catch (const std::bad_alloc&) {
    std::cerr << RunError(kHeapOverflow).ReportLine() << "\n";
    return kHeapOverflow;
  }
  if (options.help) {
    std::cout << UsageText(set, options.program);
    return 0;
  }
  if (options.version) {
    std::cout << version_line << "\n";
    return 0;
  }
  return std::nullopt;
}

std::string UsageText(OptionSet set, const std::string& program) {
  std::string text;
  if (set == OptionSet::kInstaller) {
    text = "Usage: " + program + " [options] [--] [letter]\n"
           "Installs QVR HST from QUIVER_R.HST in the current directory.\n"
           "The letter A-D pre-selects a main-menu entry (D quits at once).\n\n"
           "Options:\n";
  } else {
    text = "Usage: " + program + " [options]\n"
           "Converts SUPP\\QVR.P in the current directory into SUPP\\QVRHST.FON.\n\n"
           "Options:\n";
  }
  for (const OptionSpec& spec : kOptionTable)
    if (TakenBy(spec, set)) text += HelpLines(spec);
  return text;
}

}  // namespace qvr
