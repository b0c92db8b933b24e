#pragma once
// Kind of the pixel rows of a TiffData record.
enum TiffDataType : int {
    TiffData16 = 0,  // TIFF, 16 bits: u16, s16 or IEEE half by sampleFormat
    TiffData32 = 1,  // TIFF, 32 bits: u32, s32 or IEEE single by sampleFormat
    ItexData16 = 2,  // ITEX, u16
    ItexData32 = 3,  // ITEX, u32
    FloatData = 4,   // single-precision floats (text image)
    NoData = 5       // not read
};
