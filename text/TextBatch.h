// The words' glyphs of one frame, sent to OpenGL together. Each word draws
// the same text every frame, under its own matrix and colour; drawn one by
// one, the driver's work per draw outweighs the glyphs themselves. So a word
// adds its text to the batch instead (add), and the batch draws every text
// added since the last flush as one vertex array per glyph texture, in the
// order added, with the font's state (its texture, blending, each text's
// colour and alpha). The texts are drawn unlit, as the application draws
// them: lighting would see the batch's matrix, not each text's.
//
// A text's glyph quads are made once, at the flush after its first add,
// from the font itself: each character's shape as the font draws it (see
// GlyphFont::Shape), asked for once, placed where the font's pen stands for
// it (the font's advances, kerned).
//
// The batch holds pointers to the texts' quads and keeps what it learnt of
// each font; neither outlives its owner. Quads that have been added make the
// batch forget every text it holds when they are freed (the words of a tree
// go together), and a font that is freed takes its shapes and texts along.
// Free a font after the texts drawn with it.
#ifndef TEXTBATCH_H
#define TEXTBATCH_H

#include <vector>

class GlyphFont;

class TextBatch {
  public:
    // One corner of a glyph quad, in the text's own units.
    struct Corner {
        float x, y, s, t;
    };
    // The glyphs of one text as quads (four corners each, in the order the
    // font draws them, relative to the text's origin), with the texture of
    // each quad; made at the first flush that sees the text.
    struct Quads {
        const char* text = nullptr;
        Corner* corners = nullptr;
        unsigned* textures = nullptr; // one per quad
        int count = -1;               // quads; -1 until captured
        Quads* drawn = nullptr;       // the same text's quads in the look's font, if any
        bool added = false;           // added to the batch at some time

        Quads() = default;
        Quads(const Quads&) = delete;
        Quads& operator=(const Quads&) = delete;
        ~Quads();
        // Forgets the capture (the text may have changed), freeing it; the
        // batch first forgets its texts if these quads were added.
        void release();
    };

    // Adds quads' text, drawn by font, to the frame's batch under the current
    // model-view matrix and colour, and the projection current at the first
    // add since the last flush (the frame's, the same for all its texts).
    // quads must live until the next flush.
    static void add(Quads& quads, GlyphFont* font);
    // The current model-view matrix is the scene's (the view of the pointer,
    // applied before the tree is drawn): the texts added from now on are
    // also kept relative to it, so that they can be drawn again under
    // another view (redrawBetween's scene).
    static void setScene();
    // Draws everything added since the last flush and empties the batch; the
    // texts are kept for redraw. The application flushes at the end of each
    // frame's tree; whatever draws words by itself calls it after them. With
    // show false the texts are only kept, not drawn (a picture that is drawn
    // later from the record, at its own moment).
    static void flush(bool show = true);
    // The look of the texts from the next flush on: drawn with font's glyphs
    // (the same font at a finer raster, in the same units; null: each text's
    // own font), minified from mipmaps (trilinear) when mipmaps is true, the
    // level of detail moved by bias (negative: sharper) for the textures that
    // get their mipmaps from then on.
    static void setLook(GlyphFont* font, bool mipmaps, float bias = 0);
    // Draws the texts of the last flush again, with the glyphs of font (the
    // same font at a finer raster, in the same units; null: each text's own
    // font, as the flush drew it), under clip: a matrix
    // applied to the clip coordinates of the frame, which selects a part of
    // the picture (a tile of a larger image). The texts' quads must still
    // live (nothing has changed since that flush).
    // With smallerThan above 0, only the texts whose em is smaller than that
    // many pixels of the window are drawn.
    static void redraw(GlyphFont* font, const float clip[16], float smallerThan = 0);
    // As redraw, the picture of the moment t of the way from the flush before
    // the last (0) to the last (1): each text's matrix and colour taken that
    // far, a text that only the last flush drew as it is. For a picture
    // between two steps of the tree (a film's frame). With a scene matrix
    // (the projection times the scene's model-view of the moment, by
    // columns) the texts' places within the scene are taken that far and
    // drawn under it: the view of the moment, not of the steps.
    // With window true the picture is the window's own frame: what textAt
    // finds words in from then on.
    static void redrawBetween(float t, GlyphFont* font, const float clip[16], float smallerThan = 0,
                              const float scene[16] = nullptr, bool window = false);

    // A text of the frame last drawn in the window, as it was drawn there.
    struct Shown {
        const Quads* quads; // the quads that were added (the text's own)
        float m[12];        // the columns x, y and translation to clip coordinates
        float box[4];       // its glyphs' box in its own units: left, bottom, right, top
        float em;           // its em in window pixels
    };
    // The text of the frame last drawn in the window (flush with show, or
    // redrawBetween of the window) under the window point x, y (pixels from
    // the bottom left): of the texts whose glyph box contains the point and
    // whose em is at least minEm pixels, the nearest; null when there is none.
    static const Quads* textAt(float x, float y, float minEm = 4);
    // Every text of the frame last drawn in the window.
    static std::vector<Shown> shownTexts();
    // As textAt, among texts kept from an earlier frame of the window (its
    // shownTexts); the window's size must be the same.
    static const Quads* textAmong(const std::vector<Shown>& texts, float x, float y,
                                  float minEm = 4);
    // The box in window pixels (left, bottom, right, top, from the bottom
    // left) around a shown text's glyphs as they were drawn.
    static void shownBounds(const Shown& text, float bounds[4]);
    // Where quads' text lies in the frame last drawn in the window: its glyph
    // box's corners in window pixels (x, y four times, counter-clockwise from
    // the bottom left) and its em; false when that frame did not draw it.
    static bool shownPlace(const Quads* quads, float corners[8], float* em = nullptr);
    // Draws text at once with font, under the current matrices and colour,
    // without adding it to the batch or the record (an overlay over the
    // picture). quads must live as long as font.
    static void drawAlone(Quads& quads, GlyphFont* font);
    // Forgets the texts added since the last flush and those of the last
    // flush, which redraw then no longer draws.
    static void forgetTexts();
    // Forgets all the batch keeps of font: its shapes, the texts drawn with
    // it, their quads for redraw, and the look if it is the look's font (the
    // look is then the plain one). GlyphFont's destructor calls it.
    static void forgetFont(const GlyphFont* font);
};

#endif
