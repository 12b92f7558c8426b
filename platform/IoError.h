// The input/output error: what every failing operation on the highscore file
// raises. Plain C++ so that the file code and its fuzzer need no Qt.
#pragma once

#include <stdexcept>
#include <string>

namespace tiraluk {

// Codes as the game reports them: 2 file not found, 3 path not found,
// 4 too many open files, 5 access denied, 100 read past end of file,
// 101 disk full; anything else is shown with its number.
class IoError : public std::runtime_error {
public:
    explicit IoError(int code);
    int code() const noexcept { return code_; }

private:
    int code_;
};

// The text of a code in the player's language, without the closing full
// stop (UTF-8).
std::string IoErrorText(int code);

// The text an error box reports for the exception being handled (call it
// inside a catch block): an input/output error's text, another
// exception's message, or "Unbekannter Fehler", always ending in a full stop.
std::string CurrentErrorText();

// Maps an errno value of a failed system call to the code above.
int IoErrorCodeFromErrno(int err);

}  // namespace tiraluk
