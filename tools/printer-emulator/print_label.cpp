/*
 * Fills in a label job's test-print record and passes the job to the device to print.
 */
#include "tools/printer-emulator/language.h"

namespace emulator {

void printLabel(Device &device, std::string_view stream, LabelJob job) {
    // `record` refers into `job`, so what is written here moves with the job into device.print.
    TestPrint &record = job.record;
    record.stream = std::string(stream);
    if (!job.fields.empty()) {
        // Only the last field is recorded: a text field's font and text, or a graphic's name, each
        // with the memory where locate found it, or none.
        if (const auto *text = std::get_if<TextField>(&job.fields.back())) {
            record.object = text->font;
            record.text = text->text;
            record.memory = device.locate(text->font, ObjectGroup::Fonts, text->memory);
        } else {
            const auto &graphic = std::get<GraphicField>(job.fields.back());
            record.object = graphic.name;
            record.memory = device.locate(graphic.name, ObjectGroup::Graphics, graphic.memory);
        }
    }
    device.print(std::move(job));
}

}  // namespace emulator
