// A ring that holds its turn while a visitor aims at one of its words or
// reads it (the reading modes only). A person looks, decides and moves the
// hand in three to five seconds, while a ring turns 25 degrees a second: by
// the time the hand arrives, the word has gone. So when the pointer rests or
// slows near a word, or a word is read, that word's ring and the rings it
// hangs from (up to the first ring) ease to a stop, their words' wobble with
// them, and the word stays where it is on the screen; once nothing holds a
// ring any more it eases back to its turn. The growth of the tree and every
// other ring go on. Switched off (the default run) every ring turns exactly
// as it always has.
//
// And while a visitor is there (the pointer moved, a finger touched or a key
// read a word within the last kPresentMs) the whole picture calms: every ring
// eases to kCalmPace of its turn, so that a word seen a few seconds ago is
// still about where it was when the hand arrives; once nobody has come near
// for that long it eases back to its full pace.
//
// The hold sets each ring's share of its turn (Snake::mTurnShare) before the
// tree is drawn; it keeps pointers to the rings it eases: forget() lets go of
// them before the tree is freed.
#ifndef RINGHOLD_H
#define RINGHOLD_H

#include <deque>
#include <map>
#include <vector>

class Snake;
class Word;

class RingHold {
  public:
    // A pointer within this many pixels of a word's box holds it when slow,
    static constexpr float kNearPixels = 120;
    // slower than this many pixels a second (over the last kSpeedMs).
    static constexpr float kSlowPixelsPerSecond = 300;
    static constexpr double kSpeedMs = 120;
    // Each step a ring stopping keeps this share of its last step's turn (it
    // stops within half a second, having turned about 2 degrees more); a ring
    // resuming gains this share of its full turn (back to it over 2 seconds:
    // a hand that goes from one word to the next finds the picture about the
    // way it left it).
    static constexpr float kStopKeeps = 0.7f;
    static constexpr float kResumeGains = 0.02f;
    // A visitor is there for this many steps (30 s at 25 steps a second:
    // the picture's own time, which a paused program does not count) after
    // the last move, touch or key;
    // meanwhile every ring takes this share of its turn (under a degree a
    // second: a word near the eye on an outer ring moves a hundred pixels in
    // a few seconds at a tenth), each step keeping
    // kCalmKeeps of the rest of its pace above it (calm within a second),
    // and gains kResumeGains of it back each step once the visitor has gone.
    static constexpr int kPresentSteps = 750;
    static constexpr float kCalmPace = 0.03f;
    static constexpr float kCalmKeeps = 0.85f;

    explicit RingHold(bool on) : mOn(on) {}
    bool on() const { return mOn; }

    // The pointer (or a finger) is at x, y (window pixels) at ms: a visitor
    // is there.
    void pointerAt(float x, float y, double ms);
    // A visitor reads with the keys.
    void visitorActs() { mStepsSinceAct = 0; }
    // A finger lifted: it holds no ring any more (the visitor is still there).
    void pointerLifted() { mSamples.clear(); }
    // Nobody points: the pointer has left the picture, or rests where the
    // platform put it before anyone moved it.
    void pointerGone();
    // Whether a visitor is there.
    bool visitorThere() const { return mStepsSinceAct < kPresentSteps; }
    // Whether the pointer is there and at rest or slower than a hand that
    // aims elsewhere, at ms; where it is.
    bool lingers(double ms, float& x, float& y) const;

    // Once a step: of the rings a visitor holds now (`near`), those held for
    // the last kSettleSteps steps, which the hold takes (a hand passing by
    // holds none).
    std::vector<Snake*> settled(const std::vector<Snake*>& near);
    static constexpr int kSettleSteps = 4;

    // Once a step, before the tree is drawn: the rings held (a word's ring
    // and those it hangs from, ringsOf) ease to a stop, the others that were
    // held ease back to their turn; every ring calms while a visitor is
    // there (`calm`) and goes back to its pace once none is; the steps since
    // the visitor's last act count on. Does nothing when off.
    void step(const std::vector<Snake*>& held, bool calm);
    // The share of its turn a ring takes at its next draw (1 unless the hold
    // eases it).
    float share(const Snake* ring) const;
    // The share of its turn every ring takes at its next draw, before a hold
    // of its own (1 unless a visitor calms the picture).
    float pace() const { return mPace; }
    // Lets go of the rings (their tree is about to be freed).
    void forget() {
        mShares.clear();
        mNear.clear();
    }

    // The ring of word and the rings it hangs from, the first ring last;
    // empty for no word.
    static std::vector<Snake*> ringsOf(const Word* word);
    // Those of all the words, each ring once.
    static std::vector<Snake*> ringsOf(const std::vector<const Word*>& words);

  private:
    struct Sample {
        float x, y;
        double ms;
    };
    bool mOn;
    float mPace = 1;                    // every ring's share of its turn
    int mStepsSinceAct = kPresentSteps; // since a visitor last moved, touched or read
    std::map<Snake*, float> mShares;    // the rings eased, with their shares
    std::map<Snake*, int> mNear;        // the rings held now, with the steps they were
    std::deque<Sample> mSamples;        // the pointer's last places
};

#endif
