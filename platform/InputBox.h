#pragma once

#include <QString>

class QWidget;

namespace tiraluk {

// The modal input box: caption, prompt, one edit field starting with
// `defaultText` (all selected) that takes at most `maxLength` characters and
// refuses, as typed or pasted, characters that Windows-1252 cannot hold;
// buttons "OK" (default) and "Abbrechen" (Escape); centred on the screen.
// Returns the edited text after OK, else `defaultText`.
QString InputBox(const QString& caption, const QString& prompt, const QString& defaultText,
                 int maxLength = 255, QWidget* parent = nullptr);

}  // namespace tiraluk
