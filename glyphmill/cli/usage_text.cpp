/*
 * Holds the help text that the command-line tool prints. It is built once as a namespace-scope
 * string from a fixed usage preamble, then the shared parameters help, then the text of commands,
 * options and exit codes.
 */
#include "glyphmill/cli/cli_arguments.h"
#include "glyphmill/startup/parameters_help.h"

namespace glyphmill::cli {

// The first raw literal is wrapped in std::string so that each + joins strings instead of adding
// pointers. kParametersHelp goes between the usage lines and the paragraph on languages and
// memory, so the preamble ends with a blank line. The defaults and ranges stated here, such as a
// hold-off of 1000 to 600000 ms with a default of 30000, are plain text and must be kept in step
// with the argument parsing by hand. The Chinese size names sit directly in the literal, so the
// printed bytes are those of the source file's encoding.
const std::string kUsage = std::string(R"(Usage: glyphmill-cli PARAMETERS [--memory RAM|FLASH] [--timeout MS] [--hold-off MS] COMMAND [ARGS]
       glyphmill-cli --help | --version

)") + kParametersHelp + R"(The language alone (KDXZ) will do for the commands that reach no printer: charsets, and
font-make, font-wrap and graphic without --download. The memory type defaults to FLASH (KDXC
and KDXE printers have FLASH only). --timeout sets how long a printer may take to start its
reply to a query, in milliseconds (default 2000, or ReplyTimeout in Config.ini). --hold-off
sets how long a printer may take no data in the middle of a download, as it does while it
writes its FLASH, in milliseconds from 1000 to 600000 (default 30000, or HoldOffTimeout in
Config.ini).

Commands:
  memory                          print the free bytes of the memory
  list [--json]                   one file per line: memory, name, type, size (tab-separated)
  delete NAME...                  delete the named files
  format                          format the memory
  test-print NAME [--text TEXT]   print a test label of one file
  download-ttf FILE [--name NAME] download a TrueType or OpenType font (name: 8 bytes at most,
                                  by default the file's title cut to fit)
  download-data FILE [--name NAME]
                                  download a data file as NAME.DAT (KDXZ)
  send FILE                       send the file's bytes as they are
  charsets [--json]               the character-set groups and sets the language offers for
                                  bitmap fonts, with the characters of each set in MBCS and in
                                  Unicode; --json prints an array of groups {"group", "name",
                                  "key", "sets": [{"position", "table", "name", "mbcs",
                                  "unicode"}]}, "key" being null for Asia (a fixed list)
  font-make --face FAMILY --group INDEX --set POSITION [FONT OPTIONS] OUTPUTS
                                  make a bitmap font of a character set from an installed font
  download-font FILE [--as-is]    download a bitmap font file unchanged (a saved font file); a
                                  file that is not a whole font saved for the language is
                                  refused unless --as-is is given
  font-wrap FILE [WRAP OPTIONS] OUTPUTS
                                  wrap the glyphs of a bitmap font file again into the
                                  language's font command
  graphic FILE [GRAPHIC OPTIONS] [--name NAME] OUTPUTS
                                  prepare a picture as a graphic of the language, as the
                                  graphic wizard does

font-make options:
  --face FAMILY                   an installed font family, such as "WenQuanYi Micro Hei"
  --style regular|bold|italic|bold-italic       (default regular)
  --size SIZE                     points: 8 9 10 11 12 14 16 18 20 22 24 26 28 36 48 72, or a
                                  Chinese size name: 初号 小初 一号 小一 二号 小二 三号 小三
                                  四号 小四 五号 小五 六号 小六 七号 八号 (default 12 points)
  --dpi N                         dots per inch (default 96): the font is N x points / 72 high
  --group INDEX --set POSITION    the character set: its group and its position in the group,
                                  as charsets lists them
  --encoding mbcs|unicode         default: Unicode for languages that take nothing else,
                                  else MBCS
  --range START-END               only the codes START to END (hexadecimal bytes, such as 20-7E)
                                  of an MBCS set of at most 256 characters
  --cell WIDTHxHEIGHT             fixed-pitch cell of 1 to 200 dots each (default 16x16)
  --proportional                  each glyph as wide as its advance, the cell the font's own
  --name NAME                     the font's name (default FONT; a for KDXE, whose names are
                                  one letter a to z; KDXA names its fonts A and the number)
  --id N                          the font number, 0 to 99, for languages that number fonts
                                  (KDXA; default 0)
  --underline, --strikeout        underlined or struck-out glyphs
  --subset FILE                   only the characters of the set that the UTF-8 text of FILE
                                  holds (not for KDXA and KDXE, which take whole sets)

font-wrap options: FILE is a font image (or a font saved for KDXZ, KDXT or KDXC, which
carries one and brings its encoding, cell and widths), or raw glyphs of one cell in the order
of a character set; for raw glyphs:
  --encoding mbcs|unicode         the encoding; without it only --preview is possible, with
                                  the glyphs in file order
  --group INDEX --set POSITION    the character set, whose count must be the file's glyphs
                                  (default 0 and 0)
  --cell WIDTHxHEIGHT             the cell of a glyph, 1 to 200 dots each (default 16x16)
 and for either:
  --name NAME, --id N             as for font-make

 OUTPUTS of font-make and font-wrap, at least one of:
  --output FILE                   save the font file: the stream exactly as it is downloaded
  --preview DIR                   write the preview pages as DIR/page-001.png, page-002.png,
                                  ...: 16 x 16 cells each, one dot per pixel
  --download                      download the font into the printer's memory
 Progress goes to standard error: rendering, then sending.

graphic options (each as the wizard starts when not given):
  --rotate 0|90|180|270           turn the picture clockwise (default 0)
  --size WIDTHxHEIGHT             scale the turned picture to 1 to 9999 dots a side
  --percent P                     or scale both sides by P percent (default: its own size)
  --method otsu|threshold|dither  how the picture becomes black and white (default otsu)
  --threshold N                   the level of --method threshold, 0 to 255 (default 128):
                                  grey above it is white
  --format BMP|GRF|PNG|PCX        a download format the language offers (default its first:
                                  BMP for KDXZ, KDXT and KDXA, PCX for KDXC and KDXE)
  --name NAME                     the image's name, 8 bytes at most (default the file's title
                                  upper-cased and cut to fit)
 OUTPUTS of graphic, at least one of:
  --output FILE                   save the command stream the language's module builds
  --preview FILE.png              write the black-and-white picture as a PNG file
  --download                      download the graphic into the printer's memory

Options anywhere on the line:
  --help, -h                      print this text
  --version                       print the program's version

Exit codes: 0 done, 1 printer or link failure (or a file that cannot be written), 2 bad usage.
)";

}  // namespace glyphmill::cli
