// Whole numbers written in the texts of a shared address (HandGrowths,
// HoldRecord).
#ifndef DECIMALTEXT_H
#define DECIMALTEXT_H

#include <cstddef>
#include <string>

class DecimalText {
  public:
    // A number of at most `most` digits at text[at], moved past; -1 for none
    // or for more digits.
    static long read(const std::string& text, size_t& at, size_t most);
};

#endif
