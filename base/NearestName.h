#pragma once
// "Did you mean": the known name a mistyped one most likely stands for, for
// messages about an unknown class, slot or key.
//
// A candidate is near when it differs only in case, when it is a few edits
// away (insertions, deletions, substitutions and swaps of neighbours, case
// ignored; at most one edit per four characters of the word, and at least
// one), or when it starts with the word (a word of three or more characters:
// "Sphere" for "Sphere Mesh"), which ranks after one edit and before two.
// The nearest wins; of equals, the first.
//
// What this does NOT do: know anything of the names' meaning, or suggest the
// word itself.

#include <span>
#include <string>
#include <string_view>

// The nearest candidate, or "" when none is near.
std::string NearestName(std::string_view word, std::span<const std::string_view> candidates);
