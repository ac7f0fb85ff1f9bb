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

    TextMetrics metrics;
    metrics.ppem = ppem;
    metrics.ascent = ScaleRounded(ascentUnits, ppem, unitsPerEm);
    metrics.descent = ScaleRounded(units - ascentUnits, ppem, unitsPerEm);
    metrics.height = metrics.ascent + metrics.descent;
    return metrics;
}

}  // namespace fonts
