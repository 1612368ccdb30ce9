// The words' glyphs of one frame, sent to OpenGL together. Each word draws
// the same text every frame, under its own matrix and colour; drawn one by
// one, the driver's work per draw outweighs the glyphs themselves. So a word
// adds its text to the batch instead (add), and the batch draws every text
// added since the last flush as one vertex array per glyph texture, in the
// order added, with the font's state (its texture, blending, each text's
// colour and alpha). The texts are drawn unlit, as the application draws
// them: lighting would see the batch's matrix, not each text's.
//
// A text's glyph quads are made once, at the flush after its first add, by
// the glyph cache (GlyphCache), from the font itself. Each flush hands its
// texts to the picture record (PictureRecord), which draws them again
// through the batch (drawTexts) and keeps what the window last showed, where
// picking finds them (TextPicking).
//
// The batch holds pointers to the texts' quads, which must live until the
// next flush (see GlyphQuads for what their freeing forgets). A font that is
// freed takes its texts along (forgetFont). Free a font after the texts drawn
// with it.
#ifndef TEXTBATCH_H
#define TEXTBATCH_H

#include "FrameText.h"
#include "GlyphQuads.h"

#include <vector>

class GlyphFont;

class TextBatch {
  public:
    // Adds quads' text, drawn by font, to the frame's batch under the current
    // model-view matrix and colour, and the projection current at the first
    // add since the last flush (the frame's, the same for all its texts).
    // quads must live until the next flush.
    static void add(GlyphQuads& quads, GlyphFont* font);
    // The current model-view matrix is the scene's (the view of the pointer,
    // applied before the tree is drawn): the texts added from now on are
    // also kept relative to it, so that they can be drawn again under
    // another view (PictureRecord::redrawBetween's scene).
    static void setScene();
    // Draws everything added since the last flush, in the look's glyphs
    // (GlyphCache::setLook), and empties the batch; the texts are kept in the
    // record for redraw. The application flushes at the end of each frame's
    // tree; whatever draws words by itself calls it after them. With show
    // false the texts are only kept, not drawn (a picture that is drawn
    // later from the record, at its own moment).
    static void flush(bool show = true);
    // Draws texts (their quads made) at once, under clip when it is given: a
    // matrix applied to the clip coordinates of the frame, which selects a
    // part of the picture (a tile of a larger image). The record draws its
    // pictures with it.
    static void drawTexts(const std::vector<FrameText>& texts, const float* clip = nullptr);
    // Draws text at once with font, under the current matrices and colour,
    // without adding it to the batch or the record (an overlay over the
    // picture). quads must live as long as font.
    static void drawAlone(GlyphQuads& quads, GlyphFont* font);
    // Forgets the texts added since the last flush and the record's, which
    // redraw then no longer draws nor picking finds.
    static void forgetTexts();
    // Forgets the texts drawn with font, in the batch and in the record.
    // GlyphFont's destructor calls it.
    static void forgetFont(const GlyphFont* font);
};

#endif
