#include "platform/options.h"

#include <cctype>
#include <cstdlib>
#include <iostream>

#include "platform/host_file.h"

namespace qvr {
namespace {

bool ReadScriptFile(const std::string& path, std::string& text, std::string& error) {
  std::string why;
  if (ReadHostFile(path, text, why)) return true;
  error = "cannot read key script file '" + path + "': " + why;
  return false;
}

bool ParseDrive(const std::string& value, Options& options, std::string& error) {
  if (value.size() < 3 || value[1] != '=' || !std::isalpha(static_cast<unsigned char>(value[0]))) {
    error = "--drive wants X=DIR, got '" + value + "'";
    return false;
  }
  options.drives[static_cast<char>(std::toupper(static_cast<unsigned char>(value[0])))] =
      value.substr(2);
  return true;
}

bool ParseLastDrive(const std::string& value, Options& options, std::string& error) {
  if (value.size() != 1 || !std::isalpha(static_cast<unsigned char>(value[0]))) {
    error = "--lastdrive wants a drive letter, got '" + value + "'";
    return false;
  }
  options.lastdrive = static_cast<char>(std::toupper(static_cast<unsigned char>(value[0])));
  return true;
}

// Applies one option that takes a value; false when the name is not such an option.
bool ApplyValueOption(const std::string& name, const std::string& value, OptionSet set,
                      Options& options, std::string& error, bool& ok) {
  ok = true;
  bool installer = set == OptionSet::kInstaller;
  if (name == "--drive" && installer) {
    ok = ParseDrive(value, options, error);
  } else if (name == "--lastdrive" && installer) {
    ok = ParseLastDrive(value, options, error);
  } else if (name == "--keys") {
    std::string script = value;
    if (!value.empty() && value[0] == '@') ok = ReadScriptFile(value.substr(1), script, error);
    options.keys = script;
    options.headless = true;
  } else if (name == "--screen") {
    options.screen_file = value;
  } else if (name == "--screen-raw") {
    options.screen_raw_file = value;
  } else if (name == "--printer") {
    options.printer = value;
  } else if (name == "--run-with" && installer) {
    options.run_with = value;
  } else {
    return false;
  }
  return true;
}

// Flags take no value; returns false when the name is not a flag.
bool ApplyFlag(const std::string& name, Options& options) {
  if (name == "--mono") options.mono = true;
  else if (name == "--headless") options.headless = true;
  else if (name == "--help") options.help = true;
  else if (name == "--version") options.version = true;
  else return false;
  return true;
}

bool IsValueOption(const std::string& name) {
  static const char* const kValueOptions[] = {"--drive",      "--lastdrive", "--keys",
                                              "--screen",     "--screen-raw", "--printer",
                                              "--run-with"};
  for (const char* option : kValueOptions)
    if (name == option) return true;
  return false;
}

// Takes the option at argv[i] (and its value, moving i on); false with `error` set on a fault.
bool ParseOption(int argc, char** argv, int& i, OptionSet set, Options& options,
                 std::string& error) {
  std::string arg = argv[i], name = arg, value;
  bool inline_value = false;
  if (auto eq = arg.find('='); eq != std::string::npos) {
    name = arg.substr(0, eq);
    value = arg.substr(eq + 1);
    inline_value = true;
  }
  if (!inline_value && ApplyFlag(name, options)) return true;
  if (inline_value && ApplyFlag(name, options)) {
    error = name + " takes no value";
    return false;
  }
  if (!IsValueOption(name)) {
    error = "unknown option " + name;
    return false;
  }
  if (!inline_value) {
    if (i + 1 >= argc) {
      error = "option " + name + " needs a value";
      return false;
    }
    value = argv[++i];
  }
  bool ok = true;
  if (!ApplyValueOption(name, value, set, options, error, ok)) {
    error = "unknown option " + name;
    return false;
  }
  return ok;
}

}  // namespace

bool ParseOptions(int argc, char** argv, OptionSet set, Options& options, std::string& error) {
  const char* no_color = std::getenv("NO_COLOR");
  if (no_color && *no_color) options.mono = true;
  if (argc > 0) {
    options.program = argv[0];
    if (auto slash = options.program.find_last_of('/'); slash != std::string::npos)
      options.program.erase(0, slash + 1);
  }
  bool options_ended = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--" && !options_ended) {
      options_ended = true;
    } else if (options_ended || arg.rfind("--", 0) != 0) {
      options.arguments.push_back(arg);
    } else if (!ParseOption(argc, argv, i, set, options, error)) {
      return false;
    }
  }
  return true;
}

std::optional<int> StartCommandLine(int argc, char** argv, OptionSet set,
                                    const std::string& version_line, Options& options) {
  std::string error;
  if (!ParseOptions(argc, argv, set, options, error)) {
    std::cerr << options.program << ": " << error << " (see --help)\n";
    return 2;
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
    text = "Usage: " + program + " [options] [letter]\n"
           "Installs QVR HST from QUIVER_R.HST in the current directory.\n"
           "The letter A-D pre-selects a main-menu entry (D quits at once).\n\n"
           "Options:\n"
           "  --drive X=DIR     map DOS drive X to a machine directory (repeatable;\n"
           "                    default: C is the current directory)\n"
           "  --lastdrive X     the last drive letter DOS reports (default E or the\n"
           "                    highest mapped letter)\n"
           "  --printer TARGET  where printed lines go: a file (appended) or |command\n"
           "                    (default: the file QVRINST.PRN in the current directory)\n"
           "  --run-with CMD    start programs as CMD HOSTPATH ARGS\n";
  } else {
    text = "Usage: " + program + " [options]\n"
           "Converts SUPP\\QVR.P in the current directory into SUPP\\QVRHST.FON.\n\n"
           "Options:\n";
  }
  text +=
      "  --mono            monochrome display (also when NO_COLOR is set)\n"
      "  --keys SCRIPT     take keys from a key script (@FILE reads it from a file);\n"
      "                    implies --headless\n"
      "  --headless        no terminal: the screen lives only in memory\n"
      "  --screen FILE     write the final screen as UTF-8 text to FILE\n"
      "  --screen-raw FILE write the final screen as its 4000 raw bytes to FILE\n"
      "  --help            show this text\n"
      "  --version         show the version\n";
  return text;
}

}  // namespace qvr
