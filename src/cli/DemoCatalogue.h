#pragma once

#include <vector>

namespace cli {

// The catalogue of the demo shop: a small grocery and household shop. Each section has product
// lines, and an article is a line of one brand in one package size.
struct DemoLine {
    const char* name;  // "Гречка ядрица"
    const char* unit;  // unit of measure of the article
    double zakMin;     // purchase price of the smallest package
    double zakMax;
    const char* sizes;  // package sizes separated by ';', empty for goods without a size
};

struct DemoSection {
    const char* name;
    const char* parent;  // nullptr for a top-level section
    std::vector<DemoLine> lines;
    std::vector<const char*> brands;  // empty: the line's name alone
};

class DemoCatalogue {
public:
    static const std::vector<DemoSection>& sections();
    static const std::vector<const char*>& units();
};

}  // namespace cli
