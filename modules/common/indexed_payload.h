// Builds the indexed bitmap font payload shared by the KDXZ, KDXT and KDXC languages (its
// layout: kdx/indexed_payload_layout.h).
#pragma once

#include <cstdint>

#include "kdx/indexed_payload_layout.h"
#include "kdx/module_abi.h"
#include "modules/common/stream_builder.h"

namespace kdx {

// Upper bound of the payload for a range and font:
// 64 + 8 * (lastRow - firstRow) + E * charCount + ceil(cellWidth / 8) * cellHeight * charCount.
// Negative for inputs no payload can be built from.
int64_t IndexedPayloadBound(const CodeRange &range, const FontSetting &font);

// Appends the payload to `stream`. Returns false, leaving `stream` as it was, when the range
// does not fit its table, the widths are needed but missing, the glyph data is missing, or the
// payload would pass IndexedPayloadBound().
bool AppendIndexedPayload(StreamBuilder &stream, const CodeRange &range, const FontSetting &font,
                          const WidthTable *widths, const uint8_t *glyphs, int32_t glyphLength);

}  // namespace kdx
