/*
 * Tells the two kinds of input apart by the opening "Ident" key. An exchange area is read as a
 * parameter table for the currency, net and compression flags and the DATA payload. Any other
 * input is the payload itself, decompressed when its first bytes look like a compression header.
 */
#include "tools/orderview/order_input.h"

#include "platform/core/strings.h"
#include "plugin/param_table.h"
#include "plugin/param_table_text.h"
#include "plugin/payload_compression.h"

namespace orderview {

namespace {

bool LooksLikeArea(const std::string& bytes) {
    return bytes.rfind("\"Ident\"", 0) == 0;
}

std::string Decompressed(std::string_view payload) {
    std::string out;
    plugin::DecompressBytes(payload, out);
    return out;
}

// A raw payload file is taken as compressed when it starts like a zlib or gzip stream; order-line text
// starts with a quote or a number.
bool LooksCompressed(std::string_view bytes) {
    if (bytes.size() < 2) return false;
    const auto b0 = static_cast<unsigned char>(bytes[0]), b1 = static_cast<unsigned char>(bytes[1]);
    // A gzip stream opens with 1F 8B. A zlib header has method 8 in the low four bits, and its two
    // bytes read as one big-endian number divide by 31: 78 9C is 30876, which is 31 times 996.
    return (b0 == 0x1F && b1 == 0x8B) || ((b0 & 0x0F) == 8 && ((b0 << 8) | b1) % 31 == 0);
}

std::string ValueB(plugin::ParamTable& table, const char* ident) {
    return table.Locate(ident) ? table.FieldAsText(plugin::ParamField::ValueB) : std::string();
}

}  // namespace

OrderInput ReadOrderInput(const std::string& bytes) {
    OrderInput input;
    if (!LooksLikeArea(bytes)) {
        input.lines = LooksCompressed(bytes) ? Decompressed(bytes) : bytes;
        return input;
    }
    input.fromArea = true;
    plugin::ParamTable table;
    // The text ends at the first zero byte, or at the end when there is none.
    plugin::ParamTableFromText(bytes.substr(0, bytes.find('\0')), table);
    // Only the number's low byte counts, so "256" reads as false. A missing entry reads as 0, so
    // an area without "Netto" turns net off, while a raw payload keeps the default true.
    input.secondCurrency = (core::StrToIntDef(ValueB(table, "DM"), 0) & 0xFF) != 0;
    input.net = (core::StrToIntDef(ValueB(table, "Netto"), 0) & 0xFF) != 0;
    const bool compressed = ValueB(table, "CANCOMPRESS") == "1";
    if (table.Locate("DATA")) {
        const std::string payload = table.FieldAsText(plugin::ParamField::ValueA);
        input.lines = compressed ? Decompressed(payload) : payload;
    }
    return input;
}

}  // namespace orderview
