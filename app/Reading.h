// Reading the words of the picture: a pointer that rests over a word (0.6 s
// on the program's clock) marks it and shows its page (ReadingPanel), which
// fades when the pointer moves on; a double click grows the word at once if
// it may, else the page says why not. The word is found in the text batch's
// record of the frame last drawn in the window, so it is the word that was
// seen under the pointer; words with an em under 4 pixels are not offered.
//
// The reading keeps a pointer to the word while it shows it: forget() lets
// go of it before the tree is freed.
#ifndef READING_H
#define READING_H

#include "ReadingPanel.h"

#include <string>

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

    // Whether readings made from now on read a resting pointer and draw the
    // panel in the window (true unless the platform shows the panel itself:
    // the page sets it false before the program starts).
    static bool panelsInWindow;

    explicit Reading(Dictionary* dict) : mDict(dict) {}
    // The pointer is at x, y (window pixels from the bottom left) at ms.
    void pointerAt(float x, float y, double ms);
    // A press of the left button at x, y at ms; true when it makes a double
    // click with the press before it (near it, soon enough): the word under
    // it has been offered to grow.
    bool leftPress(float x, float y, double ms);
    // After a frame has been drawn in the window at ms: reads the word under
    // a resting pointer and draws the mark and the page over the picture.
    void frameDrawn(double ms, GlyphFont* font, int width, int height);
    // Lets go of the word (its tree is about to be freed).
    void forget();

    // Whether the reading reads a resting pointer by itself and draws the
    // panel in the window (the desktop; true unless set), or only reads what
    // it is asked to (readAt, growAt) and marks it: the page shows the
    // panel as an element of its own.
    void setPanelInWindow(bool inWindow) { mPanelInWindow = inWindow; }
    // Reads the word under x, y at ms, if any: it is marked and its page
    // made. Whether there was one.
    bool readAt(float x, float y, double ms);
    // Grows the word under x, y at ms if it may; its page says why not.
    // Whether there was a word.
    bool growAt(float x, float y, double ms);
    // The pointer or finger has left the word read: its mark fades.
    void leave(double ms);
    // The page of the word shown (empty when none is).
    ReadingPanel::Page page() const;

    // The word shown, or null.
    const Word* word() const { return mWord; }
    // The page of word, as the panel shows it (note: why it can't grow).
    ReadingPanel::Page pageOf(const Word& word, const std::string& note) const;
    // The word of the window's last frame under x, y, or null.
    static Word* wordAt(float x, float y);
    // Says why a word can't grow; empty when it grows.
    static std::string whyNot(int growth);

  private:
    Dictionary* mDict;
    ReadingPanel mPanel;
    bool mPanelInWindow = panelsInWindow;
    float mX = -1, mY = -1;       // the pointer
    double mStillSince = 0;       // when it came to rest there
    bool mRead = false;           // the rest has been read (a word found or not)
    Word* mWord = nullptr;        // the word shown
    double mShownAt = 0;          // when it was shown
    double mLeavingAt = -1;       // when the pointer moved on from it; -1: it has not
    float mWordX = 0, mWordY = 0; // where it last was drawn
    double mLastPress = -1e9;     // the last press of the left button
    float mPressX = 0, mPressY = 0;

    void show(Word* word, const std::string& note, double ms);
    float alpha(double ms) const;
};

#endif
