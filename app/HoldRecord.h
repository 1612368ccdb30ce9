// What held the rings of this tree for its readers, step by step (RingHold):
// whether a visitor was there, calming the picture, and which rings were
// held, each change with the step of the tree at which it came. Another run
// with the same start word, seed and growths that replays it turns its rings
// exactly as this one did (the page's shared address carries it, as it
// carries the words grown by hand, HandGrowths).
//
// A ring is named by the slot of its first word in the word registry
// (helloApp::allWords). Steps count from the tree's beginning, as the
// growths' do.
#ifndef HOLDRECORD_H
#define HOLDRECORD_H

#include <string>
#include <vector>

class Snake;

class HoldRecord {
  public:
    struct Change {
        long step;              // steps since the tree began
        bool calm;              // a visitor is there
        std::vector<int> rings; // the rings held, by their first word's slot, in order
    };

    // A new tree begins at the step counter `counter`: the record is
    // forgotten; a replay counts its steps from here.
    static void treeBegins(long counter);
    // The changes to replay from now on, in place of any not yet replayed.
    static void replay(const std::vector<Change>& changes);
    // Once a step, at the step counter `counter`: what this run's visitor
    // holds (calm, rings) becomes what holds the rings, the replay's added to
    // it; a change from the last step is recorded.
    static void step(long counter, bool& calm, std::vector<Snake*>& rings);
    // Changes as text, each as its steps after the last change (the first's
    // after the tree began), then "c" when the visitor came or "u" when they
    // went, ".SLOT" for each ring held from then on and "_SLOT" for each let
    // go, or "_" alone when every ring is let go; joined by "-"
    // ("12c.0.40-68_40-120u_"). And back: false for a text of another form
    // (changes untouched).
    static std::string text(const std::vector<Change>& changes);
    static bool parse(const std::string& text, std::vector<Change>& changes);
    // The changes of this tree, in the order made.
    static const std::vector<Change>& record() { return sRecord; }

  private:
    static long sOrigin;
    static std::vector<Change> sRecord;
    static std::vector<Change> sPending;
    static Change sReplayed;          // what the replay holds now
    static std::vector<Snake*> sLast; // what held the rings at the last step
    static bool sLastCalm;
};

#endif
