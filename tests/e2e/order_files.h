#pragma once
// The small orders of tests/e2e/orders: the order lines a host sends ("NAME.lines") and those the module
// must give back on acceptance ("NAME.expected"). The files keep plain line ends, so that they read well;
// a host writes CR LF, and so do they once read.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace order_files {

inline std::string Read(const std::string& file) {
    const std::filesystem::path path =
        std::filesystem::path(std::getenv("VORLUX_SOURCE_DIR")) / "tests" / "e2e" / "orders" / file;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string lines;
    for (char c : bytes.str()) {
        if (c == '\n') lines += '\r';
        lines += c;
    }
    return lines;
}

inline std::string Lines(const std::string& name) {
    return Read(name + ".lines");
}
inline std::string Expected(const std::string& name) {
    return Read(name + ".expected");
}

}  // namespace order_files
