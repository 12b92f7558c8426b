// The player's language on the desktop. German is the source and needs
// nothing; every other language is a catalogue compiled by lrelease into a
// .qm file and embedded as :/i18n/tiraluk_<code>.qm (i18n/CMakeLists.txt).
// One language at a time: Qt's translator for the Qt front end's tr()
// family, and the same catalogue for the plain layers' translate()
// (text/Texts.h). Qt tells every widget of a change by a LanguageChange
// event.
#pragma once

#include <QString>
#include <QStringList>

namespace tiraluk {

// "de" first, then the language of each embedded catalogue, by code.
QStringList AvailableLanguages();

// A language as its own speakers name it, with its access letter for the
// language menu ("&Deutsch", "&English"): its catalogue's word for the
// source's own name. Empty for a language without a catalogue.
QString LanguageMenuName(const QString& code);

// The language the environment asks for (text/Language.h), among those
// available.
QString LanguageFromEnvironment();

// Makes `code` the player's language from now on; a code without a
// catalogue means German.
void UseLanguage(const QString& code);
QString CurrentLanguage();

// The file of that name for a language: the name itself for German,
// "<stem>_<code>.<suffix>" for another ("Tiraluk.hlp" -> "Tiraluk_en.hlp").
QString LocalizedFileName(const QString& name, const QString& code);

}  // namespace tiraluk
