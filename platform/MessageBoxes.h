// Modal message boxes of the four kinds. Texts use "\n" as a line break and
// wrap at half the primary screen's width; every box is centred on the screen.
#pragma once

#include <QString>

class QWidget;

namespace tiraluk {

enum class MsgKind { Warning, Error, Information, Confirmation };

// The caption of a kind: "Warnung", "Fehler", "Information", "Bestätigung".
QString MsgCaption(MsgKind kind);

// Buttons "&Ja" (default, Enter) and "&Nein" (Escape). True for Yes.
bool AskYesNo(MsgKind kind, const QString& text, QWidget* parent = nullptr);

// One "OK" button; Enter and Escape both close. An empty caption means the
// caption of the kind.
void ShowOk(MsgKind kind, const QString& text, QWidget* parent = nullptr, const QString& caption = {});

}  // namespace tiraluk
