#pragma once
// What the order viewer opens: an exchange-area file (the parameter table text the host writes, as
// calchost takes it, zero bytes behind it allowed) or a raw order-line payload. Either may carry the
// lines compressed.
#include <string>

namespace orderview {

struct OrderInput {
    std::string lines;  // the order-line payload, decompressed
    bool fromArea = false;
    bool secondCurrency = false;  // "DM"
    bool net = true;              // "Netto"
};

OrderInput ReadOrderInput(const std::string& bytes);

}  // namespace orderview
