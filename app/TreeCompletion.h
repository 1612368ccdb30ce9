// Whether the tree of rings can still grow. It is complete when no registered
// word can ever divide again and no division is under way: either the chance
// figure has fallen so low that no draw of the random generator can pass it
// (the figure only falls as the registry fills), or every registered word
// fails one of the other tests of a division for good (it has a child, it is
// too deep, or its text has divided). The decision is exact, made from the
// same tests that Word::maybeDivide makes, so a tree that can still grow is
// never called complete. A full registry is a matter of its own (TreeCycle).
#ifndef TREECOMPLETION_H
#define TREECOMPLETION_H

class TreeCompletion {
  public:
    // A new tree begins with the registry filled from index 0.
    void begin();
    // Whether the tree of the registry (helloApp::allWords up to wordPtr,
    // under the current chance figure) is complete. Call it after the idle
    // step's offers, with a registry that is not full; once true, true until
    // the next begin().
    bool complete();

  private:
    bool mComplete = false;
    // Registry entries below this index can never divide again: a word that
    // fails a test of a division for good is passed over once.
    int mSettled = 0;

    bool everyWordSettled();
    static bool divisionUnderWay();
};

#endif
