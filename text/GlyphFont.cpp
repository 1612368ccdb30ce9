// What every font does whichever platform's it is: when it goes, the glyph
// cache forgets its shapes, and the batch and the record the texts drawn with
// it, so that no glyph of a freed font is drawn, nor taken for another font's
// that comes to the same address.
#include "GlyphFont.h"

#include "GlyphCache.h"
#include "TextBatch.h"

GlyphFont::~GlyphFont() {
    GlyphCache::forgetFont(this);
    TextBatch::forgetFont(this);
}
