#pragma once

#include <QString>

class QWidget;

namespace tiraluk {

// The modal input box: caption, prompt, one edit field starting with
// `defaultText` (all selected) that takes at most `maxLength` characters and
// refuses, as typed or pasted, characters that Windows-1252 cannot hold and
// control characters; buttons "OK" (default) and "Abbrechen" (Escape);
// centred on the screen. Returns the edited text after OK, else `defaultText`.
//
// Object names, for tests that answer the real box through
// QApplication::activeModalWidget(): the dialog "tiralukInputBox", the prompt
// label "inputPrompt", the QLineEdit "inputEdit" and the buttons "okButton"
// and "cancelButton".
QString InputBox(const QString& caption, const QString& prompt, const QString& defaultText, int maxLength = 255,
                 QWidget* parent = nullptr);

}  // namespace tiraluk
