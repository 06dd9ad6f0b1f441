/*
 * Reads a named speech fixture whole as bytes from tests/fixtures/speech under KESTRIN_SOURCE_DIR,
 * or under the working directory when that is unset, throwing std::runtime_error when the file
 * cannot be opened.
 */
#include "tests/engine/media/speech_fixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

std::vector<uint8_t> read_speech_fixture(const std::string& name)
{
    const char* source_dir = std::getenv("KESTRIN_SOURCE_DIR");
    const std::string path = std::string(source_dir ? source_dir : ".") + "/tests/fixtures/speech/" + name;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("missing fixture " + path);
    }
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
