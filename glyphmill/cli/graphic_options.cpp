/*
 * Registers the graphic command's options with the CLI11 app as plain text and turns them into
 * GraphicArguments afterwards. The constructor adds the options except --size, which the font
 * options already register and which is only looked up here. finish parses each given text with
 * its range check and copies the shared result options from the font arguments; check must run
 * after finish, because it reads the parsed size, method and results to refuse options of another
 * command or combinations the wizard would not take.
 */
#include "glyphmill/cli/graphic_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>

#include "glyphmill/cli/option_values.h"
#include "glyphmill/dialogs/graphics/graphic_sizes.h"

namespace glyphmill::cli {
namespace {

// The position in this list is the method index the storage page takes.
constexpr const char *kMethods[] = {"otsu", "threshold", "dither"};

// The largest percent a size field takes.
constexpr int kMaxPercent = 9999999;

// For --rotate given "45" this throws "--rotate: '45' is not an angle (0, 90, 180, 270)".
[[noreturn]] void Refuse(const CLI::Option *option, const std::string &text, const std::string &what) {
    throw UsageError{option->get_name() + ": '" + text + "' is not " + what};
}

}  // namespace

GraphicOptions::GraphicOptions(CLI::App &app, GraphicArguments &graphic) : graphic_(graphic) {
    rotate_ = app.add_option("--rotate", rotateText_);
    // --size is looked up, not added, because the font options registered it; here its text is
    // read as a graphic size.
    size_ = app.get_option("--size");
    percent_ = app.add_option("--percent", percentText_);
    method_ = app.add_option("--method", methodText_);
    threshold_ = app.add_option("--threshold", thresholdText_);
    format_ = app.add_option("--format", formatText_);
}

void GraphicOptions::finish(const BitmapFontArguments &results) {
    if (rotate_->count()) {
        // Only multiples of 90 from 0 to 270 pass: 180 becomes 2 quarter turns, while 45 or 360 is
        // refused.
        const std::optional<int> degrees = ReadDecimal(rotateText_, 0, 270);
        if (!degrees || *degrees % 90 != 0) Refuse(rotate_, rotateText_, "an angle (0, 90, 180, 270)");
        graphic_.quarterTurns = *degrees / 90;
    }
    // A bad size is left unset here rather than refused; check refuses it only for the graphic
    // command, since for the font commands the same option is a point size.
    if (size_->count()) graphic_.size = ReadSize(size_->as<std::string>());
    if (percent_->count()) {
        graphic_.percent = ReadDecimal(percentText_, 1, kMaxPercent);
        if (!graphic_.percent) Refuse(percent_, percentText_, "a percentage (1 to " + std::to_string(kMaxPercent) + ")");
    }
    if (method_->count()) {
        // Names match exactly, so "Dither" is refused.
        const auto found = std::ranges::find(kMethods, methodText_);
        if (found == std::end(kMethods)) Refuse(method_, methodText_, "a method (otsu, threshold, dither)");
        graphic_.method = int(found - std::begin(kMethods));
    }
    if (threshold_->count()) {
        graphic_.threshold = ReadDecimal(thresholdText_, 0, 255);
        if (!graphic_.threshold) Refuse(threshold_, thresholdText_, "a threshold (0 to 255)");
    }
    if (format_->count()) graphic_.format = formatText_;
    // The results are copied whether or not they were given, so the graphic arguments mirror the
    // font options.
    graphic_.output = results.output;
    graphic_.preview = results.preview;
    graphic_.download = results.download;
}

void GraphicOptions::check(const std::string &command) const {
    const CLI::Option *options[] = {rotate_, percent_, method_, threshold_, format_};
    // For another command any graphic-only option is an error; --size is not in the list because
    // the font commands take it too.
    if (command != "graphic") {
        for (const CLI::Option *option : options)
            if (option->count()) throw UsageError{option->get_name() + " goes with graphic"};
        return;
    }
    if (size_->count() && !graphic_.size) Refuse(size_, size_->as<std::string>(), kSizeForm);
    if (!graphic_.output && !graphic_.preview && !graphic_.download)
        throw UsageError{"graphic needs at least one of --output FILE, --preview FILE.png, --download"};
    if (size_->count() && percent_->count()) throw UsageError{"--size and --percent both set the size; give one"};
    // This reads the method set by finish; the threshold belongs only to method index 1.
    if (threshold_->count() && graphic_.method != 1) throw UsageError{"--threshold goes with --method threshold"};
}

std::optional<CellDots> GraphicOptions::ReadSize(std::string_view text) {
    return ReadDotSize(text, int(kMaxGraphicSide));
}

bool GraphicOptions::TakesResult(const std::string &option) {
    return option == "--output" || option == "--preview" || option == "--download";
}

}  // namespace glyphmill::cli
