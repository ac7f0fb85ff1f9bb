// The options of glyphmill-cli's graphic command: the turn, the size in dots or percent, the
// black-and-white method and its threshold, the format, and the results it shares with the
// font commands (--output, --preview, --download).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "glyphmill/cli/cli_arguments.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace glyphmill::cli {

class GraphicOptions {
public:
    GraphicOptions(CLI::App &app, GraphicArguments &graphic);

    // Reads the values kept as text into the arguments, the results from where the font
    // options keep them. UsageError for a value outside its range, naming the option.
    void finish(const BitmapFontArguments &results);

    // UsageError when a graphic option stands with another command, or the graphic command
    // lacks a result or mixes --size and --percent, or has --threshold without --method threshold.
    void check(const std::string &command) const;

    // A graphic's size as --size gives it, WIDTHxHEIGHT of 1 to 9999 dots each, and its form
    // as the refusal names it. The option itself is the font commands' (their point size).
    static std::optional<CellDots> ReadSize(std::string_view text);
    static constexpr char kSizeForm[] = "a size WIDTHxHEIGHT of 1 to 9999 dots each (640x480)";

    // Whether a result option (--output, --preview, --download) goes with the graphic command too.
    static bool TakesResult(const std::string &option);

private:
    GraphicArguments &graphic_;
    CLI::Option *rotate_, *size_, *percent_, *method_, *threshold_, *format_;
    std::string rotateText_, percentText_, methodText_, thresholdText_, formatText_;
};

}  // namespace glyphmill::cli
