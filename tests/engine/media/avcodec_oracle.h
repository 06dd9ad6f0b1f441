#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Decodes packets with one of libavcodec's decoders, for comparing our codecs
// with an independent implementation. Mono, 8000 samples per second.
struct OracleOptions
{
    int bits_per_coded_sample = 0;
    std::string option_name; // one private option of the decoder, set when not empty
    std::string option_value;
};

std::vector<int16_t> oracle_decode(const std::string& decoder_name,
                                   const std::vector<std::vector<uint8_t>>& packets,
                                   const OracleOptions& options = {});

// Equal samples, or a readable account of where the two outputs part.
::testing::AssertionResult same_samples(const std::vector<int16_t>& ours,
                                        const std::vector<int16_t>& expected);
