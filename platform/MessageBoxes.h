// Modal message boxes of the four kinds. Texts use "\n" as a line break and
// wrap at half the primary screen's width (a word longer than that breaks
// anywhere); every box is centred on the screen. Texts are plain text, never
// markup.
//
// Object names, for tests that answer a real box through
// QApplication::activeModalWidget(): the dialog "tiralukMessageBox", its icon
// label "messageIcon", its text label "messageText" (a QLabel whose text() is
// the text as given) and the buttons "okButton", "yesButton", "noButton".
#pragma once

#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace tiraluk {

enum class MsgKind { Warning, Error, Information, Confirmation };

// The caption of a kind: "Warnung", "Fehler", "Information", "Bestätigung"
// (all texts here are German as written, and shown in the player's
// language).
QString MsgCaption(MsgKind kind);

// The boxes open application modal (nothing else of the program takes input
// meanwhile) and the call returns at once; `done` gets the answer when the
// box has closed, and the box deletes itself. Returns the box, for tests and
// for closing it with its parent.
//
// A question: buttons "&Ja" (default, Enter) and "&Nein" (Escape, also
// closing the box through its title bar); their access letters alone answer
// too. `done` gets true for Yes.
QDialog* OpenYesNo(MsgKind kind, const QString& text, QWidget* parent, std::function<void(bool yes)> done);
// A message: one "OK" button; Enter and Escape both close. An empty caption
// means the caption of the kind.
QDialog* OpenOk(MsgKind kind, const QString& text, QWidget* parent, const QString& caption, std::function<void()> done);

// The message waited for: only where no event loop runs yet (start-up) or
// where nothing else may happen until it is read (the shell's error box).
void ShowOk(MsgKind kind, const QString& text, QWidget* parent = nullptr, const QString& caption = {});

}  // namespace tiraluk
