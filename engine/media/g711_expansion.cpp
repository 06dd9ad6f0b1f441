/*
 * Expands G.711 A-law and mu-law bytes to 16-bit samples by table lookup; each table is built
 * once, from the hi_voice decoders, on first use.
 */
#include "engine/media/g711_expansion.h"

#include "platform/hi_voice/g711_law.h"

namespace media {
namespace {

ExpansionTable make_table(int16_t (*decode)(uint8_t))
{
    ExpansionTable table{};
    for (int code = 0; code < 256; ++code) {
        table[code] = decode(static_cast<uint8_t>(code));
    }
    return table;
}

ExpansionTable make_recorder_mulaw_table()
{
    ExpansionTable table = make_table(hi_voice::mulaw_to_linear);
    table[0x7F] = -2;
    table[0xFF] = 2;
    return table;
}

int32_t expand(const ExpansionTable& table, const uint8_t* data, int32_t length, int16_t* out)
{
    if (length <= 0) {
        return 0;
    }
    for (int32_t i = 0; i < length; ++i) {
        // Every byte indexes the 256-entry table, so any code value is in range.
        out[i] = table[data[i]];
    }
    // Two bytes per sample, so 160 codes give 320.
    return 2 * length;
}

} // namespace

const ExpansionTable& alaw_expansion_table()
{
    // A function-local static is initialised once, even when threads race to the first call.
    static const ExpansionTable table = make_table(hi_voice::alaw_to_linear);
    return table;
}

const ExpansionTable& mulaw_expansion_table()
{
    static const ExpansionTable table = make_recorder_mulaw_table();
    return table;
}

int32_t alaw_expand_frame(const uint8_t* data, int32_t length, int16_t* out)
{
    return expand(alaw_expansion_table(), data, length, out);
}

int32_t mulaw_expand_frame(const uint8_t* data, int32_t length, int16_t* out)
{
    return expand(mulaw_expansion_table(), data, length, out);
}

} // namespace media
