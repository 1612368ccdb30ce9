// The words grown by hand (a double click or a double tap), each with the
// step of the tree at which it was grown and its place in the word registry,
// so that another run with the same start word and seed grows them again at
// the same steps (the page's shared address carries them). Steps count from
// the tree's beginning: the first step that offers divisions is step 0.
//
// A word grown by hand at step S was grown after the draw of that step and
// before the next idle step; a replay grows it at the beginning of that idle
// step, before the divisions are offered, so that the random numbers of its
// division and of every later one are drawn in the same order.
#ifndef HANDGROWTHS_H
#define HANDGROWTHS_H

#include <string>
#include <vector>

class Word;

class HandGrowths {
  public:
    struct Growth {
        long step; // steps since the tree began
        int word;  // the word's slot in helloApp::allWords
    };

    // A new tree begins at the step counter `counter` (the steps the run has
    // taken): the growths recorded are forgotten; those to replay count
    // their steps from here.
    static void treeBegins(long counter);
    // The word in slot `word` of the registry has been grown by hand now.
    static void grown(int word);
    // The growths to replay from now on, in place of any not yet replayed;
    // each is recorded again as it grows.
    static void replay(const std::vector<Growth>& growths);
    // Growths as text, "STEP.WORD" joined by "-" ("41.7-130.52"), and back:
    // false for a text of another form (growths untouched).
    static std::string text(const std::vector<Growth>& growths);
    static bool parse(const std::string& text, std::vector<Growth>& growths);
    // At the beginning of an idle step, the counter not yet counting it:
    // grows the words due at this step (a word that may not grow, or is not
    // there, is left as it is).
    static void due(long counter);
    // The growths of this tree, in the order made.
    static const std::vector<Growth>& record() { return sRecord; }

  private:
    static long sOrigin;
    static std::vector<Growth> sRecord;
    static std::vector<Growth> sPending;
};

#endif
