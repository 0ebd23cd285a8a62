// LZMA2 decoder: the chunk layer over LzmaDecoder (uncompressed and LZMA chunks, dictionary,
// state and property resets), writing into the same kind of caller-owned window.
#pragma once

#include "lzma_decoder.h"

namespace tarnvik::arc {

// Decodes the one-byte LZMA2 dictionary property; false if above 40.
bool lzma2_dict_from_byte(unsigned byte, std::uint32_t& dict_size) noexcept;

class Lzma2Decoder {
public:
    void reset();

    // Same contract as LzmaDecoder::decode, except that ok means either that out is full
    // (out.pos == out.limit) or that the end-of-stream chunk was read (finished()).
    Status decode(const std::uint8_t* in, std::size_t in_size, std::size_t& in_used, bool in_final,
                  OutWindow& out);

    bool finished() const noexcept { return step_ == Step::done; }

private:
    enum class Step { control, unpacked1, unpacked2, packed1, packed2, props, lzma, copy, done };

    LzmaDecoder lzma_;
    Step step_ = Step::control;
    unsigned control_ = 0;
    std::uint32_t unpacked_ = 0; // bytes of output the current chunk still has to produce
    std::uint32_t packed_ = 0;   // compressed bytes of the current chunk not yet handed on
    bool need_dict_reset_ = true;
    bool need_props_ = true;
    LzmaProps props_;
};

} // namespace tarnvik::arc
