#pragma once

#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace tiraluk {

// The modal input box: caption, prompt, one edit field starting with
// `defaultText` (all selected) that takes at most `maxLength` characters and
// refuses, as typed or pasted, characters that Windows-1252 cannot hold and
// control characters; buttons "OK" (default) and "Abbrechen" (Escape);
// centred on the screen. It opens application modal and the call returns
// at once; `done` gets the edited text after OK, else `defaultText`, once the
// box has closed. The box deletes itself.
//
// Object names, for tests that answer the real box through
// QApplication::activeModalWidget(): the dialog "tiralukInputBox", the prompt
// label "inputPrompt", the QLineEdit "inputEdit" and the buttons "okButton"
// and "cancelButton".
QDialog* OpenInputBox(const QString& caption, const QString& prompt, const QString& defaultText, int maxLength,
                      QWidget* parent, std::function<void(const QString& text)> done);

}  // namespace tiraluk
