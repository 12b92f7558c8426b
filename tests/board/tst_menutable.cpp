// The menu table as each front end shows it, and the window title: which
// items each menu holds where, that the rows form a tree, that no menu
// holds one access letter twice or a separator out of place, and how the
// title's parts join.
#include "board/MenuTable.h"
#include "board/WindowTitle.h"
#include "platform/Version.h"

#include <QTest>

#include <map>
#include <set>
#include <string>

using namespace tiraluk;

// Reads the rows of MenuEntriesFor() in two ways and checks WindowTitle() besides. menus() reduces
// one menu of one front end to a list of strings through shown() and compares it with a
// written-out list, while wellFormed() walks the raw rows and checks rules that hold whatever the
// captions say, with accessLetter() finding the marked letters. The declaration here lets a
// FrontEnd travel as a test data column; MenuCommand has none, so the menu columns carry an int
// that menus() casts back.
Q_DECLARE_METATYPE(tiraluk::FrontEnd)

namespace {

// A menu's rows in one front end: captions, "-" for a separator, "*" for
// the languages.
QStringList shown(FrontEnd end, MenuCommand menu)
{
    QStringList out;
    for (const MenuEntry& row : MenuEntriesFor(end)) {
        // Rows of other menus are skipped and the rest keep their table order, so the comparison
        // in menus() also catches items that swapped places.
        if (row.menu != menu)
            continue;
        // The kind is asked first, so a separator gives "-" whatever its command or caption holds.
        out << (row.kind == MenuKind::Separator        ? QStringLiteral("-")
                : row.command == MenuCommand::Language ? QStringLiteral("*")
                                                       : QString::fromUtf8(row.caption));
    }
    return out;
}

// The letter after the first single '&', lower case (the captions mark
// ASCII letters and umlauts only).
QString accessLetter(const char* caption)
{
    // Decoding before the search makes an umlaut one character: "&Übungsspiel" gives "ü", where
    // single bytes would give half a letter.
    const QString text = QString::fromUtf8(caption);
    const qsizetype at = text.indexOf(QLatin1Char('&'));
    // No '&', or one at the very end, gives an empty string, which wellFormed() reports. In
    // "Rüc&kblick" the mark is at 3, so the letter is the one at 4, "k".
    return at < 0 || at + 1 >= text.size() ? QString() : text.mid(at + 1, 1).toLower();
}

}  // namespace

class TestMenuTable : public QObject {
    Q_OBJECT

private slots:
    void menus_data()
    {
        QTest::addColumn<FrontEnd>("end");
        QTest::addColumn<int>("menu");
        QTest::addColumn<QStringList>("items");
        // The list ends in a separator because both front ends append at least one item to it
        // further down.
        const QStringList gameTop{"&Neu",
                                  "Spiel &wählen ...",
                                  "&Tagesspiel",
                                  "&Übungsspiel",
                                  "&Einführung",
                                  "Ti&pp",
                                  "&Highscore anzeigen",
                                  "&Statistik ...",
                                  "Neues &Rätsel",
                                  "Rüc&kblick",
                                  "-",
                                  "Rück&gängig",
                                  "Wiederh&olen",
                                  "-"};
        const QStringList levels{"&Leicht (3 Kreise voll)", "&Mittel (2 Kreise voll)", "&Schwer (1 Kreis voll)"};
        // Ends without a separator since the page shows just these rows; the desktop's addition
        // brings its own.
        const QStringList options{"Schwierigkeits&grad", "-", "&Soundeffekte", "-", "&Farbsymbole",
                                  "&Animationen",        "-", "S&prache"};
        const QStringList help{"&Hilfe", "-", "&Programminfo"};
        // These five menus must be the same in both front ends. The prefix keeps the row names
        // apart, as in "desktop bar" and "page bar".
        for (const FrontEnd end : {FrontEnd::Desktop, FrontEnd::Page}) {
            const char* where = end == FrontEnd::Desktop ? "desktop" : "page";
            // MenuCommand::None is the parent of the top-level entries, so asking for its rows
            // gives the menu bar.
            QTest::addRow("%s bar", where)
                << end << int(MenuCommand::None) << QStringList{"&Spiel", "&Optionen", "&Hilfe"};
            QTest::addRow("%s level", where) << end << int(MenuCommand::LevelMenu) << levels;
            QTest::addRow("%s animations", where)
                << end << int(MenuCommand::AnimationMenu) << QStringList{"&Normal", "&Schnell", "&Aus"};
            QTest::addRow("%s language", where) << end << int(MenuCommand::LanguageMenu) << QStringList{"*"};
            QTest::addRow("%s help", where) << end << int(MenuCommand::HelpMenu) << help;
        }
        // The page's table lives in the browser and goes to and from files;
        // the desktop's full screen is an item, the page's a button.
        QTest::newRow("desktop game") << FrontEnd::Desktop << int(MenuCommand::GameMenu)
                                      << gameTop + QStringList{"&Beenden"};
        QTest::newRow("page game") << FrontEnd::Page << int(MenuCommand::GameMenu)
                                   << gameTop + QStringList{"Highscore e&xportieren …", "Highscore &importieren …", "-",
                                                            "&Beenden"};
        QTest::newRow("desktop options") << FrontEnd::Desktop << int(MenuCommand::OptionsMenu)
                                         << options + QStringList{"-", "&Vollbild"};
        QTest::newRow("page options") << FrontEnd::Page << int(MenuCommand::OptionsMenu) << options;
    }
    void menus()
    {
        QFETCH(FrontEnd, end);
        QFETCH(int, menu);
        QFETCH(QStringList, items);
        QCOMPARE(shown(end, static_cast<MenuCommand>(menu)), items);
    }

    // Each row lies in a menu listed before it, in both front ends; a
    // separator stands between two items; no menu marks a letter twice.
    void wellFormed_data()
    {
        QTest::addColumn<FrontEnd>("end");
        QTest::newRow("desktop") << FrontEnd::Desktop;
        QTest::newRow("page") << FrontEnd::Page;
    }
    void wellFormed()
    {
        QFETCH(FrontEnd, end);
        // The copy has to outlive the loops below, because byMenu keeps pointers into this vector.
        const std::vector<MenuEntry> rows = MenuEntriesFor(end);
        // The bar is the root and has no row of its own, so it is known from the start.
        std::set<MenuCommand> menusSoFar{MenuCommand::None};
        std::map<MenuCommand, std::vector<const MenuEntry*>> byMenu;
        for (const MenuEntry& row : rows) {
            QVERIFY2(menusSoFar.count(row.menu), row.caption);
            // A submenu is added only after its own parent was found, so it can't lie in itself,
            // and a second row opening the same menu fails the insert. Together this gives each
            // submenu exactly one parent and rules out cycles.
            if (row.kind == MenuKind::Submenu)
                QVERIFY(menusSoFar.insert(row.command).second);
            byMenu[row.menu].push_back(&row);
        }
        for (const auto& [menu, items] : byMenu) {
            // A fresh set for each menu: "h" may mark "&Hilfe" on the bar and again inside the
            // help menu.
            QSet<QString> letters;
            for (std::size_t i = 0; i < items.size(); ++i) {
                const MenuEntry& row = *items[i];
                if (row.kind == MenuKind::Separator) {
                    // Not first and not last; this also keeps items[i + 1] in range on the next
                    // line.
                    QVERIFY(i > 0 && i + 1 < items.size());
                    // Looking ahead is enough, as the first of two neighbouring separators already
                    // fails.
                    QVERIFY(items[i + 1]->kind != MenuKind::Separator);
                    continue;
                }
                // The language row is exempt from the letter rules, just as shown() replaces its
                // caption with "*".
                if (row.command == MenuCommand::Language)
                    continue;
                const QString letter = accessLetter(row.caption);
                QVERIFY2(!letter.isEmpty(), row.caption);
                // Letters arrive in lower case, so "&S" and "&s" in one menu would clash.
                QVERIFY2(!letters.contains(letter), row.caption);
                letters.insert(letter);
            }
        }
    }

    void title_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("chance");
        QTest::addColumn<bool>("withProgram");
        QTest::addColumn<QString>("title");
        // The version comes in through the macro, so a new version number needs no change to the
        // expected titles.
        const QString program = QStringLiteral("Tiraluk V" TIRALUK_VERSION);
        QTest::newRow("no game") << ""
                                 << "" << true << program;
        // With every part left out the title is empty, without a stray " - ".
        QTest::newRow("no game, line") << ""
                                       << "" << false << "";
        QTest::newRow("numbered") << "Spiel 77"
                                  << "" << true << program + " - Spiel 77";
        QTest::newRow("replayed day") << "Tagesspiel 2026-12-15 (Wiederholung)"
                                      << "" << true << program + " - Tagesspiel 2026-12-15 (Wiederholung)";
        // All three parts are present, which makes two joints; the row after it drops the program
        // and must not begin with " - ".
        QTest::newRow("practice") << "Übung"
                                  << "Chance 40 %" << true << program + " - Übung - Chance 40 %";
        QTest::newRow("practice, line") << "Übung"
                                        << "Chance 40 %" << false << "Übung - Chance 40 %";
        QTest::newRow("numbered, line") << "Spiel 77"
                                        << "" << false << "Spiel 77";
    }
    void title()
    {
        QFETCH(QString, game);
        QFETCH(QString, chance);
        QFETCH(bool, withProgram);
        QFETCH(QString, title);
        // Both conversions use UTF-8, so the umlaut in "Übung" survives the way there and back.
        QCOMPARE(QString::fromStdString(WindowTitle(game.toStdString(), chance.toStdString(), withProgram)), title);
    }
};

// Creates no application object: the slots only read the table and compare strings. A test that
// needs an event loop would need another main macro.
QTEST_APPLESS_MAIN(TestMenuTable)
#include "tst_menutable.moc"
