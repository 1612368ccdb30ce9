/*
 * Merges what the visitor holds with what a replay holds, once a step, and records the result
 * whenever it differs from the step before. Each change is a whole state, not a difference; only
 * the text form is written as differences, which the parser adds up again. Rings are compared by
 * pointer within a run but recorded by the slot of their first word, which is what another run can
 * look up.
 */
#include "HoldRecord.h"

#include "DecimalText.h"
#include "Snake.h"
#include "Vector.h"
#include "helloApp.h"

#include <algorithm>

long HoldRecord::sOrigin = 0;
std::vector<HoldRecord::Change> HoldRecord::sRecord;
std::vector<HoldRecord::Change> HoldRecord::sPending;
HoldRecord::Change HoldRecord::sReplayed{0, false, {}};
std::vector<Snake*> HoldRecord::sLast;
bool HoldRecord::sLastCalm = false;

namespace {

// The words in the registry now.
int registered() {
    // The larger of the two counters bounds the filled slots, cut to the registry's size so that
    // no index runs past the array.
    return std::min(std::max(helloApp::wordPtr, helloApp::newWordPtr), helloApp::registrySize);
}

// The ring whose first word is in slot `slot`; null for none.
Snake* ringAt(int slot) {
    if (slot < 0 || slot >= registered()) return nullptr;
    const Word* word = helloApp::allWords[slot];
    if (word == nullptr || word->mParent == nullptr) return nullptr;
    Snake* ring = word->mParent;
    // Only a ring's first word names it: a slot whose word stands further along gives null, and
    // the replay then holds nothing for it.
    if (ring->mWords->size() == 0 || ring->mWords->elementAt(0) != word) return nullptr;
    return ring;
}

// The slot of the ring's first word; -1 when it is not registered.
int slotOf(const Snake* ring) {
    if (ring->mWords->size() == 0) return -1;
    const void* first = ring->mWords->elementAt(0);
    const int n = registered();
    for (int i = 0; i < n; i++)
        if (helloApp::allWords[i] == first) return i;
    return -1;
}

} // namespace

// The pending changes are kept, but nothing replayed is held until the first of them falls due in
// the new tree.
void HoldRecord::treeBegins(long counter) {
    sOrigin = counter;
    sRecord.clear();
    sReplayed = {0, false, {}};
    sLast.clear();
    sLastCalm = false;
}

void HoldRecord::replay(const std::vector<Change>& changes) {
    sPending = changes;
    std::stable_sort(sPending.begin(), sPending.end(),
                     [](const Change& a, const Change& b) { return a.step < b.step; });
    sReplayed = {0, false, {}};
}

void HoldRecord::step(long counter, bool& calm, std::vector<Snake*>& rings) {
    const long step = counter - sOrigin;
    // Changes already gone by are run through, not dropped: each is a whole state, so the latest
    // one due is what holds now.
    while (!sPending.empty() && sPending.front().step <= step) {
        sReplayed = sPending.front();
        sPending.erase(sPending.begin());
    }
    // The replay can only add: it never ends a calm or lets go a ring that the visitor holds.
    calm = calm || sReplayed.calm;
    for (int slot : sReplayed.rings) {
        Snake* ring = ringAt(slot);
        if (ring != nullptr && std::find(rings.begin(), rings.end(), ring) == rings.end())
            rings.push_back(ring);
    }
    // A sorted copy, so that the same rings in another order are no change, and the caller's order
    // stays as it is.
    std::vector<Snake*> now = rings;
    std::sort(now.begin(), now.end());
    if (calm == sLastCalm && now == sLast) return;
    sLast = now;
    sLastCalm = calm;
    Change change{step, calm, {}};
    for (const Snake* ring : now) {
        const int slot = slotOf(ring);
        if (slot >= 0) change.rings.push_back(slot);
    }
    // The rings came in pointer order, which can differ between runs; sorted slots make the record
    // the same.
    std::sort(change.rings.begin(), change.rings.end());
    // Two changes at one step (a tree drawn twice): the last holds.
    if (!sRecord.empty() && sRecord.back().step == step) sRecord.pop_back();
    sRecord.push_back(change);
}

// Example: step 12, calm, rings 0 and 40, then step 80, calm, rings 40 and 68, gives
// "12c.0.40-68.68_0": 80 - 12 is 68, ring 68 is added and ring 0 let go.
std::string HoldRecord::text(const std::vector<Change>& changes) {
    std::string text;
    Change was{0, false, {}};
    for (const Change& c : changes) {
        if (!text.empty()) text += '-';
        text += std::to_string(c.step - was.step);
        if (c.calm != was.calm) text += c.calm ? 'c' : 'u';
        for (int slot : c.rings)
            if (std::find(was.rings.begin(), was.rings.end(), slot) == was.rings.end())
                text += '.' + std::to_string(slot);
        if (c.rings.empty() && !was.rings.empty()) {
            text += '_'; // every ring let go
        } else {
            for (int slot : was.rings)
                if (std::find(c.rings.begin(), c.rings.end(), slot) == c.rings.end())
                    text += '_' + std::to_string(slot);
        }
        was = c;
    }
    return text;
}

bool HoldRecord::parse(const std::string& text, std::vector<Change>& changes) {
    std::vector<Change> read;
    Change now{0, false, {}};
    size_t at = 0;
    while (at < text.size()) {
        if (!read.empty() && text[at++] != '-') return false;
        const long steps = DecimalText::read(text, at, 9);
        // Each number has at most nine digits, but their sum could grow beyond that, so the
        // running step is bounded too.
        if (steps < 0 || now.step + steps > 999999999) return false;
        now.step += steps;
        if (at < text.size() && (text[at] == 'c' || text[at] == 'u')) {
            // Only a change of calm is written.
            if (now.calm == (text[at] == 'c')) return false;
            now.calm = text[at++] == 'c';
        }
        // A lone "_" is told from "_40" by what follows it. At the end of the text the comparison
        // is with an empty piece and simply fails.
        if (text.compare(at, 1, "_") == 0 && (at + 1 == text.size() || text[at + 1] == '-')) {
            // Every ring let go, of which there was one at least.
            if (now.rings.empty()) return false;
            now.rings.clear();
            at++;
        }
        while (at < text.size() && (text[at] == '.' || text[at] == '_')) {
            const bool adds = text[at] == '.';
            const long slot = DecimalText::read(text, ++at, 4);
            if (slot < 0 || slot >= helloApp::registrySize) return false;
            const bool held =
                std::find(now.rings.begin(), now.rings.end(), slot) != now.rings.end();
            // A ring added that was held, or let go that was not, or twice.
            if (held == adds) return false;
            if (adds) {
                now.rings.push_back(static_cast<int>(slot));
            } else {
                now.rings.erase(std::find(now.rings.begin(), now.rings.end(), slot));
            }
        }
        // New slots were added at the end; sorting restores the order that a change keeps its
        // rings in.
        std::sort(now.rings.begin(), now.rings.end());
        read.push_back(now);
    }
    changes = read;
    return true;
}
