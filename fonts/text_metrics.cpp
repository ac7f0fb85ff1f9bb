#include "fonts/text_metrics.h"

#include <algorithm>

namespace fonts {

int ScaleRounded(long long value, long long numerator, long long denominator) {
    const long long product = value * numerator;
    const long long rounded = product >= 0 ? (2 * product + denominator) / (2 * denominator)
                                           : -((-2 * product + denominator) / (2 * denominator));
    return static_cast<int>(rounded);
}

TextMetrics ScaleToCellHeight(const FaceExtent &extent, int pixelHeight) {
    const int unitsPerEm = std::max(1, extent.unitsPerEm);
    int units = extent.ascent + extent.descent;
    int ascentUnits = extent.ascent;
    if (units <= 0) {
        // No usable extent: put the whole em above the baseline.
        units = unitsPerEm;
        ascentUnits = unitsPerEm;
    }
    int ppem = ScaleRounded(unitsPerEm, pixelHeight, units);
    if (ScaleRounded(units, ppem, unitsPerEm) > pixelHeight) --ppem;
    ppem = std::max(1, ppem);

    // The desktop scales through one 16.16 factor for the size, rounded once, and rounds each
    // product with it: an ascent and descent of x.5 dots each do not both round up.
    const long long emScale = ScaleRounded(ppem, 65536, unitsPerEm);
    TextMetrics metrics;
    metrics.ppem = ppem;
    metrics.ascent = std::min(MulFix(ascentUnits, emScale), pixelHeight);
    // Should the two ever pass the request, the descent gives way: a cell never grows.
    metrics.descent = std::min(MulFix(units - ascentUnits, emScale), pixelHeight - metrics.ascent);
    metrics.height = metrics.ascent + metrics.descent;
    return metrics;
}

int MulFix(long long value, long long scale) {
    const long long magnitude = ((value < 0 ? -value : value) * (scale < 0 ? -scale : scale) + 0x8000) >> 16;
    return static_cast<int>((value < 0) != (scale < 0) ? -magnitude : magnitude);
}

}  // namespace fonts
