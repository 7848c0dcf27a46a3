// How much a Windows-1251 text reads as language: Cyrillic letters judged by Russian letter pairs,
// Latin letters by English ones, so that Russian among English words, code or file names is judged
// fairly on both sides.
#pragma once

#include <string_view>

namespace tarvisk {

// The evidence, in bits, that the text is written in words rather than in random letters: each step
// from one letter (or gap) to the next adds log2 of how much likelier the language makes it than a
// uniform pick. Ordinary Russian or English gains about a bit a letter, broken text loses several,
// and a text without letters scores 0, so a table that deletes letters or turns them into
// punctuation gains nothing by it. A step into or out of a character neither language uses, or
// straight from a Cyrillic letter to a Latin one, costs kForeignStep; so do a Cyrillic capital
// right after a small letter and the step from it back to a small letter, and no step between
// Cyrillic letters costs more: a pair Russian never shows is no worse than a character it never
// uses. A Latin step (into, inside or out of a word) costs at most kLatinFloor, because identifiers
// and abbreviations are Latin too without reading as English.
double LanguageEvidence(std::string_view cp1251Text);

// True for the bytes the scorer reads as letters: Cyrillic (Windows-1251 А..я, Ё, ё) and Latin.
bool IsLetter(unsigned char byte);

constexpr double kForeignStep = -8.0;
constexpr double kLatinFloor = -3.0;

}  // namespace tarvisk
