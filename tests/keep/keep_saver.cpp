// Writes one file of the keep folder and exits 0: what a save does, alone
// in a process, so a test can kill it at any system call.
//   keep_saver <dir> <file name> <file with the new bytes>
#include "keep/KeepFolder.h"

#include <fstream>
#include <iterator>

int main(int argc, char* argv[])
{
    if (argc != 4)
        return 2;
    std::ifstream in(argv[3], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const tiraluk::keep::KeepFolder folder(argv[1]);
    try {
        folder.write(argv[2], bytes);
    } catch (...) {
        return 1;
    }
    return 0;
}
