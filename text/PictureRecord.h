// The record of the picture: the texts of the last two flushes (the picture
// of the last step of the tree and of the one before), from which every
// picture after the flush is drawn: a poster's tiles, a film's frames, the
// window's moments between two steps. It owns what the window last showed:
// the texts of the frame last drawn there (the last flush that drew, or the
// window's own redraw), where picking finds them (TextPicking).
//
// The record holds pointers to the texts' quads: quads that were added make
// it forget its texts when they go (GlyphQuads), and a font that goes takes
// its texts along (TextBatch::forgetFont).
#ifndef PICTURERECORD_H
#define PICTURERECORD_H

#include "FrameText.h"

#include <vector>

class GlyphFont;

class PictureRecord {
  public:
    // Keeps a flush's texts as the last step's picture, the last becoming the
    // one before; with shown, they are what the window shows. texts is given
    // the one before's vector back, to be cleared and reused (the batch
    // allocates nothing once the tree has stopped growing).
    static void keep(std::vector<FrameText>& texts, bool shown);
    // Draws the texts of the last flush again, with the glyphs of font (the
    // same font at a finer raster, in the same units; null: each text's own
    // font, as the flush drew it), under clip: a matrix applied to the clip
    // coordinates of the frame, which selects a part of the picture (a tile
    // of a larger image). The texts' quads must still live (nothing has
    // changed since that flush). With smallerThan above 0, only the texts
    // whose em is smaller than that many pixels of the window are drawn.
    static void redraw(GlyphFont* font, const float clip[16], float smallerThan = 0);
    // As redraw, the picture of the moment t of the way from the flush before
    // the last (0) to the last (1): each text's matrix and colour taken that
    // far, a text that only the last flush drew as it is. For a picture
    // between two steps of the tree (a film's frame). With a scene matrix
    // (the projection times the scene's model-view of the moment, by
    // columns) the texts' places within the scene are taken that far and
    // drawn under it: the view of the moment, not of the steps.
    // With window true the picture is the window's own frame: what picking
    // finds words in from then on.
    static void redrawBetween(float t, GlyphFont* font, const float clip[16], float smallerThan = 0,
                              const float scene[16] = nullptr, bool window = false);
    // The texts of the frame last drawn in the window (a flush with show, or
    // redrawBetween of the window); null when the record holds none of it.
    static const std::vector<FrameText>* shown();
    // Forgets every text of the record.
    static void forget();
    // Forgets the texts drawn with font.
    static void forgetFont(const GlyphFont* font);
};

#endif
