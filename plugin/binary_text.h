#pragma once
// The 6-bit text form in which payloads ("ValueA") cross to the host: each group of six bits, least
// significant first, becomes the character 32 + group. Three bytes make four characters; a last group of
// two or four bits makes one more.
#include <string>
#include <string_view>

namespace plugin {

std::string EncodeBinaryText(std::string_view bytes);
std::string DecodeBinaryText(std::string_view text);

// Appends the text form of `bytes` to `out`; with `doubleQuotes` every '"' is written twice, as a quoted
// value of the table text needs it.
void AppendBinaryText(std::string& out, std::string_view bytes, bool doubleQuotes);
// Appends the bytes of a text form to `out`. With `quoted` the text is the inside of a quoted value, in
// which every '"' stands doubled; the second of each pair is skipped.
void AppendDecodedBinaryText(std::string& out, std::string_view text, bool quoted);

}  // namespace plugin
