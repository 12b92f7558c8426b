#include "platform/Guard.h"

#include "platform/AppInfo.h"
#include "platform/IoError.h"
#include "platform/MessageBoxes.h"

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

}  // namespace

void ReportIoError(const IoError& error)
{
    showErrorBox(QString::fromStdString(IoErrorText(error.code())) + QLatin1Char('.'));
}

void Guarded(const std::function<void()>& handler) noexcept
{
    try {
        handler();
    } catch (...) {
        // The same words as the board model's guard gives in its error box.
        reportSafely([] { showErrorBox(QString::fromStdString(CurrentErrorText())); });
    }
}

}  // namespace tiraluk
