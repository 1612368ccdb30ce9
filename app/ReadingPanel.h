// The panel of a word being read, drawn over the picture in the window: the
// word in large type, how the lookup found it when it shortened it ("running
// → run"), its definition and a note (why it can't grow), in the program's
// font on a dark backing, in a corner of the window away from the word; and
// the mark around the word itself. Sizes are in window pixels: the type is
// at least 18 pixels whatever the window, light on dark (over 7:1).
#ifndef READINGPANEL_H
#define READINGPANEL_H

#include "GlyphQuads.h"

#include <memory>
#include <string>
#include <vector>

class GlyphFont;

class ReadingPanel {
  public:
    struct Page {
        std::string word;       // as the picture shows it
        std::string found;      // "running → run" when the lookup shortened it; else empty
        std::string definition; // as the lookup finds it; empty: none
        std::string note;       // why the word can't grow, or empty
    };

    ReadingPanel() = default;
    ReadingPanel(const ReadingPanel&) = delete;
    ReadingPanel& operator=(const ReadingPanel&) = delete;

    // The texts of a page as the panel shows them, top to bottom before the
    // definition's lines are broken: the word, how it was found, the note,
    // and the definition ("not in the dictionary" when there is none).
    static std::vector<std::string> texts(const Page& page);
    // What the panel shows from now on.
    void show(const Page& page);
    const Page& page() const { return mPage; }
    // Draws the panel at opacity alpha (0 to 1) in a window of width x
    // height pixels, in the corner farthest from the window point awayX,
    // awayY (pixels from the bottom left), with font; given the word's box
    // (left, bottom, right, top), in a corner where it covers none of it, if
    // one has room.
    void draw(GlyphFont* font, float alpha, float awayX, float awayY, int width, int height,
              const float* word = nullptr);
    // The box the panel was last drawn in: left, bottom, right, top pixels.
    const float* box() const { return mBox; }
    // Outlines the quadrilateral of corners (x, y four times, window pixels).
    static void drawMark(const float corners[8], float alpha, int width, int height);

  private:
    struct Line {
        std::string text;
        GlyphQuads quads;
        float px;          // em in pixels
        const float* ink;  // colour
        float x, baseline; // from the panel's top left, pixels
    };

    Page mPage;
    std::vector<std::unique_ptr<Line>> mLines;
    int mLaidWidth = 0, mLaidHeight = 0; // the window the lines were laid out for
    GlyphFont* mLaidFont = nullptr;
    float mWidth = 0, mHeight = 0; // the panel's size
    float mBox[4] = {0, 0, 0, 0};
    int mCorner = -1; // the corner it stands in; -1: none chosen yet

    void layOut(GlyphFont* font, int width, int height);
    void addLine(const std::string& text, float px, const float* ink, float x, float& y);
    void wrap(GlyphFont* font, const std::string& text, float px, const float* ink, float inner,
              float& y, float bottom);
};

#endif
