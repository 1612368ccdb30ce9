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

    // False on the page: its shared address grows the same picture again
    // from the tree's steps, and a ring held would turn it away from that.
    static bool allowed;

    explicit RingHold(bool on) : mOn(on) {}
    bool on() const { return mOn; }

    // The pointer (or a finger) is at x, y (window pixels) at ms.
    void pointerAt(float x, float y, double ms);
    // Whether the pointer is there and at rest or slower than a hand that
    // aims elsewhere, at ms; where it is.
    bool lingers(double ms, float& x, float& y) const;

    // Once a step, before the tree is drawn: the rings held (a word's ring
    // and those it hangs from, ringsOf) ease to a stop, the others that were
    // held ease back to their turn. Does nothing when off.
    void step(const std::vector<Snake*>& held);
    // The share of its turn a ring takes at its next draw (1 unless the hold
    // eases it).
    float share(const Snake* ring) const;
    // Lets go of the rings (their tree is about to be freed).
    void forget() { mShares.clear(); }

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
    std::map<Snake*, float> mShares; // the rings eased, with their shares
    std::deque<Sample> mSamples;     // the pointer's last places
};

#endif
