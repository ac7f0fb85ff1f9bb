/*
 * Runs the graphic command by driving the same GraphicWizard page models the window uses, feeding
 * them option values in place of clicks. RunGraphic checks the destinations, loads the picture and
 * prepares the shared download job, then walks the wizard in page order: rotation, size, storage
 * (format, name, method) and finish. The finished command stream lives in the download context's
 * job, which WriteResults saves and SendGraphic sends, while the black-and-white picture becomes
 * the preview PNG. Each refusal is a Failure with an exit kind and a message text.
 */
#include "glyphmill/cli/graphic_command.h"

#include <iostream>

#include "glyphmill/cli/cli_failure.h"
#include "glyphmill/cli/option_values.h"
#include "glyphmill/dialogs/graphics/graphic_source.h"
#include "glyphmill/dialogs/graphics/graphic_workflow.h"
#include "glyphmill/dialogs/graphics/image_name.h"
#include "images/image_error.h"
#include "images/mono_png.h"
#include "link/message_numbers.h"
#include "platform/program_folder.h"
#include "platform/text_codec.h"
#include "printer/bitmap_font_file.h"
#include "printer/object_names.h"

namespace fs = std::filesystem;

namespace glyphmill::cli {
namespace {

std::string Utf8(const std::u16string &text) { return platform::ToUtf8(text); }

// SizeText(640, 480) gives "640 x 480".
std::string SizeText(int64_t width, int64_t height) { return std::to_string(width) + " x " + std::to_string(height); }

// Refuses, before any work, a destination whose folder cannot take a new file.
void CheckDestinations(const GraphicArguments &graphic, const MessageTexts &texts) {
    // The stream file and the preview PNG are judged by the same target check as font files;
    // either may be absent.
    for (const std::optional<fs::path> &file : {graphic.output, graphic.preview}) {
        if (!file) continue;
        if (const std::string problem = printer::FontFileTargetProblem(*file); !problem.empty())
            throw Failure{kBadUsage, texts.text(messages::kCannotCreateFile, problem)};
    }
}

// The size page as the options set it: the turned picture's own size unless given.
void Size(SizePageModel &size, const GraphicArguments &graphic) {
    // Keep-ratio is switched off before typing so that width and height are typed independently.
    size.enterForward();
    size.setKeepRatio(false);
    // The unit switches to percent before the percent is typed, and the same percent goes into
    // both fields, so --percent 50 scales each side by half.
    if (graphic.percent) size.setUnit(SizeUnit::Percent);
    if (graphic.size) size.typeSize(FieldText(graphic.size->width), FieldText(graphic.size->height));
    if (graphic.percent) size.typeSize(FieldText(*graphic.percent), FieldText(*graphic.percent));
    // With neither --size nor --percent nothing is typed, and the turned picture's own size is
    // what gets checked.
    if (!size.sizeValid()) {
        // The prefix appears only for --percent, so the refusal reads "--percent 50 of the turned
        // picture's ..." and otherwise starts at "the turned picture's".
        const std::string asked = graphic.percent ? "--percent " + std::to_string(*graphic.percent) + " of " : "";
        throw Failure{kBadUsage, asked + "the turned picture's " + SizeText(size.sideWidth(), size.sideHeight()) +
                                     " dots makes " + SizeText(size.widthDots(), size.heightDots()) +
                                     " dots; a graphic has 1 to 9999 dots a side"};
    }
    // The page is applied only after the size has passed the check.
    size.apply();
}

void ChooseFormat(StoragePageModel &storage, const GraphicArguments &graphic, const std::string &language) {
    if (!graphic.format) return;
    std::vector<std::string> offered;
    // Offered formats are converted to UTF-8 so they compare with the option text byte for byte;
    // the match is case-sensitive.
    for (const std::u16string &format : storage.formats()) offered.push_back(Utf8(format));
    const auto found = std::ranges::find(offered, *graphic.format);
    if (found == offered.end())
        throw Failure{kBadUsage, "--format " + *graphic.format + ": " + language + " printers take " +
                                     SentenceList(offered) + " graphics"};
    // The position in the offered list is the index the storage page takes for the format.
    storage.chooseFormat(int(found - offered.begin()));
}

// A name from the command line is taken whole or refused, never cut.
void ChooseName(StoragePageModel &storage, const std::optional<std::string> &name) {
    if (!name) return;
    // The name is checked in UTF-16, the form the object-name rules take.
    const std::u16string wanted = platform::FromUtf8(*name);
    if (const std::string problem = printer::ObjectNameProblem(wanted); !problem.empty())
        throw Failure{kBadUsage, problem};
    // The field is emptied first so the default image name is replaced rather than extended.
    storage.editName(u"");
    storage.editName(wanted);
    // The field may cut what it takes; reading it back is how a name that does not fit is refused
    // instead of being shortened.
    if (storage.name() != wanted)
        throw Failure{kBadUsage, "the name '" + *name +
                                     "' cannot be typed into the name field (a character from U+0100 on counts 2 bytes)"};
}

void ChooseMethod(StoragePageModel &storage, const GraphicArguments &graphic) {
    // The method index comes from the options: 0 otsu, 1 threshold, 2 dither.
    storage.chooseMethod(graphic.method);
    if (graphic.threshold) {
        // Emptied first, as with the name, so the typed value replaces the field's default.
        storage.editThreshold(u"");
        storage.editThreshold(FieldText(*graphic.threshold));
    }
}

void WriteResults(const GraphicArguments &graphic, const printer::DownloadJob &job, const images::MonoImage &picture,
                  const MessageTexts &texts) {
    if (graphic.output) {
        // The stream file holds the job's command buffer byte for byte, saved by the same routine
        // as font files.
        if (const auto saved = printer::SaveFontFile(*graphic.output, job.CommandBuffer); !saved)
            throw Failure{kPrinterFailure, texts.text(messages::kCannotCreateFile, saved.cause())};
        std::cout << "command stream: " << graphic.output->string() << " (" << job.CommandBuffer.size() << " bytes)\n";
    }
    if (graphic.preview) {
        try {
            // The preview is the wizard's black-and-white picture, one dot per pixel.
            images::WriteMonoPng(*graphic.preview, picture);
        } catch (const images::ImageError &error) {
            throw Failure{kPrinterFailure, texts.text(messages::kCannotCreateFile, error.what())};
        }
        std::cout << "preview: " << graphic.preview->string() << '\n';
    }
}

}  // namespace

void RunGraphic(const Arguments &arguments, const DownloadContext &download, const MessageTexts &texts) {
    const GraphicArguments &graphic = arguments.graphic;
    // operands must not be empty here, since front on an empty vector is undefined.
    const std::string &path = arguments.operands.front();
    // Destinations are checked before the picture is loaded, so a bad --output fails without
    // reading the file.
    CheckDestinations(graphic, texts);
    GraphicSource source = LoadGraphicSource(path);
    // A load failure carries its own message number and cause and is reported as a usage failure.
    if (!source.picture) throw Failure{kBadUsage, texts.text(source.message, source.cause)};

    printer::DownloadJob &job = *download.job;
    // The job is shared through the download context, so it is cleared of any earlier content
    // before being tagged for this workflow.
    job.clear();
    job.WorkflowTag = printer::Workflow::Graphic;
    job.SourcePath = path;
    GraphicContext context;
    context.download = download;
    context.programFolder = platform::ProgramFolder();

    // The wizard takes the loaded picture and starts with a name derived from the path.
    GraphicWizard wizard(context, std::move(*source.picture), DefaultImageName(path));
    StoragePageModel &storage = wizard.storage();
    // No format at all means the language module cannot make graphics, a printer failure rather
    // than usage.
    if (storage.formats().empty())
        throw Failure{kPrinterFailure,
                      texts.text(messages::kNoGraphicFormats, "the " + arguments.language + " module offers none")};
    // Pages follow the window's order: rotation first, since the size works on the turned picture,
    // then size, then the storage page is entered before its choices.
    wizard.rotation().choose(graphic.quarterTurns);
    Size(wizard.size(), graphic);
    storage.enterForward();
    ChooseFormat(storage, graphic, arguments.language);
    ChooseName(storage, arguments.name);
    ChooseMethod(storage, graphic);

    // streamReady tells whether the job's buffer was filled; when it was not, the returned step
    // carries the message and cause.
    const FinishStep finished = wizard.finish();
    if (!wizard.streamReady()) {
        // The name and the threshold were checked above; what is left is the payload or the stream.
        throw Failure{kPrinterFailure, texts.text(finished.message, finished.cause)};
    }
    const images::MonoImage &picture = wizard.pictures().binarised;
    // The summary goes to standard error, so standard output keeps only the result lines.
    std::cerr << Utf8(storage.name()) << ": " << SizeText(picture.width, picture.height) << " dots, "
              << Utf8(*storage.format()) << ", " << job.CommandBuffer.size() << " bytes to send\n";
    WriteResults(graphic, job, picture, texts);
    // The send comes after the files are written, so a failed download still leaves the saved
    // results.
    if (graphic.download) {
        TerminalUi ui(texts);
        if (!SendGraphic(context.download, ui))
            throw Failure{kPrinterFailure, ui.failure().empty() ? "the graphic was not sent" : ui.failure()};
    }
}

}  // namespace glyphmill::cli
