// The size page of the graphic wizard (dialog 148): width and height in dots or in percent of
// the turned picture, the ratio lock, and the check that the size lies within 1 to 9999 dots a
// side. The fields take digits only, so typed and pasted text alike; the size is checked when
// the focus leaves the two fields, and again at Apply and at Next, which both scale a fresh
// copy of the turned picture.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "glyphmill/dialogs/edit_guard.h"
#include "glyphmill/dialogs/graphics/graphic_pictures.h"
#include "glyphmill/dialogs/graphics/graphic_sizes.h"

namespace glyphmill {

// Digits a size field takes: enough for any size in dots or percent the check may meet, few
// enough that no computation on them overflows.
inline constexpr std::size_t kSizeFieldDigits = 7;

class SizePageModel {
public:
    // Dots, the ratio kept; the fields are set when the page is entered.
    explicit SizePageModel(GraphicPictures &pictures) : pictures_(pictures) {}

    // Entered with Next: the scaled picture starts as the turned one and the fields show its
    // whole size (its dots, or 100 and 100 in percent). Entered with Back nothing changes.
    void enterForward();

    const std::u16string &width() const { return width_; }
    const std::u16string &height() const { return height_; }
    SizeUnit unit() const { return unit_; }
    bool keepRatio() const { return keepRatio_; }

    // An edit of a field: characters other than digits are left out, a "0" is refused while
    // the field's value is 0 (empty or zero), at most kSizeFieldDigits; with the ratio kept the
    // other field follows.
    GuardedText editWidth(const std::u16string &after);
    GuardedText editHeight(const std::u16string &after);

    // Both fields typed anew, the width first, as a user replaces their text: the key filter
    // applies, and with the ratio kept the height's lock has the last word.
    void typeSize(const std::u16string &width, const std::u16string &height);

    // Both fields converted to the new unit (see graphic_sizes.h); the same unit changes nothing.
    void setUnit(SizeUnit unit);
    // Keeping the ratio again shows the whole size once more.
    void setKeepRatio(bool keep);

    // The focus went into one of the two fields: the size is to be checked when it leaves them.
    void enterFields() { pending_ = true; }
    // The focus left both fields: message 706 (both fields reset to the whole size) when a
    // side is below 1 or above 9999 dots, nothing otherwise or when no field was entered.
    std::optional<int> leaveFields();

    // Apply and Next: message 706 (fields reset, nothing scaled) for a size outside 1 to 9999
    // dots; otherwise the scaled picture is the turned one at that size. Next stays on the page
    // when it gets the message.
    std::optional<int> apply();

    // The fields in dots, as the check and the scaling read them.
    int64_t widthDots() const;
    int64_t heightDots() const;
    bool sizeValid() const { return IsGraphicSide(widthDots()) && IsGraphicSide(heightDots()); }

    // The turned picture's size, which percent and the reset refer to.
    int64_t sideWidth() const { return pictures_.rotated.width; }
    int64_t sideHeight() const { return pictures_.rotated.height; }

private:
    GuardedText edit(std::u16string &field, std::u16string &other, const std::u16string &after, int64_t from,
                     int64_t to);
    void resetFields();

    GraphicPictures &pictures_;
    std::u16string width_, height_;
    SizeUnit unit_ = SizeUnit::Dots;
    bool keepRatio_ = true;
    bool pending_ = false;
};

}  // namespace glyphmill
