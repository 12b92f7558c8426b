#include "platform/IoError.h"

#include "text/Texts.h"

#include <cerrno>
#include <exception>

namespace tiraluk {

IoError::IoError(int code) : std::runtime_error(IoErrorText(code)), code_(code)
{}

std::string IoErrorText(int code)
{
    switch (code) {
    case 2: return translate("IoError", "Datei nicht gefunden");
    case 3: return translate("IoError", "Ungültiger Dateiname");
    case 4: return translate("IoError", "Zu viele geöffnete Dateien");
    case 5: return translate("IoError", "Dateizugriff verweigert");
    case 100: return translate("IoError", "Versuch hinter dem Dateiende zu lesen");
    case 101: return translate("IoError", "Zu wenig Speicherplatz");
    default: return fill(translate("IoError", "E/A-Fehler %1"), {std::to_string(code)});
    }
}

std::string CurrentErrorText()
{
    try {
        throw;
    } catch (const IoError& error) {
        return IoErrorText(error.code()) + ".";
    } catch (const std::exception& error) {
        // Not part of the game's failures: a fault of the program itself.
        std::string text = error.what();
        if (text.empty() || text.back() != '.')
            text += '.';
        return text;
    } catch (...) {
        return translate("IoError", "Unbekannter Fehler.");
    }
}

int IoErrorCodeFromErrno(int err)
{
    switch (err) {
    case ENOENT: return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY: return 5;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return 101;
    default:
        // Other errno values are shown by number; keep them apart from the
        // game's own codes so that, say, EIO (5) never reads as access denied.
        switch (err) {
        case 2:
        case 3:
        case 4:
        case 5:
        case 100:
        case 101: return 1000 + err;
        default: return err;
        }
    }
}

}  // namespace tiraluk
