#include "tool/tool.h"

#include "tool/tool_phonebook.h"
#include "tool/tool_protocols.h"

namespace qvr {

const std::vector<ToolCommand>& ToolCommands() {
  static const std::vector<ToolCommand> commands = {
      {"protocols", "qvrtool protocols FILE | --write-default FILE", RunProtocolsCommand},
      {"phonebook", "qvrtool phonebook FILE    (old SUPP\\QVR.P or new SUPP\\QVRHST.FON)",
       RunPhonebookCommand},
  };
  return commands;
}

}  // namespace qvr
