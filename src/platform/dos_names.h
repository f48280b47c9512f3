#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

/// Whether a character may stand in a DOS file name as DOS shows it: upper-case letters,
/// digits and the punctuation DOS allows. Lower case, blanks, dots and bytes from 80h are
/// not: a machine name holding them is shown under an alias.
bool IsDosNameChar(char c);

/// Whether a name is a valid 8.3 DOS name as it stands, in any case: one to eight name
/// characters, then optionally a dot and one to three more.
bool IsDosName(std::string_view name);

/// The DOS form of one path component a program gives: upper-cased, the base cut to 8
/// characters and the extension to 3, as DOS reads a longer name. False for a character DOS
/// forbids in names, for `*` and `?` unless `wildcards`, for several dots or an empty base.
bool CanonicalDosName(const std::string& text, bool wildcards, std::string& name);

/// The DOS names of the entries of one machine directory, given its machine names in sorted
/// order: a machine name that is a valid 8.3 name in some case keeps it (upper-cased, the
/// first one in sorted order when several differ only in case), every other one gets a
/// `NAME~N.EXT` alias that no other entry is called. Sorted input makes the aliases the
/// same on every run.
std::vector<std::string> AssignDosNames(const std::vector<std::string>& sorted_host_names);

/// A find pattern as DOS compares it: base and extension padded with blanks to 8 and 3
/// characters (11 in all), each `*` turned into `?` up to the end of its part. A pattern
/// without a dot therefore has a blank extension and finds only names without one ("*"
/// finds what "*." finds); "*.*" finds every name.
std::string FindTemplate(const std::string& pattern);

/// Whether a DOS name (or "." / "..") matches a template of FindTemplate: `?` takes any
/// character, the padding blank included.
bool MatchesTemplate(const std::string& find_template, const std::string& dos_name);

}  // namespace qvr
