#include "platform/terminal_look.h"

#include <array>

#include "platform/cp437.h"

namespace qvr {
namespace {

// The PC orders its colours blue-green-red, the terminal red-green-blue.
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The nearest ASCII character of the code page 437 glyphs outside ASCII, 16 to a line: the
// control range (00h-1Fh), then 80h-FFh. Frames become + - | and =, blocks #; what has no
// likeness in ASCII (a fraction) becomes ?.
constexpr char kAsciiLow[] =
    " oo****o#o#*****"   // 00h  ☺☻♥♦♣♠•◘○◙♂♀♪♫☼
    "><|!PS-|^v><L-^v";  // 10h ►◄↕‼¶§▬↨↑↓→←∟↔▲▼
constexpr char kAsciiHigh[] =
    "CueaaaaceeeiiiAA"   // 80h ÇüéâäàåçêëèïîìÄÅ
    "EaAooouuyOUcLYPf"   // 90h ÉæÆôöòûùÿÖÜ¢£¥₧ƒ
    "aiounNao?--?" "?!<>"  // A0h áíóúñÑªº¿⌐¬½¼¡«» (in two, or ??! were a trigraph)
    "###|++++++|+++++"   // B0h ░▒▓│┤╡╢╖╕╣║╗╝╜╛┐
    "++++-++++++++=++"   // C0h └┴┬├─┼╞╟╚╔╩╦╠═╬╧
    "+++++++++++#####"   // D0h ╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀
    "asGpSsutFOOd8fen"   // E0h αßΓπΣσµτΦΘΩδ∞φε∩
    "=+><()/~o..vn2# ";  // F0h ≡±≥≤⌠⌡÷≈°∙·√ⁿ²■ and the fixed blank
constexpr char kAsciiOfHouse = '^';  // 7Fh ⌂
static_assert(sizeof kAsciiLow == 0x20 + 1 && sizeof kAsciiHigh == 0x80 + 1);

// The glyphs that the terminal's line-drawing set has, by the VT100 letter of each.
struct LineShape {
  uint8_t code;
  char letter;
};
constexpr LineShape kLineShapes[] = {
    {0x04, '`'}, {0x07, '~'}, {0x10, '+'}, {0x11, ','},  // ♦ • ► ◄
    {0x18, '-'}, {0x19, '.'}, {0x1A, '+'}, {0x1B, ','},  // ↑ ↓ → ←
    {0x1C, 'm'}, {0x1E, '-'}, {0x1F, '.'}, {0x9C, '}'},  // ∟ ▲ ▼ £
    {0xB0, 'h'}, {0xB1, 'a'}, {0xB2, 'a'}, {0xB3, 'x'},  // ░ ▒ ▓ │
    {0xB4, 'u'}, {0xB5, 'u'}, {0xB6, 'u'}, {0xB7, 'k'},  // ┤ ╡ ╢ ╖
    {0xB8, 'k'}, {0xB9, 'u'}, {0xBA, 'x'}, {0xBB, 'k'},  // ╕ ╣ ║ ╗
    {0xBC, 'j'}, {0xBD, 'j'}, {0xBE, 'j'}, {0xBF, 'k'},  // ╝ ╜ ╛ ┐
    {0xC0, 'm'}, {0xC1, 'v'}, {0xC2, 'w'}, {0xC3, 't'},  // └ ┴ ┬ ├
    {0xC4, 'q'}, {0xC5, 'n'}, {0xC6, 't'}, {0xC7, 't'},  // ─ ┼ ╞ ╟
    {0xC8, 'm'}, {0xC9, 'l'}, {0xCA, 'v'}, {0xCB, 'w'},  // ╚ ╔ ╩ ╦
    {0xCC, 't'}, {0xCD, 'q'}, {0xCE, 'n'}, {0xCF, 'v'},  // ╠ ═ ╬ ╧
    {0xD0, 'v'}, {0xD1, 'w'}, {0xD2, 'w'}, {0xD3, 'm'},  // ╨ ╤ ╥ ╙
    {0xD4, 'm'}, {0xD5, 'l'}, {0xD6, 'l'}, {0xD7, 'n'},  // ╘ ╒ ╓ ╫
    {0xD8, 'n'}, {0xD9, 'j'}, {0xDA, 'l'}, {0xDB, '0'},  // ╪ ┘ ┌ █
    {0xDC, '0'}, {0xDD, '0'}, {0xDE, '0'}, {0xDF, '0'},  // ▄ ▌ ▐ ▀
    {0xE3, '{'}, {0xF1, 'g'}, {0xF2, 'z'}, {0xF3, 'y'},  // π ± ≥ ≤
    {0xF8, 'f'}, {0xF9, '~'}, {0xFA, '~'},               // ° ∙ ·
};

constexpr std::array<PlainGlyph, 256> MakePlainGlyphs() {
  std::array<PlainGlyph, 256> glyphs{};
  for (int code = 0; code < 256; ++code) {
    char ascii = code < 0x20    ? kAsciiLow[code]
                 : code < 0x7F  ? static_cast<char>(code)
                 : code == 0x7F ? kAsciiOfHouse
                                : kAsciiHigh[code - 0x80];
    glyphs[code] = PlainGlyph{0, ascii};
  }
  for (const LineShape& shape : kLineShapes) glyphs[shape.code].line_drawing = shape.letter;
  return glyphs;
}

constexpr std::array<PlainGlyph, 256> kPlainGlyphs = MakePlainGlyphs();

// The glyph part of a cell's look.
void SetGlyph(CellLook& look, uint8_t ch, Charset charset) {
  if (charset == Charset::kUnicode) {
    look.glyph = Cp437ToUnicode(ch);
    return;
  }
  look.glyph = static_cast<unsigned char>(kPlainGlyphs[ch].ascii);
  look.line_drawing = kPlainGlyphs[ch].line_drawing;
}

CellLook MonoLook(uint8_t ch, uint8_t attr, Charset charset) {
  CellLook look;
  SetGlyph(look, ch, charset);
  int foreground = attr & 0x07;
  int background = (attr >> 4) & 0x07;
  bool bright = (attr & 0x08) != 0;
  look.blink = (attr & 0x80) != 0;
  if (foreground == 0 && background == 7) {
    look.reverse = true;
  } else if (foreground == 0 && background == 0) {
    // The monochrome adapter shows nothing of a black-on-black cell.
    look.glyph = U' ';
    look.line_drawing = 0;
    look.blink = false;
    return look;
  } else if (foreground == 1) {
    look.underline = true;
  }
  look.bold = bright;
  return look;
}

CellLook ColourLook(uint8_t ch, uint8_t attr, Palette palette, Charset charset) {
  CellLook look;
  SetGlyph(look, ch, charset);
  look.coloured = true;
  bool bright = (attr & 0x08) != 0;
  look.foreground = kAnsiOfPc[attr & 0x07];
  if (bright && palette == Palette::kColours16) look.foreground += 8;
  look.bold = bright && palette != Palette::kColours16;
  look.background = kAnsiOfPc[(attr >> 4) & 0x07];
  look.blink = (attr & 0x80) != 0;
  return look;
}

}  // namespace

Charset CharsetOfCodeset(std::string_view codeset) {
  std::string name;
  for (char c : codeset) {
    if (c != '-' && c != '_') name += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return name == "utf8" ? Charset::kUnicode : Charset::kPlain;
}

PlainGlyph PlainGlyphOf(uint8_t code) { return kPlainGlyphs[code]; }

CellLook LookOf(uint8_t ch, uint8_t attr, bool monochrome_page, Palette palette,
                Charset charset) {
  if (monochrome_page || palette == Palette::kMono) return MonoLook(ch, attr, charset);
  return ColourLook(ch, attr, palette, charset);
}

namespace {

// The page's lines in the nearest ASCII, trailing blanks cut.
std::string PlainText(const TextPage& page) {
  std::string text;
  for (int row = 1; row <= TextPage::kRows; ++row) {
    std::string line;
    for (int col = 1; col <= TextPage::kCols; ++col)
      line += kPlainGlyphs[page.CharAt(col, row)].ascii;
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + '\n';
  }
  return text;
}

}  // namespace

std::string ScrollbackText(const TextPage& page, Charset charset) {
  std::string text = charset == Charset::kUnicode ? page.ToText() : PlainText(page);
  // Every line ends in a line feed, so an empty last line is a second one in a row.
  while (text.ends_with("\n\n")) text.pop_back();
  if (text == "\n") text.clear();
  return text;
}

}  // namespace qvr
