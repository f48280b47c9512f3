#include "tool/tool.h"

#include "tool/tool_demo.h"
#include "tool/tool_pack.h"
#include "tool/tool_phonebook.h"
#include "tool/tool_protocols.h"
#include "tool/tool_settings.h"
#include "tool/tool_stand_in.h"

namespace qvr {

const std::vector<ToolCommand>& ToolCommands() {
  static const std::vector<ToolCommand> commands = {
      {"pack", "qvrtool pack OUT FILE... [--into DIR]", PackCommand},
      {"list", "qvrtool list MASTER", ListCommand},
      {"settings", "qvrtool settings FILE", RunSettingsCommand},
      {"protocols", "qvrtool protocols FILE | --write-default FILE", RunProtocolsCommand},
      {"phonebook", "qvrtool phonebook FILE    (old SUPP\\QVR.P or new SUPP\\QVRHST.FON)",
       RunPhonebookCommand},
      {"demo", "qvrtool demo DIR", DemoCommand},
      {"stand-in", "qvrtool stand-in FILE [ARG...]   (what the demo's QVRHST.EXE runs)",
       StandInCommand},
  };
  return commands;
}

}  // namespace qvr
