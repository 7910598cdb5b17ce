/*
 * Picks the candidate nearest to a mistyped word by scoring each one in half edits, case ignored:
 * twice its edit distance from the word, or PrefixScore when it starts with the word. The lowest
 * score at or under a ceiling wins. Distance stops as soon as a whole row of its table exceeds the
 * limit and returns limit + 1, so far-off candidates cost little and always score past the
 * ceiling.
 */
#include "base/NearestName.h"

#include <algorithm>
#include <vector>

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), Lower);
    return out;
}

// Edits from a to b (optimal string alignment: a swapped pair counts once),
// giving up once every path costs more than limit.
std::size_t Distance(const std::string& a, const std::string& b, std::size_t limit) {
    const std::size_t n = a.size(), m = b.size();
    // Lengths that differ by more than limit need at least that many insertions or deletions, so
    // the table is not built at all.
    if ((n > m ? n - m : m - n) > limit)
        return limit + 1;
    // Three rows of the table: previous is row i - 1, and before is row i - 2, which only the swap
    // case reads.
    std::vector<std::size_t> before(m + 1), previous(m + 1), current(m + 1);
    for (std::size_t j = 0; j <= m; ++j)
        previous[j] = j;
    for (std::size_t i = 1; i <= n; ++i) {
        current[0] = i;
        std::size_t best = current[0];
        for (std::size_t j = 1; j <= m; ++j) {
            const std::size_t substitution = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
            // A swap of neighbours costs one edit, so "form" against "from" scores 1 here instead
            // of the 2 that two substitutions would cost.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                current[j] = std::min(current[j], before[j - 2] + 1);
            best = std::min(best, current[j]);
        }
        if (best > limit)
            return limit + 1;
        before.swap(previous);
        previous.swap(current);
    }
    return previous[m];
}

}  // namespace

std::string NearestName(std::string_view word, std::span<const std::string_view> candidates) {
    const std::string lowered = Lowered(word);
    // One edit allowed per four characters, at least one: "cube" allows 1 and "Sphere Mesh" (11
    // characters) allows 2.
    const std::size_t limit = std::max<std::size_t>(1, word.size() / 4);
    // In half edits: a name the word starts ranks between one edit and two.
    constexpr std::size_t PrefixScore = 3;
    // The ceiling is never below PrefixScore, so a prefix match is still accepted when limit is 1
    // (2 * 1 = 2 < 3).
    const std::size_t most = std::max(2 * limit, PrefixScore);
    std::string_view nearest;
    std::size_t nearestScore = most + 1;
    for (const std::string_view candidate : candidates) {
        // Only an exact, case-sensitive match is skipped, so a name that differs only in case
        // scores 0 and wins.
        if (candidate == word)
            continue;
        const std::string other = Lowered(candidate);
        // A candidate past the limit scores 2 * (limit + 1), which is always above most, so it can
        // only be taken through the prefix rule below.
        std::size_t score = 2 * Distance(lowered, other, limit);
        if (score > PrefixScore && word.size() >= 3 && other.compare(0, lowered.size(), lowered) == 0)
            score = PrefixScore;
        // Strictly less, so of equal scores the earliest candidate is kept; when nothing
        // qualifies, nearest stays empty and "" is returned.
        if (score < nearestScore) {
            nearest = candidate;
            nearestScore = score;
        }
    }
    return std::string(nearest);
}
