#include "platform/dos_names.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string_view>

#include "platform/ascii.h"

namespace qvr {
namespace {

// The characters of a machine name that can stay in an alias, upper-cased.
std::string AliasChars(std::string_view text) {
  std::string kept;
  for (char c : text) {
    c = UpperAscii(c);
    if (IsDosNameChar(c)) kept += c;
  }
  return kept;
}

std::string JoinName(const std::string& base, const std::string& ext) {
  return ext.empty() ? base : base + "." + ext;
}

// The names of one directory given so far, and for each alias stem the tail to try next:
// every tail below it is taken already, so that a directory of thousands of like names is
// named in one pass rather than trying ~1, ~2, ... again for each of them.
struct NamesTaken {
  std::set<std::string> names;
  std::map<std::string, long> next_tail;
};

// The first `NAME~N.EXT` not yet taken; empty when even the longest tail finds none.
std::string MakeAlias(const std::string& host_name, NamesTaken& taken) {
  // Leading dots mark hidden machine files; they are no part of the name.
  std::string_view rest(host_name);
  rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of('.')));
  size_t dot = rest.rfind('.');
  std::string base = AliasChars(rest.substr(0, dot));
  std::string ext = dot == std::string_view::npos ? "" : AliasChars(rest.substr(dot + 1));
  ext = ext.substr(0, 3);
  // The alias is made of no more than the first 6 characters of the base (a tail takes 2 or
  // more of the 8), the tail and the extension.
  long& next = taken.next_tail.try_emplace(base.substr(0, 6) + "." + ext, 1).first->second;
  for (long n = next;; ++n) {
    std::string tail = "~" + std::to_string(n);
    if (tail.size() > 8) return "";
    std::string alias = JoinName(base.substr(0, 8 - tail.size()) + tail, ext);
    if (taken.names.insert(alias).second) {
      next = n + 1;
      return alias;
    }
  }
}

}  // namespace

namespace {

// Every path a program names goes through these characters, so they are a table.
constexpr std::array<bool, 256> kDosNameChars = [] {
  std::array<bool, 256> table{};
  for (char c = 'A'; c <= 'Z'; ++c) table[static_cast<unsigned char>(c)] = true;
  for (char c = '0'; c <= '9'; ++c) table[static_cast<unsigned char>(c)] = true;
  for (char c : std::string_view("!#$%&'()-@^_`{}~")) table[static_cast<unsigned char>(c)] = true;
  return table;
}();

}  // namespace

bool IsDosNameChar(char c) { return kDosNameChars[static_cast<unsigned char>(c)]; }

bool IsDosName(std::string_view name) {
  std::string upper = UpperAscii(name);
  size_t dot = upper.find('.');
  std::string base = upper.substr(0, dot);
  std::string ext = dot == std::string::npos ? "" : upper.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  if (dot != std::string::npos && ext.empty()) return false;
  return std::all_of(base.begin(), base.end(), IsDosNameChar) &&
         std::all_of(ext.begin(), ext.end(), IsDosNameChar);
}

bool CanonicalDosName(const std::string& text, bool wildcards, std::string& name) {
  // Every name of every path a program gives comes through here: no copies on the way.
  size_t dot = text.find('.');
  std::string_view base = std::string_view(text).substr(0, dot);
  std::string_view ext = dot == std::string::npos ? "" : std::string_view(text).substr(dot + 1);
  if (base.empty() || ext.find('.') != std::string_view::npos) return false;
  for (std::string_view part : {base, ext}) {
    for (char c : part) {
      c = UpperAscii(c);
      bool wildcard = c == '*' || c == '?';
      if (!IsDosNameChar(c) && !(wildcards && wildcard)) return false;
    }
  }
  name = JoinName(UpperAscii(base.substr(0, 8)), UpperAscii(ext.substr(0, 3)));
  return true;
}

std::vector<std::string> AssignDosNames(const std::vector<std::string>& sorted_host_names) {
  std::vector<std::string> names(sorted_host_names.size());
  NamesTaken taken;
  // Real names first, so that no alias can take the name of an entry further down.
  for (size_t i = 0; i < names.size(); ++i) {
    if (!IsDosName(sorted_host_names[i])) continue;
    std::string plain = UpperAscii(sorted_host_names[i]);
    if (taken.names.insert(plain).second) names[i] = plain;
  }
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i].empty()) names[i] = MakeAlias(sorted_host_names[i], taken);
  }
  return names;
}

std::string FindTemplate(const std::string& pattern) {
  std::string find_template(11, ' ');
  auto fill = [&](std::string_view part, size_t offset, size_t width) {
    for (size_t i = 0; i < part.size() && i < width; ++i) {
      if (part[i] == '*') {
        find_template.replace(offset + i, width - i, width - i, '?');
        return;
      }
      find_template[offset + i] = part[i];
    }
  };
  size_t dot = pattern.find('.');
  fill(std::string_view(pattern).substr(0, dot), 0, 8);
  if (dot != std::string::npos) fill(std::string_view(pattern).substr(dot + 1), 8, 3);
  return find_template;
}

bool MatchesTemplate(const std::string& find_template, const std::string& dos_name) {
  // "." and ".." are whole base names; every other name splits at its dot.
  bool dot_entry = dos_name == "." || dos_name == "..";
  size_t dot = dot_entry ? std::string::npos : dos_name.find('.');
  std::string padded(11, ' ');
  std::string base = dos_name.substr(0, dot);
  std::string ext = dot == std::string::npos ? "" : dos_name.substr(dot + 1);
  padded.replace(0, std::min<size_t>(base.size(), 8), base.substr(0, 8));
  padded.replace(8, std::min<size_t>(ext.size(), 3), ext.substr(0, 3));
  for (size_t i = 0; i < 11; ++i) {
    if (find_template[i] != '?' && find_template[i] != padded[i]) return false;
  }
  return true;
}

}  // namespace qvr
