#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qvr {

/// The Unicode character that code page 437 shows for a byte, the control range included
/// (01h a smiling face, 11h a left triangle); code 0 shows as a blank.
char32_t Cp437ToUnicode(uint8_t code);
/// The UTF-8 form of one code page 437 byte.
std::string Cp437ToUtf8(uint8_t code);
/// A string of code page 437 bytes as UTF-8.
std::string Cp437StringToUtf8(const std::string& text);
/// The code page 437 byte of a Unicode character, if it has one (ASCII maps to itself).
std::optional<uint8_t> UnicodeToCp437(char32_t ch);
/// Decodes one UTF-8 character at `pos` and moves `pos` past it. Nothing, with `pos` left
/// where it was, when the bytes there are no valid UTF-8: a stray or missing continuation
/// byte, an overlong form, a surrogate, or a value beyond U+10FFFF.
std::optional<char32_t> DecodeUtf8(std::string_view text, size_t& pos);

}  // namespace qvr
