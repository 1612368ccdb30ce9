/*
 * Frees a text's captured quads, once nothing in the batch points to them.
 */
#include "GlyphQuads.h"

#include "TextBatch.h"

GlyphQuads::~GlyphQuads() {
    release();
}

void GlyphQuads::release() {
    if (added) TextBatch::forgetTexts();
    added = false;
    delete drawn;
    drawn = nullptr;
    delete[] corners;
    delete[] textures;
    corners = nullptr;
    textures = nullptr;
    // Not 0: TextBatch::add skips a text whose count is 0.
    count = -1;
}
