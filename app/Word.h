// One word of a definition, drawn as texture-mapped text on its ring. A word
// can be picked to divide: it plays a death phase of 21 frames, then grows a
// ring of its own definition, which it carries for the rest of the run.
#ifndef WORD_H
#define WORD_H

#include "GlyphQuads.h"

class Dictionary;
class Snake;

class Word {
  public:
    char* mText;       // the word as shown (valid UTF-8); null in a ring
    float mAround;     // middle of the arc as a fraction of a full turn
    Snake* mParent;    // the ring that holds this word
    Dictionary* mDict; // where the word's own definition is looked up
    float mPhase;      // wobble phase; the wobble angle is 2 x mPhase degrees
    int mDepth;        // nesting depth of the holding ring
    float mStartTheta; // start of the arc, degrees
    float mEndTheta;   // end of the arc, degrees, not above mStartTheta
    Snake* mChild;     // ring grown from the word's definition, once divided
    bool mMarkedForDeath;
    int mDeathCount;
    float mNewSnakeRotX;
    float mNewSnakeRotY;
    float mNewHue;

    // The base part of a ring: no text, not registered.
    Word();
    // A word of a ring; term is kept (not copied) and the word registers
    // itself while the registry has room.
    Word(char* term, Snake* parent, float startTheta, float endTheta, Dictionary* dict,
         float phase);
    Word(const Word&) = delete;
    Word& operator=(const Word&) = delete;
    virtual ~Word() = default;

    // Offered by the idle step: may pick the word for division.
    void maybeDivide();
    // The tests of maybeDivide other than the random draw, as they stand
    // now: the word has no child, the registry has room, the word is not too
    // deep, and its text has not divided. Once false, false for good.
    bool mayStillDivide() const;
    // Whether a draw of the random generator passes maybeDivide's test under
    // the current chance figure.
    static bool drawPasses(float draw);
    // Whether a word can grow now, or why not.
    enum class Growth { Grows, AlreadyGrown, TooDeep, TreeFull };
    // Picks the word for division at once, as maybeDivide does when its draw
    // passes (the death phase, then the ring), if the word may still divide;
    // else tells why not, and nothing changes.
    Growth growNow();
    // The word's glyph quads, by which the text batch knows its text.
    const GlyphQuads& quads() const { return mQuads; }
    // Ends the death phase: builds the child ring from the word's definition.
    void divide();
    // Whether the next draw ends the death phase (and looks up the text).
    bool dividesAtNextDraw() const;
    virtual void draw();

  private:
    bool canBeOffered() const;
    void markForDeath();

    // Advance width of mText in the text font, measured at the first draw:
    // neither the text nor the font changes afterwards.
    float mLength;
    bool mMeasured;
    // The font's glyph quads of mText, captured by the text batch after the
    // first draw.
    GlyphQuads mQuads;

    float applyLook(bool& justKilled);
    float textLength();
    void renderText();
    void placeOnRing() const;
    void tilt() const;
};

#endif
