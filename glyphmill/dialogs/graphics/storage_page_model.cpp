/*
 * Keeps the storage page's format, method, threshold and name, and writes the binarised picture
 * from the resized one through binarise. checkThreshold and checkName restore the default and
 * return a message number when a field is unusable. The leave methods run them only after the
 * matching enter; apply and checkBeforeFinish run them directly.
 */
#include "glyphmill/dialogs/graphics/storage_page_model.h"

#include "glyphmill/dialogs/downloads/name_dialog_model.h"
#include "glyphmill/dialogs/graphics/graphic_sizes.h"
#include "link/message_numbers.h"

namespace glyphmill {

StoragePageModel::StoragePageModel(GraphicPictures &pictures, std::vector<std::u16string> formats,
                                   std::u16string defaultName)
    : pictures_(pictures),
      formats_(std::move(formats)),
      formatIndex_(formats_.empty() ? -1 : 0),
      defaultName_(std::move(defaultName)),
      name_(defaultName_) {}

std::optional<int> StoragePageModel::enterForward() {
    binarise();
    // formatsAnnounced_ limits the no-format message to the first forward entry; later entries
    // only binarise again.
    if (formats_.empty() && !formatsAnnounced_) {
        formatsAnnounced_ = true;
        return messages::kNoGraphicFormats;
    }
    return std::nullopt;
}

void StoragePageModel::chooseFormat(int index) {
    if (index >= 0 && index < int(formats_.size())) formatIndex_ = index;
}

std::optional<std::u16string> StoragePageModel::format() const {
    if (formatIndex_ < 0) return std::nullopt;
    return formats_[std::size_t(formatIndex_)];
}

void StoragePageModel::chooseMethod(int index) {
    if (index < 0 || index > 2) return;
    method_ = static_cast<images::BinarisationMethod>(index);
    // Switching method discards any typed threshold: the fixed threshold starts again at "128",
    // and the others have none.
    threshold_ = thresholdEnabled() ? kDefaultThreshold : u"";
    thresholdPending_ = false;
    binarise();
}

GuardedText StoragePageModel::editThreshold(const std::u16string &after) {
    const auto accepts = [](const std::u16string &sofar, std::u16string_view c) {
        return c.size() == 1 && c[0] >= u'0' && c[0] <= u'9' && sofar.size() < kThresholdDigits;
    };
    GuardedText kept = GuardEdit(DiffEdit(threshold_, after), accepts, false);
    threshold_ = kept.text;
    return kept;
}

std::optional<int> StoragePageModel::checkThreshold() {
    thresholdPending_ = false;
    // An empty field, or a value from 256 to 999, is reset; while another method is chosen, any
    // text passes.
    if (!thresholdEnabled() || (!threshold_.empty() && FieldValue(threshold_) <= 255)) return std::nullopt;
    threshold_ = kDefaultThreshold;
    return messages::kThresholdRestored;
}

std::optional<int> StoragePageModel::leaveThreshold() {
    if (!thresholdPending_) return std::nullopt;
    return checkThreshold();
}

GuardedText StoragePageModel::editName(const std::u16string &after) {
    GuardedText kept = GuardObjectName(name_, after);
    // The refused character is worked out against the name before this edit, so this has to run
    // before name_ is replaced.
    refused_ = RefusedNameCharacter(name_, after, kept);
    name_ = kept.text;
    return kept;
}

std::optional<int> StoragePageModel::checkName() {
    namePending_ = false;
    if (!name_.empty()) return std::nullopt;
    name_ = defaultName_;
    return messages::kImageNameRestored;
}

std::optional<int> StoragePageModel::leaveName() {
    if (!namePending_) return std::nullopt;
    return checkName();
}

std::optional<int> StoragePageModel::apply() {
    const std::optional<int> message = checkThreshold();
    binarise();
    return message;
}

std::optional<int> StoragePageModel::checkBeforeFinish() {
    // The name is checked first, and its message stops here, leaving the threshold to the next
    // Finish.
    if (const std::optional<int> message = checkName()) return message;
    return checkThreshold();
}

void StoragePageModel::binarise() {
    // A threshold that did not pass its check is never read as a byte of something else.
    const int64_t typed = FieldValue(threshold_);
    // Any threshold the check would reject, and every method but the fixed threshold, uses 128:
    // "300" gives 128, while "45" gives 45.
    const auto level = std::uint8_t(thresholdEnabled() && !threshold_.empty() && typed <= 255 ? typed : 128);
    pictures_.binarised = images::Binarise(pictures_.resized, method_, level);
}

}  // namespace glyphmill
