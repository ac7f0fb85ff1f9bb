/*
 * The compression plug-in of the graphic downloads.
 *
 * <app>/Datacompress.so exports exactly the two procedures below with C linkage. The host loads
 * it for each payload preparation, whatever the format, and releases it afterwards. It keeps no
 * state, writes only into the caller's buffer and out parameter, and may be called from any
 * thread.
 *
 * Both procedures take an output buffer and the address of its capacity in bytes. They return
 * KDX_COMPRESS_OK (0) and set the capacity to the length written, or another value and then
 * write nothing at all: neither the buffer nor the capacity changes. The bounds below tell how
 * much room an input can need.
 */
#ifndef KDX_DATACOMPRESS_H
#define KDX_DATACOMPRESS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(KDX_BUILDING_COMPRESSION)
#define KDX_COMPRESSION_EXPORT __attribute__((visibility("default")))
#else
#define KDX_COMPRESSION_EXPORT
#endif

enum {
    KDX_COMPRESS_OK = 0,
    KDX_COMPRESS_BAD_INPUT = 1, /* a null pointer (the input may be null when its length is 0), a negative length or
                                   capacity, rows that do not fill the length */
    KDX_COMPRESS_NO_ROOM = 2    /* the output would pass the capacity */
};

/* The most bytes each procedure writes for `length` input bytes. */
#define KDX_GRF_COMPRESS_BOUND(length) (2 * (int64_t)(length))
#define KDX_BASE64_CRC16_BOUND(length) (((int64_t)(length) + 2) / 3 * 4 + 5)

/*
 * Compresses raw one-bit rows (top row first, `rowBytes` bytes each, a 1 bit black, the most
 * significant bit leftmost) into the hexadecimal text of the KDXZ family's graphic command:
 *  - each row is its bytes as upper-case hexadecimal digits, two a byte, high nibble first;
 *  - a repeat count stands before the one digit it repeats: the letters G to Y count 1 to 19
 *    and g to z count 20, 40, ... 400, letters adding up ("hI" is 43); a run over 400 is split;
 *    counts are written for runs of three or more digits;
 *  - "," at a byte boundary fills the rest of the row with 0;
 *  - ":" repeats the previous row (never on the first);
 *  - no run crosses a row, and "!" (which readers fill differently) is never written.
 * The text decodes to exactly `length` bytes. `length` must be a multiple of `rowBytes` (> 0);
 * a length of 0 gives an empty text.
 */
KDX_COMPRESSION_EXPORT int GRFDataCompress(const uint8_t *rows, int32_t length, int32_t rowBytes, uint8_t *out,
                                           int32_t *capacity);

/*
 * Encodes bytes (a PNG file) as standard Base64 (alphabet A-Z a-z 0-9 + /, "=" padding, no line
 * breaks), then ":" and the CRC-16 of the Base64 text as four upper-case hexadecimal digits:
 * CRC-16/XMODEM, polynomial 0x1021, initial value 0, no reflection, no final XOR (the check
 * value of "123456789" is 31C3). The ":B64:" marker before the text is the module's to write.
 */
KDX_COMPRESSION_EXPORT int Base64DataEncodeCRC16(const uint8_t *bytes, int32_t length, uint8_t *out,
                                                 int32_t *capacity);

typedef int (*GRFDataCompressFn)(const uint8_t *, int32_t, int32_t, uint8_t *, int32_t *);
typedef int (*Base64DataEncodeCRC16Fn)(const uint8_t *, int32_t, uint8_t *, int32_t *);

#ifdef __cplusplus
}
#endif

#endif /* KDX_DATACOMPRESS_H */
