// Reading the words of the picture: a pointer that comes to rest over a word
// (0.6 s on the program's clock) marks it and shows its page (ReadingPanel),
// which fades when the pointer moves off it; a double click grows the word
// marked (else the one under it) at once if it may, else the page says why
// not. The word is found in the text batch's record of the frame last drawn
// in the window when the pointer comes to rest there, so it is the word that
// was seen under the pointer then, and the reading follows that word while
// its ring turns on (a word that moves away from a still pointer stays the
// one read); a pointer that lands a few pixels off a word takes it (a
// target's slack). Words with an em under 4 pixels are not offered. The
// arrow keys step the reading from word to word in their direction.
//
// The reading keeps pointers to the words it aims at and shows: forget()
// lets go of them before the tree is freed.
#ifndef READING_H
#define READING_H

#include "ReadingPanel.h"
#include "TextPicking.h"

#include <deque>
#include <string>
#include <vector>

class Dictionary;
class GlyphFont;
class Word;

class Reading {
  public:
    static constexpr double kRestMs = 600; // a pointer this still reads
    static constexpr double kFadeMs = 400; // the page's fading
    static constexpr double kDoubleMs =
        400;                             // the longest wait between two clicks of a double click
    static constexpr float kLeastEm = 4; // pixels of the smallest word offered
    // A hand reaches a word where its eye last saw it, about this long
    // before the pointer comes to rest there.
    static constexpr double kAimMs = 200;

    // Whether readings made from now on read a resting pointer and draw the
    // panel in the window (true unless the platform shows the panel itself:
    // the page sets it false before the program starts).
    static bool panelsInWindow;

    explicit Reading(Dictionary* dict) : mDict(dict) {}
    // The pointer is at x, y (window pixels from the bottom left) at ms: a
    // pointer that moves off the word read ends its reading; one that comes
    // to rest aims at the word under it in the frame seen then.
    void pointerAt(float x, float y, double ms);
    // A press of the left button at x, y at ms; true when it makes a double
    // click with the press before it (near it, soon enough): the word marked,
    // or else the word under it, has been offered to grow.
    bool leftPress(float x, float y, double ms);
    // After a frame has been drawn in the window at ms: reads the word aimed
    // at by a pointer that has rested long enough, and draws the mark and
    // (in the window) the page over the picture.
    void frameDrawn(double ms, GlyphFont* font, int width, int height);
    // Lets go of the words (their tree is about to be freed).
    void forget();

    // Whether the reading draws the panel in the window (the desktop; true
    // unless set) or leaves it to the platform, which asks for the page:
    // the web page shows the panel as an element of its own.
    void setPanelInWindow(bool inWindow) { mPanelInWindow = inWindow; }
    // Whether a resting pointer reads by itself (true unless set; the page
    // turns it on once its visitor has moved the pointer).
    void setReadsResting(bool reads) { mReadsResting = reads; }
    // Reads the word under x, y at ms, if any: it is marked and its page
    // made. Whether there was one.
    bool readAt(float x, float y, double ms);
    // Grows the word under x, y (no slack: a double tap beside the words
    // is the page's return to the starting view) at ms if it may; its page
    // says why not. Whether there was a word.
    bool growAt(float x, float y, double ms);
    // Reads the word the resting pointer aimed at (see pointerAt), if any:
    // the page's rest and hold, timed by its script. Whether there was one.
    bool readAimed(double ms);
    // Grows the word marked, if it may (by Enter, or a double click: how,
    // for the program's line); whether one was.
    bool growMarked(double ms, const char* how = "a double click");
    // Steps the reading to the nearest word of the window's last frame in
    // the direction dx, dy (-1, 0 or 1 each; y upwards) from the word read,
    // or from the middle of the window when none is, passing over the last
    // words stepped to (kSteppedKept). Whether one was found.
    bool step(int dx, int dy, double ms);
    // The word read is let go at once, and the resting pointer reads nothing
    // until it moves (Escape, the page's form).
    void end(double ms);
    // The pointer or finger has left the word read: its mark fades.
    void leave(double ms);
    // The page of the word shown (empty when none is, or it is fading).
    ReadingPanel::Page page() const;
    // Counts every change of the page shown (a word read, grown, left).
    int changes() const { return mChanges; }
    // The word marked (shown and not fading), or null.
    const Word* marked() const { return mLeavingAt < 0 ? mWord : nullptr; }
    // Its box in window pixels (left, bottom, right, top) in the last frame
    // drawn (while it swells as it grows, the box it had before it swelled);
    // false when none is marked or that frame did not draw it.
    bool markedBounds(float bounds[4]) const;

    // The word shown, or null.
    const Word* word() const { return mWord; }
    // The page of word, as the panel shows it (note: why it can't grow).
    ReadingPanel::Page pageOf(const Word& word, const std::string& note) const;
    // Whether a text of the window's last frame is offered to be read (and
    // listed by the probe, FrameWords): its em at least kLeastEm, wholly in
    // front of the eye, its box at least in part in the window and at most
    // kMostWindows times its size.
    static bool offers(const TextPicking::Shown& text);
    static constexpr float kMostWindows = 3;
    // Of texts, the one a visitor pointing at x, y sees there: of those whose
    // glyph box holds the point, the nearest among the texts seen as words;
    // a text seen as haze (so near the eye that its em is over kHazeHeights
    // of the window's height, or so nearly edge on that its baseline is
    // under kEdgeOn of its em) only where no word is. Null for none.
    static const GlyphQuads* textSeenAt(const std::vector<TextPicking::Shown>& texts, float x,
                                        float y);
    static constexpr float kHazeHeights = 1.0f / 6;
    static constexpr float kEdgeOn = 0.25f;
    // The word of the window's last frame under x, y, or null; a word that
    // swells as it grows (its death phase, its ring developing) is looked
    // through.
    static Word* wordAt(float x, float y);
    // As wordAt, or else the nearest word whose box comes within a few
    // pixels of x, y (the slack of a small target).
    static Word* wordNear(float x, float y);
    // The words whose rings hold their turn (RingHold): the word marked;
    // and while the pointer lingers at x, y (at rest or slow), the word it
    // came to rest on (the one it aimed at) and every word whose box comes
    // within RingHold::kNearPixels of it.
    std::vector<const Word*> heldWords(bool lingering, float x, float y) const;
    // Says why a word can't grow; empty when it grows.
    static std::string whyNot(int growth);

  private:
    // A word's box as markedBounds gives the marked one's.
    bool wordBounds(const Word* word, float bounds[4]) const;
    Dictionary* mDict;
    ReadingPanel mPanel;
    bool mPanelInWindow = panelsInWindow;
    bool mReadsResting = panelsInWindow;
    float mX = -1, mY = -1;  // the pointer
    double mStillSince = 0;  // when it came to rest there
    double mMovingSince = 0; // when it set out from its last rest
    double mLastMove = -1e9; // when it last moved
    bool mRead = false;      // the rest has been read (a word found or not)
    Word* mAim = nullptr;    // the word under the pointer when it came to rest
    // The words the last arrow keys stepped to, the latest last (kept only to
    // be passed over, never followed): a key moves on to a word not among
    // them, so that a walk that turns does not come round to one again.
    static constexpr size_t kSteppedKept = 4;
    std::deque<const GlyphQuads*> mStepped;
    Word* mWord = nullptr;        // the word shown
    double mShownAt = 0;          // when it was shown
    double mLeavingAt = -1;       // when the pointer moved on from it; -1: it has not
    float mWordX = 0, mWordY = 0; // where it last was drawn
    // Its glyphs' corners and em before it swelled, growing (0: not known).
    float mSteadyCorners[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    float mSteadyEm = 0;
    double mLastPress = -1e9; // the last press of the left button
    float mPressX = 0, mPressY = 0;
    int mChanges = 0;
    // The words of the last frames drawn, for the one a hand aimed at.
    struct SeenFrame {
        double ms;
        std::vector<TextPicking::Shown> words;
    };
    std::deque<SeenFrame> mSeen;

    Word* aimedAt(float x, float y, double ms) const;
    void keepFrame(double ms);

    void show(Word* word, const std::string& note, double ms);
    void grow(Word* word, double ms, const char* how = "a double click");
    bool onWord(const Word* word, float x, float y) const;
    float alpha(double ms) const;
};

#endif
