#include "platform/Guard.h"

#include "platform/AppInfo.h"
#include "platform/IoError.h"
#include "platform/MessageBoxes.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>

namespace tiraluk {

namespace {

// Showing a box can fail as well (out of memory); even then no exception may
// leave the guard.
template <typename Show>
void reportSafely(Show show) noexcept
{
    try {
        show();
    } catch (...) {
        std::fputs("tiraluk: an error could not be reported\n", stderr);
    }
}

void showErrorBox(const QString& text)
{
    ShowOk(MsgKind::Error, text, nullptr, ApplicationTitle());
}

// A message as a sentence: ends with a full stop.
QString sentence(const char* message)
{
    QString text = QString::fromUtf8(message);
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text;
}

}  // namespace

void ReportIoError(const IoError& error)
{
    showErrorBox(QString::fromStdString(IoErrorText(error.code())) + QLatin1Char('.'));
}

void Guarded(const std::function<void()>& handler) noexcept
{
    try {
        handler();
    } catch (const IoError& error) {
        reportSafely([&] { ReportIoError(error); });
    } catch (const std::exception& error) {
        // Not part of the game's failures: a fault of the program itself.
        reportSafely([&] { showErrorBox(sentence(error.what())); });
    } catch (...) {
        reportSafely([] { showErrorBox(QCoreApplication::translate("IoError", "Unbekannter Fehler.")); });
    }
}

}  // namespace tiraluk
