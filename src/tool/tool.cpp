#include "tool/tool.h"

#include "tool/tool_pack.h"

namespace qvr {

const std::vector<ToolCommand>& ToolCommands() {
  static const std::vector<ToolCommand> commands = {
      {"pack", "qvrtool pack OUT FILE... [--into DIR]", PackCommand},
      {"list", "qvrtool list MASTER", ListCommand},
  };
  return commands;
}

}  // namespace qvr
