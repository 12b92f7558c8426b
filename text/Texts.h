// The texts a player reads, as the plain C++ layers write them.
//
// German is the source language: every such text stands in the code in
// German, marked so that lupdate collects it into the catalogue (i18n/),
// and reaches the player through translate(), which asks the translator the
// front end has installed. Without one, a text is its German source, byte
// for byte: the German game and the tests of the plain layers need nothing.
//
// A text that holds a number or a name is written whole, with %1, %2, ...
// where the values go, and filled after translation, so that a language is
// free to put them where its sentence needs them.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Marks a text for the catalogue where it is written, without translating
// it (lupdate reads it as QT_TRANSLATE_NOOP): for tables of texts that are
// translated where they are shown. The context groups related texts.
#define TL_TEXT(context, source) source

namespace tiraluk {

// The source language's own name with its access letter, as the language
// menu shows it whatever the language shown; each catalogue holds its own
// language's name as its translation.
inline constexpr const char* SourceLanguageName = TL_TEXT("Language", "&Deutsch");

// Turns a German source text of a context into the player's language.
class Translator {
public:
    virtual ~Translator() = default;
    virtual std::string translate(const char* context, const char* source) const = 0;
};

// The translator every text goes through from now on; nullptr: German. The
// caller keeps it alive while it is installed. One per process, as a
// player reads one language at a time.
void SetTranslator(const Translator* translator);

// The text in the player's language (UTF-8). lupdate collects every call
// with literal arguments.
std::string translate(const char* context, const char* source);

// The text with %1 .. %9 replaced by the values, in one pass: a value that
// itself holds "%1" (a player's name) stays as it is. A marker without a
// value stays too.
std::string fill(std::string_view text, std::initializer_list<std::string_view> values);

}  // namespace tiraluk
