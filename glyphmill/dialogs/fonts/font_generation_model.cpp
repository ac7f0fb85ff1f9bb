/*
 * Turns the generation dialog's two pages into a font ready to draw. request() reads the group,
 * set and encoding, builds the set's code range to bound the interval, and takes the number, name
 * and subset text from the save page. prepare() opens the face through the given factory, measures
 * the font and writes the cell back into the save page. chosenSetChanged() keeps the save page
 * informed of the set's size. Failures from charsets, faces and the subset file all leave as
 * printer::BitmapFontError.
 */
#include "glyphmill/dialogs/fonts/font_generation_model.h"


#include "fonts/charset_error.h"
#include "fonts/code_range.h"
#include "fonts/font_error.h"
#include "glyphmill/settings/text_catalogue.h"
#include "printer/subset_text.h"
#include "fonts/bitmap_font_capabilities.h"

namespace glyphmill {
namespace {

// The text a subset font keeps the characters of, read as the command line reads it.
std::string readSubsetText(const std::filesystem::path &file) {
    platform::Result<std::string> text = printer::ReadSubsetText(file);
    // A subset file that cannot be read stops the action with the reader's cause.
    if (!text) throw printer::BitmapFontError(text.cause());
    return *std::move(text);
}

}  // namespace

FontGenerationModel::FontGenerationModel(const fonts::BitmapFontCapabilities &prop, const std::string &language,
                                         const std::filesystem::path &settingFile, std::vector<std::string> faces,
                                         bool englishInterface, int dotsPerInch)
    : prop_(prop),
      language_(language),
      settingFile_(settingFile),
      fontPage_(std::move(faces), englishInterface, dotsPerInch, prop, settingFile),
      savePage_(prop, language) {
    // Run once at construction so the save page knows the size of the initially chosen set.
    chosenSetChanged();
}

void FontGenerationModel::chosenSetChanged() {
    int32_t count = 0;
    // With no sets listed, the size stays 0; a set that fails to build also leaves it 0.
    if (!fontPage_.charsets().empty()) {
        try {
            count = fonts::BuildCodeRange(fontPage_.group(), fontPage_.charset(), savePage_.encoding(), prop_,
                                          settingFile_)
                        .charCount;
        } catch (const fonts::CharsetError &) {
            // A set that cannot be built has no interval to choose; the action says why.
        }
    }
    savePage_.setChosenSetSize(count);
}

printer::BitmapFontRequest FontGenerationModel::request() {
    if (fontPage_.charsets().empty()) {
        const std::string &problem = fontPage_.charsetProblem();
        // The charset loader's own problem is preferred as the message; the generic text is used
        // only when there is none.
        throw printer::BitmapFontError(problem.empty() ? "no character set is chosen" : problem);
    }
    printer::BitmapFontRequest asked;
    asked.group = fontPage_.group();
    asked.set = fontPage_.charset();
    asked.encoding = savePage_.encoding();
    try {
        const CodeRange whole = fonts::BuildCodeRange(asked.group, asked.set, asked.encoding, prop_, settingFile_);
        // The interval is corrected against the set's first code and written back to the save
        // page.
        const CodeInterval interval = savePage_.takeInterval(static_cast<uint8_t>(whole.firstCode));
        asked.startCode = interval.start;
        asked.endCode = interval.end;
    } catch (const fonts::CharsetError &error) {
        throw printer::BitmapFontError(error.what());
    }
    asked.fixedPitch = savePage_.fixedPitch();
    asked.fontId = static_cast<uint16_t>(savePage_.takeNumber());
    asked.name = savePage_.fontName();
    if (savePage_.subsetChosen()) asked.subset = readSubsetText(savePage_.subsetFile());
    return asked;
}

PreparedFont FontGenerationModel::prepare(const RasteriserFactory &openFont) {
    PreparedFont prepared;
    prepared.request = request();
    // The font page lists the sets of the request's group; the request's set is one of them.
    const std::vector<std::string> &sets = fontPage_.charsets();
    if (prepared.request.set >= 0 && std::size_t(prepared.request.set) < sets.size())
        prepared.setName = sets[std::size_t(prepared.request.set)];
    try {
        prepared.choice = fontPage_.choice();
        // The factory is stored with the choice so other sizes can be opened later with the same
        // face.
        prepared.openFont = openFont;
        prepared.rasteriser = openFont(prepared.choice);
    } catch (const fonts::FontError &error) {
        throw printer::BitmapFontError(error.what());
    }
    // The font keeps a reference to the rasteriser, which is why both travel together in
    // PreparedFont.
    prepared.font = printer::PrepareBitmapFont(prepared.request, prop_, language_, settingFile_, *prepared.rasteriser);
    // takeCell receives the measured cell, so a proportional font's measurement can replace the
    // typed cell.
    const fonts::CellSize cell = savePage_.takeCell(prepared.font->measuredCell());
    prepared.font->setCell(cell.width, cell.height);
    return prepared;
}

int TabTarget(int dialog, int control, int visiblePage, fonts::CodeMode encoding) {
    namespace page1 = texts::font_page;
    namespace page2 = texts::save_page;
    namespace buttons = texts::font_generation;
    if ((dialog == page1::kDialog && control == page1::kCharset) ||
        (dialog == page2::kDialog && (control == page2::kName || control == page2::kNumber)))
        return buttons::kPreview;
    if (dialog == buttons::kDialog && control == buttons::kDownload) {
        // On the save page, focus goes to whichever encoding button matches the current encoding:
        // Unicode, otherwise MBCS.
        if (visiblePage == page2::kDialog) return encoding == fonts::CodeMode::Unicode ? page2::kUnicode : page2::kMbcs;
        return page1::kFace;
    }
    return 0;
}

}  // namespace glyphmill
