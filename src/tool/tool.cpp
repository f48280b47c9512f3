#include "tool/tool.h"

#include "tool/tool_settings.h"

namespace qvr {

const std::vector<ToolCommand>& ToolCommands() {
  static const std::vector<ToolCommand> commands = {
      {"settings", "qvrtool settings FILE   a settings block, field by field", RunSettingsCommand},
  };
  return commands;
}

}  // namespace qvr
