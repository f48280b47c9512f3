#include "tool/tool.h"

#include "tool/tool_settings.h"

namespace qvr {

const std::vector<ToolCommand>& ToolCommands() {
  static const std::vector<ToolCommand> commands = {
      {"settings", "qvrtool settings FILE   the settings block of QVRHST.EXE or QVRFER.COM", RunSettingsCommand},
  };
  return commands;
}

}  // namespace qvr
