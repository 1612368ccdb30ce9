// The life of the tree of rings over a long run, as a small state machine:
//
//   Growing --registry full, or complete--> Complete --complete for the
//      ^                                     regrow time--> WindingDown
//      |                                                        |
//      +---------- begin(): the application grows a new tree ---+
//
// The tree grows until the word registry is full or no word can divide any
// more (TreeCompletion); the cycle then says so, once, on standard output. By
// default that is the end of it: the finished tree turns on for as long as
// the program runs. In installation mode (a regrow time, --regrow) the tree winds down once it has
// been complete for that long: its words fade into the background over kWindDownMs, after which the
// application frees it and grows a new one. The cycle only keeps time; the
// application draws the fade and does the freeing.
#ifndef TREECYCLE_H
#define TREECYCLE_H

class TreeCycle {
  public:
    enum class State { Growing, Complete, WindingDown };

    static constexpr double kWindDownMs = 3000; // the fade of a full tree
    static constexpr double kMaxMinutes = 1e6;  // about two years

    // regrowMinutes: how long a complete tree stays before it winds down; 0
    // (or less) never.
    explicit TreeCycle(double regrowMinutes);

    // Reads text as a regrow time: a decimal number of minutes ("30",
    // "0.05"), above 0 and at most kMaxMinutes. False for anything else.
    static bool parseMinutes(const char* text, double& minutes);

    // A tree begins to grow at nowMs (milliseconds on any steady clock).
    void begin(double nowMs);
    // One idle step at nowMs: notes a tree that has become complete, with its
    // registry full (printing "word registry full: N words after M:SS", N
    // being words) or not ("tree complete: N words after M:SS"), and starts
    // the wind-down when its time has come.
    void step(double nowMs, bool registryFull, bool complete, int words);
    // Whether a regrow time was given.
    bool regrows() const { return mRegrowMs > 0; }

    State state() const { return mState; }
    // How far the wind-down has gone: 0 before it, 1 once the words have
    // faded completely.
    float fade() const;
    // A frame has been drawn with the current fade.
    void frameDrawn() { mFadeShown = fade(); }
    // The wind-down is over and a frame has shown the tree faded completely:
    // time to free it and grow a new one.
    bool regrowDue() const { return mState == State::WindingDown && mFadeShown >= 1.0f; }

  private:
    double mRegrowMs;
    State mState = State::Growing;
    double mGrowingSince = 0;
    double mCompleteSince = 0;
    double mWindingSince = 0;
    double mNow = 0;
    float mFadeShown = 0;
};

#endif
