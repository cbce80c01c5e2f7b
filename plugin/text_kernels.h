#pragma once
// The byte loops the exchange spends its time in: the 6-bit payload form, the doubled quotes of quoted
// values and the line ends of the table text. They take and give plain pointers and counts; how fast they run
// depends on the processor, what they give does not.
#include <cstddef>
#include <vector>

namespace plugin::kernels {

// groups × 3 bytes become groups × 4 characters (32 + six bits, least significant first).
void EncodeSixBitGroups(const unsigned char* bytes, size_t groups, char* text);
// groups × 4 characters become groups × 3 bytes; each character counts with its low six bits minus 32.
void DecodeSixBitGroups(const char* text, size_t groups, unsigned char* bytes);

// The index of the first zero, LF or CR in text[0..size), or size.
size_t FindLineEnd(const char* text, size_t size);
// The index of the first character in text[0..size) that is no line end, or size.
size_t SkipLineEnds(const char* text, size_t size);

// The index of the first '"' in text[0..size) that is not doubled, or size when there is none. A '"'
// directly followed by another is a pair: both are passed over, and the second starts no pair of its own.
size_t FindSingleQuote(const char* text, size_t size);
// The ways the quote loops below go through a text: copying the runs between quotes sixteen characters at a
// time, packing or doubling eight at a time through a table of shuffles, or 64 (32 to double) at a time
// with the wide vector instructions. All give the same; they differ in speed.
enum class QuoteKernel { Runs, Shuffles, Wide };
// The kernels this processor runs, Runs first.
std::vector<QuoteKernel> AvailableQuoteKernels();
// The fastest of them, which the quote loops take unless told otherwise. Looked up once per process.
QuoteKernel BestQuoteKernel();

// Copies text to out, leaving out the character behind each '"' copied: in a quoted value every '"' stands
// doubled. `skipFirst` says whether text[0] is such a character (the text before ended on a copied '"');
// on return it says the same of whatever follows text. Gives the number of characters written; out has
// room for size + 16.
size_t CopyUndoubled(const char* text, size_t size, char* out, bool& skipFirst,
                     QuoteKernel kernel = BestQuoteKernel());
// Copies text to out with every '"' written twice. Gives the number of characters written; out has room
// for 2 × size + 16.
size_t CopyDoubled(const char* text, size_t size, char* out, QuoteKernel kernel = BestQuoteKernel());

}  // namespace plugin::kernels
