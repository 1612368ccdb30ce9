// The tree grown to a size at once, the same way on every platform: for the
// benchmarks of the desktop program and of the web page, which measure trees
// of given sizes rather than wait for them to grow.
#ifndef TREEGROWTH_H
#define TREEGROWTH_H

// Divides words in registry order, as the end of their death phase would,
// until the registry holds at least target words (or is full); returns the
// registered words. Later calls go on from the word where the last one ended.
int growTreeTo(int target);

#endif
