/*
 * Holds qvrtool's command table and the shared error reporters that give each failure its exit
 * code.
 */
#include "tool/tool.h"

#include <ostream>

#include "platform/quote.h"
#include "tool/tool_demo.h"
#include "tool/tool_list.h"
#include "tool/tool_pack.h"
#include "tool/tool_phonebook.h"
#include "tool/tool_protocols.h"
#include "tool/tool_settings.h"
#include "tool/tool_stand_in.h"

namespace qvr {

const std::vector<ToolCommand>& ToolCommands() {
  // A function-local static, built once on the first call and shared after that; its order is the
  // order the help lists and the order main matches names in.
  static const std::vector<ToolCommand> commands = {
      {"pack", "OUT FILE... [--into DIR]", "a master file from 1 to 10 files", PackCommand},
      {"list", "MASTER", "the member table of a master file", ListCommand},
      {"settings", "FILE", "the settings block of QVRHST.EXE or QVRFER.COM", SettingsCommand},
      {"protocols", "FILE | --write-default FILE",
       "a protocol list as a table, or the default list written", ProtocolsCommand},
      {"phonebook", "FILE", "an old (QVR.P) or new (QVRHST.FON) phone directory",
       PhonebookCommand},
      {"demo", "DIR", "a ready package to try the installer on", DemoCommand},
      {"stand-in", "FILE [ARG...]",
       "what the demo's QVRHST.EXE runs: the paths its settings block carries", StandInCommand},
  };
  return commands;
}

int UsageError(std::ostream& err, std::string_view command) {
  // Prints the usage of each entry whose name matches; an unknown name prints nothing but still
  // gives kToolRefused.
  for (const ToolCommand& c : ToolCommands())
    if (command == c.name) err << "usage: qvrtool " << c.name << " " << c.arguments << "\n";
  return kToolRefused;
}

int CannotRead(std::ostream& err, const std::string& path, const std::string& why) {
  err << "qvrtool: " << QuoteInput(path) << ": cannot read: " << why << "\n";
  return kToolRefused;
}

// CannotRead gives kToolRefused but CannotWrite gives kToolFailed, matching the help's exit codes:
// an unreadable input is 2, output that cannot be written is 1.
int CannotWrite(std::ostream& err, const std::string& path, const std::string& why) {
  err << "qvrtool: " << QuoteInput(path) << ": cannot write: " << why << "\n";
  return kToolFailed;
}

}  // namespace qvr
