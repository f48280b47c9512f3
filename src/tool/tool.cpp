#include "tool/tool.h"

namespace qvr {

const std::vector<ToolCommand>& ToolCommands() {
  static const std::vector<ToolCommand> commands = {};
  return commands;
}

}  // namespace qvr
