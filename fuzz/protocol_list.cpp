// A protocol list SUPP\QVRPROTS.LST from outside bytes: qvrtool's protocols printer, and the
// shared Real48 decoder on every factor the entries hold.
#include <cstring>

#include "formats/protocol_list.h"
#include "formats/real48.h"
#include "fuzz/fuzz_support.h"
#include "tool/tool_protocols.h"

namespace qvr::fuzz {
namespace {

// Every Real48 with an exponent is a double exactly, so it encodes back to its own bytes.
void CheckFactors(const std::string& list) {
  for (size_t at = 0; at + kProtocolEntrySize <= list.size(); at += kProtocolEntrySize) {
    ProtocolEntry entry;
    std::memcpy(&entry, list.data() + at, sizeof entry);
    const Real48 factor{entry.Factor};
    if (factor.bytes[0] != 0)
      Check(EncodeReal48(DecodeReal48(factor)) == factor, "a factor decodes exactly");
  }
}

void PrintList(const std::string& list) {
  const std::string path = FreshDir("print") + "/QVRPROTS.LST";
  WriteFile(path, list);
  NullStream out, err;
  ProtocolsCommand({path}, out, err);
}

}  // namespace
}  // namespace qvr::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qvr::fuzz;
  const std::string list = AsText(data, size);
  CheckFactors(list);
  PrintList(list);
  return 0;
}
