/*
 * Reads a run of decimal digits, moving the cursor even on refusal: "1234" with most 3 gives -1,
 * at on '4'.
 */
#include "DecimalText.h"

long DecimalText::read(const std::string& text, size_t& at, size_t most) {
    long value = 0;
    size_t digits = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < most) {
        value = value * 10 + (text[at++] - '0');
        digits++;
    }
    if (digits == 0 || (at < text.size() && text[at] >= '0' && text[at] <= '9')) return -1;
    return value;
}
