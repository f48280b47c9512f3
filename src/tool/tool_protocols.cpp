#include "tool/tool_protocols.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/cp437.h"
#include "platform/host_file.h"
#include "formats/real48.h"
#include "formats/protocol_list.h"

namespace qvr {
namespace {

template <int N>
std::string Shown(const PString<N>& field) {
  return Cp437StringToUtf8(field.Text());
}

void PrintEntry(int row, const ProtocolEntry& entry) {
  std::ostringstream factor;
  factor << DecodeReal48(Real48{entry.Factor});
  std::string flags;
  for (uint8_t flag : entry.Flags) flags += (flags.empty() ? "" : " ") + std::to_string(flag);
  std::string name = Shown(entry.Name);
  char head[96];
  std::snprintf(head, sizeof head, "%3d  %-13s  %-7s  %s  ", row, name.c_str(),
                factor.str().c_str(), flags.c_str());
  std::cout << head << "S: " << Shown(entry.SendCommand) << "\n"
            << std::string(46, ' ') << "R: " << Shown(entry.ReceiveCommand) << "\n";
  if (entry.AuxText.Length() > 0)
    std::cout << std::string(46, ' ') << "A: " << Shown(entry.AuxText) << "\n";
}

int PrintList(const std::string& path) {
  std::string bytes, why;
  if (!ReadHostFile(path, bytes, why)) {
    std::cerr << "qvrtool: cannot read " << path << ": " << why << "\n";
    return 2;
  }
  if (bytes.size() % kProtocolEntrySize != 0) {
    std::cerr << "qvrtool: " << path << ": size " << bytes.size() << " is not a multiple of "
              << kProtocolEntrySize << " bytes\n";
    return 2;
  }
  size_t count = bytes.size() / kProtocolEntrySize;
  std::cout << path << ": " << count << " protocol entries\n\n"
            << "Row  Name           Factor   Flags 1-8        Send (S) / receive (R) command\n";
  for (size_t i = 0; i < count; ++i) {
    ProtocolEntry entry;
    std::copy_n(bytes.data() + i * kProtocolEntrySize, kProtocolEntrySize,
                reinterpret_cast<char*>(&entry));
    PrintEntry(static_cast<int>(i + 1), entry);
  }
  return 0;
}

int WriteDefaultList(const std::string& path) {
  const ProtocolList list = DefaultProtocolList();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(list.data()), sizeof(ProtocolList));
  out.close();
  if (!out) {
    std::cerr << "qvrtool: cannot write " << path << "\n";
    return 1;
  }
  std::cout << "wrote " << path << " (" << kProtocolCount << " entries, " << sizeof(ProtocolList)
            << " bytes)\n";
  return 0;
}

}  // namespace

int RunProtocolsCommand(const std::vector<std::string>& args) {
  if (args.size() == 1 && args[0] != "--write-default") return PrintList(args[0]);
  if (args.size() == 2 && args[0] == "--write-default") return WriteDefaultList(args[1]);
  std::cerr << "usage: qvrtool protocols FILE | qvrtool protocols --write-default FILE\n";
  return 2;
}

}  // namespace qvr
