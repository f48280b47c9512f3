#include "tool/member_names.h"

#include <algorithm>

#include "formats/master_table.h"
#include "platform/dos_names.h"
#include "platform/quote.h"
#include "tool/tool.h"

namespace qvr {

namespace {

// The folders the install flow makes in the install directory before any member.
constexpr const char* kInstallerFolders[] = {"SUPP", "LOGS"};

// The steps of a name between its backslashes (DOS takes a slash as one too).
std::vector<std::string> Steps(const std::string& name) {
  std::vector<std::string> steps;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = std::min(name.find_first_of("\\/", start), name.size());
    steps.push_back(name.substr(start, end - start));
    start = end + 1;
  }
  return steps;
}

// A relative DOS path of 8.3 names joined by backslashes, nothing for DOS to cut or drop.
bool IsDosPath(const std::string& path) {
  if (path.find('/') != std::string::npos) return false;
  std::vector<std::string> steps = Steps(path);
  return std::all_of(steps.begin(), steps.end(), IsDosName);
}

bool IsInstallerFolder(const std::string& folder) {
  return std::any_of(std::begin(kInstallerFolders), std::end(kInstallerFolders),
                     [&](const char* made) { return folder == made; });
}

}  // namespace

bool DosCanCreate(const std::string& name) {
  // A name that ends in a backslash is a folder, not a file.
  if (name.empty() || name.back() == '\\' || name.back() == '/') return false;
  std::string last;
  for (const std::string& step : Steps(name)) {
    std::string canonical;
    if (!step.empty() && step != "." && !CanonicalDosName(step, false, canonical)) return false;
    if (!step.empty()) last = step;
  }
  return last != ".";
}

std::string MemberTarget(const std::string& name) {
  std::string target;
  for (const std::string& step : Steps(name)) {
    std::string canonical;
    if (step.empty() || step == "." || !CanonicalDosName(step, false, canonical)) continue;
    target += (target.empty() ? "" : "\\") + canonical;
  }
  return target;
}

std::string FolderNameProblem(const std::string& name) {
  std::string target = MemberTarget(name);
  if (!IsInstallerFolder(target)) return "";
  return "is the folder " + target + " that the installer makes: no file can take its name";
}

std::vector<std::string> MemberNameNotes(const std::string& name) {
  std::vector<std::string> notes;
  if (!IsDosPath(name))
    notes.push_back("name \"" + QuoteInput(name) + "\" is not a strict DOS 8.3 name");
  std::string target = MemberTarget(name);
  size_t folder_end = target.rfind('\\');
  if (folder_end != std::string::npos && !IsInstallerFolder(target.substr(0, folder_end))) {
    notes.push_back("folder " + QuoteInput(target.substr(0, folder_end)) +
                    " is not made by the installer (only SUPP and LOGS are): the install stops "
                    "there unless it is in the install directory already");
  }
  if (target == kInstallerFileName)
    notes.push_back("the installer copies itself over it when it installs into another directory");
  return notes;
}

}  // namespace qvr
