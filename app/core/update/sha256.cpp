/*
 * Computes SHA-256 in pieces: Update collects bytes into a 64-byte buffer and hands each full
 * block to Block, which expands it into 64 words and mixes them into the eight-word state. Final
 * pads through Update, appends the bit length and reads the state out big-endian; it leaves the
 * object spent, so it is called once, after the last Update. HexDigest and DigestEquals turn the
 * digest into text and compare it with an expected one.
 */
#include "app/core/update/sha256.h"

#include <cstring>
#include <cwctype>

namespace kestrin {

namespace {

// One constant per round of Block's compression loop, indexed by the round number.
constexpr std::uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

std::uint32_t Rotr(std::uint32_t x, int n)
{
    // Every call here passes n from 2 to 25, so neither shift reaches 32, which would be undefined
    // for a 32-bit value.
    return (x >> n) | (x << (32 - n));
}

} // namespace

Sha256::Sha256()
    : m_state{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19}
{
}

void Sha256::Block(const std::uint8_t* block)
{
    std::uint32_t w[64];
    // The block's words are read big-endian: bytes 01 02 03 04 give 0x01020304.
    for (int i = 0; i < 16; ++i)
        w[i] = static_cast<std::uint32_t>(block[4 * i]) << 24 |
               static_cast<std::uint32_t>(block[4 * i + 1]) << 16 |
               static_cast<std::uint32_t>(block[4 * i + 2]) << 8 | block[4 * i + 3];
    for (int i = 16; i < 64; ++i) {
        const std::uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    // A working copy; the state changes only by the additions after the 64 rounds.
    std::uint32_t v[8];
    std::memcpy(v, m_state, sizeof v);
    for (int i = 0; i < 64; ++i) {
        const std::uint32_t s1 = Rotr(v[4], 6) ^ Rotr(v[4], 11) ^ Rotr(v[4], 25);
        const std::uint32_t choice = (v[4] & v[5]) ^ (~v[4] & v[6]);
        const std::uint32_t t1 = v[7] + s1 + choice + kRound[i] + w[i];
        const std::uint32_t s0 = Rotr(v[0], 2) ^ Rotr(v[0], 13) ^ Rotr(v[0], 22);
        const std::uint32_t majority = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
        // Shifts v[0..6] into v[1..7], so v[4] now holds the old v[3], which gains t1, and v[0]
        // receives the new value.
        std::memmove(v + 1, v, 7 * sizeof v[0]);
        v[4] += t1;
        v[0] = t1 + s0 + majority;
    }
    for (int i = 0; i < 8; ++i)
        m_state[i] += v[i];
}

void Sha256::Update(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // Counts message bytes for the length field that Final appends.
    m_length += size;
    while (size > 0) {
        // The smaller of the input left and the room left in the block: with 10 bytes buffered and
        // 100 given, 54 complete a block, and 46 are then buffered.
        const std::size_t take = size < 64 - m_buffered ? size : 64 - m_buffered;
        std::memcpy(m_buffer + m_buffered, bytes, take);
        m_buffered += take;
        bytes += take;
        size -= take;
        if (m_buffered == 64) {
            Block(m_buffer);
            m_buffered = 0;
        }
    }
}

std::array<std::uint8_t, 32> Sha256::Final()
{
    // Taken before padding, because the padding's own Update calls raise m_length too.
    const std::uint64_t bits = m_length * 8;
    const std::uint8_t one = 0x80, zero = 0;
    Update(&one, 1);
    // Zeros fill the block up to byte 56, leaving 8 for the length; with 60 bytes buffered the
    // 0x80 makes 61, so the zeros run through the block's end into a new one.
    while (m_buffered != 56)
        Update(&zero, 1);
    std::uint8_t length[8];
    for (int i = 0; i < 8; ++i)
        length[i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
    // The length completes the last block, which Update then processes.
    Update(length, 8);
    std::array<std::uint8_t, 32> digest;
    for (int i = 0; i < 32; ++i)
        digest[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(m_state[i / 4] >> (24 - 8 * (i % 4)));
    return digest;
}

std::string HexDigest(const std::array<std::uint8_t, 32>& digest)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const std::uint8_t byte : digest) {
        // High nibble first: the byte 0x3c gives "3c".
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

bool DigestEquals(const ui::WideString& expected, const std::array<std::uint8_t, 32>& digest)
{
    const std::string hex = HexDigest(digest);
    const std::wstring& text = expected.str();
    // Any length other than 64 fails, so an empty expected text never matches.
    if (text.size() != hex.size())
        return false;
    for (std::size_t i = 0; i < hex.size(); ++i)
        if (std::towlower(static_cast<wint_t>(text[i])) != static_cast<wint_t>(hex[i]))
            return false;
    return true;
}

} // namespace kestrin
