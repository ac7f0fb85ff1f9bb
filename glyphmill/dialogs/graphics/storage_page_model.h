// The storage page of the graphic wizard (dialog 150): the download format from the language
// module's list, the image name, and how the scaled picture is made black and white, with the
// picture's preview. The name and the threshold are checked when the focus leaves them, and
// again before Apply and Finish use them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "glyphmill/dialogs/edit_guard.h"
#include "glyphmill/dialogs/graphics/graphic_pictures.h"
#include "images/binarisation.h"

namespace glyphmill {

// The threshold a fixed threshold starts at and is reset to.
inline constexpr char16_t kDefaultThreshold[] = u"128";
// Digits the threshold field takes: 0 to 999, so the check can still say what is wrong.
inline constexpr std::size_t kThresholdDigits = 3;

class StoragePageModel {
public:
    // `formats`: the module's list, in its order, the first chosen; empty when it has none.
    // The name starts as the default name, the method as the optimal threshold.
    StoragePageModel(GraphicPictures &pictures, std::vector<std::u16string> formats, std::u16string defaultName);

    // Entered with Next: the scaled picture is made black and white again. Message 106 the
    // first time, when the language offers no format.
    std::optional<int> enterForward();

    const std::vector<std::u16string> &formats() const { return formats_; }
    int formatIndex() const { return formatIndex_; }
    void chooseFormat(int index);
    // The chosen format's name; nothing while the list is empty.
    std::optional<std::u16string> format() const;

    images::BinarisationMethod method() const { return method_; }
    // The method by its index in the list (0 optimal threshold, 1 fixed threshold, 2
    // dithering): the fixed threshold shows "128", the others an empty field; then the
    // picture is made black and white with it.
    void chooseMethod(int index);
    // The threshold field and the Apply button take input only for the fixed threshold.
    bool thresholdEnabled() const { return method_ == images::BinarisationMethod::FixedThreshold; }

    const std::u16string &threshold() const { return threshold_; }
    // Digits only, at most kThresholdDigits, pasted or typed.
    GuardedText editThreshold(const std::u16string &after);
    void enterThreshold() { thresholdPending_ = true; }
    // The focus left the field: message 705 ("128" restored) for an empty threshold or one
    // above 255, while the fixed threshold is chosen.
    std::optional<int> leaveThreshold();

    const std::u16string &defaultName() const { return defaultName_; }
    const std::u16string &name() const { return name_; }
    // The name rule of every object name: 8 bytes in the ANSI code page, no "," nor control
    // character nor character the code page cannot write; pasted text is held to it too.
    GuardedText editName(const std::u16string &after);
    // The character the last name edit was cut at because no name may hold it; empty if none.
    const std::u16string &refusedCharacter() const { return refused_; }
    void enterName() { namePending_ = true; }
    // The focus left the field: message 704 (the default name restored) for an empty name.
    std::optional<int> leaveName();

    // Apply: the threshold check (message 705, "128" restored), then the picture is made black
    // and white with the chosen method.
    std::optional<int> apply();

    // Before Finish: the name check (704) and the threshold check (705), as if the focus had
    // left them. A message means the user must see the restored value first.
    std::optional<int> checkBeforeFinish();

    // Makes the scaled picture black and white with the chosen method into the binarised one.
    void binarise();

private:
    std::optional<int> checkThreshold();
    std::optional<int> checkName();

    GraphicPictures &pictures_;
    std::vector<std::u16string> formats_;
    int formatIndex_ = -1;
    bool formatsAnnounced_ = false;
    images::BinarisationMethod method_ = images::BinarisationMethod::OptimalThreshold;
    std::u16string threshold_;
    bool thresholdPending_ = false;
    std::u16string defaultName_;
    std::u16string name_;
    std::u16string refused_;
    bool namePending_ = false;
};

}  // namespace glyphmill
