// The language an installation's LANGUAGE setting names, read from the
// first letters of its value: the rule the game's settings reader and the
// upgrade installer share.
#pragma once

// 0 English, 1 French, 2 German, 3 Italian, 4 Spanish, 5 Swedish. F, G and
// I name their languages, S names Spanish when P follows it and Swedish
// otherwise, and any other first letter (E among them) names English; the
// letters' case does not count. `second` is 0 for a value of one letter.
int install_language_from_letters(char first, char second);
