// The RNC packed-data format, method 1: an 18-byte header ("RNC", method
// byte, unpacked and packed sizes, checks, leeway, chunk count) and the
// packed stream.
//
// The stream is a run of little-endian 16-bit words read from their low bit
// up, with the literal bytes of each literal run placed between the words.
// Each chunk begins with three Huffman tables (literal-run lengths,
// distances, match lengths) and a 16-bit command count; a command is a
// literal run and, except for the chunk's last, a back reference.
#pragma once
#include <cstdint>

constexpr int RNC_HEADER_SIZE = 18;

// The header's fields, multi-byte values big-endian on disk.
struct GaRncHeader {
    uint8_t method;
    uint32_t unpacked_size;
    uint32_t packed_size; // bytes of packed stream after the header
    uint16_t unpacked_check;
    uint16_t packed_check;
    uint8_t leeway; // bytes the output may need beyond its size when unpacking in place
    uint8_t chunks;
};

// Results below zero: the data is corrupt or does not fit its buffers.
enum GaRncError : int32_t {
    GA_RNC_TOO_BIG = -1,        // sizes larger than the buffers (or than 2^31 - 1)
    GA_RNC_BAD_TABLE = -2,      // a table of more than 16 symbols
    GA_RNC_BAD_CODE = -3,       // bits that match no code of the table
    GA_RNC_INPUT_OVERRUN = -4,  // reads past the end of the packed stream
    GA_RNC_OUTPUT_OVERRUN = -5, // writes past the unpacked size
    GA_RNC_BAD_DISTANCE = -6,   // a back reference before the start of the output
    GA_RNC_SHORT_OUTPUT = -7,   // the stream ends before the unpacked size is reached
};

// What a negative result means, in words.
const char* GaRncErrorText(int32_t result);

// True when the bytes begin "RNC" and the method byte 1.
bool GaRncIsPacked(const void* data, uint32_t length);

// Reads the header of method-1 data; false when `length` is below 18 bytes
// or the data is not RNC method 1.
bool GaRncReadHeader(const void* data, uint32_t length, GaRncHeader* header);

// The format's check value (CRC-16, polynomial 0xA001 reflected, start 0)
// over n bytes; the header holds it for the unpacked and the packed bytes.
uint16_t GaRncCheckValue(const void* data, uint32_t n);

// Unpacks `source` into `destination` (they may be the same buffer). Returns
// the unpacked size, 0 when the source is not RNC method-1 data (nothing is
// written), or a negative GaRncError when the data is corrupt. The header's
// sizes are taken as the buffers' sizes: the source must hold 18 + packed
// size bytes, the destination the unpacked size, plus the leeway when the
// two overlap. Loaders of outside data use GaRncUnpackChecked.
int32_t GaRncUnpack(const void* source, void* destination);

// The same with the buffers' sizes given: nothing outside
// [source, source + source_size) is read and nothing outside
// [destination, destination + destination_size) is written, whatever the
// bytes. When the packed stream ends inside the output's room (unpacked
// size + leeway), it is first moved up to end there; that needs a
// destination of at least unpacked size + leeway bytes.
int32_t GaRncUnpackChecked(const void* source, uint32_t source_size, void* destination, uint32_t destination_size);
