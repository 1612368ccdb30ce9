// What every font does whichever platform's it is: when it goes, the text
// batch forgets its shapes and the texts drawn with it, so that no glyph of a
// freed font is drawn, nor taken for another font's that comes to the same
// address.
#include "GlyphFont.h"

#include "TextBatch.h"

GlyphFont::~GlyphFont() {
    TextBatch::forgetFont(this);
}
