// The highscore window TForm5: the five entries of the highscore file on a
// picture background, in a small modal window made afresh at every opening.
#pragma once

#include "platform/FixedDialog.h"

class QLabel;
class QToolButton;

namespace tiraluk {

class TForm5 : public FixedDialog {
public:
    explicit TForm5(QWidget* parent = nullptr);

    // Row labels "1.".."5.", names and points; index 0 unused so that row n
    // is Label[n], n[n], p[n] as on screen.
    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* n1 = nullptr;
    QLabel* n2 = nullptr;
    QLabel* n3 = nullptr;
    QLabel* n4 = nullptr;
    QLabel* n5 = nullptr;
    QLabel* p1 = nullptr;
    QLabel* p2 = nullptr;
    QLabel* p3 = nullptr;
    QLabel* p4 = nullptr;
    QLabel* p5 = nullptr;
    QToolButton* SpeedButton1 = nullptr;

    // Row n (1..5) of the table, for code that walks the rows.
    QLabel* nameLabel(int row) const;
    QLabel* pointsLabel(int row) const;

    // Reads the highscore file of the working directory into the shared
    // table and fills the rows. May throw IoError; the constructor runs it
    // through the guard, so a failure leaves the initial texts in place.
    void FormCreate();
    void SpeedButton1Click();
};

// The menu command: a fresh window, shown modally, destroyed when closed.
void Highscoreanzeigen1Click(QWidget* parent = nullptr);

}  // namespace tiraluk
