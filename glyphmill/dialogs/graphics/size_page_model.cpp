/*
 * Holds the size page's two digit fields and their unit, and reads them as dots against the
 * rotated picture. Apply scales the rotated picture into the resized one, but only when both sides
 * pass the check. With the ratio kept, a change in one field rewrites the other. enterFields sets
 * the pending flag so that leaveFields checks once; enterForward and apply clear that flag.
 */
#include "glyphmill/dialogs/graphics/size_page_model.h"

#include "images/image_geometry.h"
#include "link/message_numbers.h"

namespace glyphmill {

// Copying the rotated picture first means that Next without Apply still leaves a resized picture
// at the whole size.
void SizePageModel::enterForward() {
    pictures_.resized = pictures_.rotated;
    pending_ = false;
    resetFields();
}

void SizePageModel::resetFields() {
    const bool percent = unit_ == SizeUnit::Percent;
    width_ = FieldText(percent ? 100 : sideWidth());
    height_ = FieldText(percent ? 100 : sideHeight());
}

GuardedText SizePageModel::edit(std::u16string &field, std::u16string &other, const std::u16string &after,
                                int64_t from, int64_t to) {
    const auto accepts = [](const std::u16string &sofar, std::u16string_view c) {
        if (c.size() != 1 || c[0] < u'0' || c[0] > u'9' || sofar.size() >= kSizeFieldDigits) return false;
        // An empty field counts as 0 too, so no field can begin with "0", while typing "0" after
        // "5" gives "50".
        return !(c[0] == u'0' && FieldValue(sofar) == 0);
    };
    GuardedText kept = GuardEdit(DiffEdit(field, after), accepts, false);
    // Only a change moves the other field: showing it must not come back as an edit of its own.
    if (kept.text == field) return kept;
    field = kept.text;
    if (keepRatio_) other = FieldText(LockedField(FieldValue(field), unit_, from, to));
    return kept;
}

GuardedText SizePageModel::editWidth(const std::u16string &after) {
    return edit(width_, height_, after, sideWidth(), sideHeight());
}

GuardedText SizePageModel::editHeight(const std::u16string &after) {
    return edit(height_, width_, after, sideHeight(), sideWidth());
}

void SizePageModel::typeSize(const std::u16string &width, const std::u16string &height) {
    // Emptying each field first makes the new text a whole replacement, so it passes the key
    // filter as typing would. The height goes last, so its lock decides the width.
    editWidth(u"");
    editWidth(width);
    editHeight(u"");
    editHeight(height);
}

void SizePageModel::setUnit(SizeUnit unit) {
    if (unit == unit_) return;
    unit_ = unit;
    const bool toPercent = unit == SizeUnit::Percent;
    const auto convert = [toPercent](const std::u16string &field, int64_t side) {
        const int64_t value = FieldValue(field);
        return FieldText(toPercent ? ToPercentField(value, side) : ToDotsField(value, side));
    };
    width_ = convert(width_, sideWidth());
    height_ = convert(height_, sideHeight());
}

void SizePageModel::setKeepRatio(bool keep) {
    keepRatio_ = keep;
    if (keep) resetFields();
}

int64_t SizePageModel::widthDots() const { return FieldDots(FieldValue(width_), unit_, sideWidth()); }

int64_t SizePageModel::heightDots() const { return FieldDots(FieldValue(height_), unit_, sideHeight()); }

std::optional<int> SizePageModel::leaveFields() {
    if (!pending_) return std::nullopt;
    pending_ = false;
    if (sizeValid()) return std::nullopt;
    resetFields();
    return messages::kImageSizeReset;
}

std::optional<int> SizePageModel::apply() {
    pending_ = false;
    if (!sizeValid()) {
        resetFields();
        return messages::kImageSizeReset;
    }
    pictures_.resized = images::ResampleNearest(pictures_.rotated, int(widthDots()), int(heightDots()));
    return std::nullopt;
}

}  // namespace glyphmill
