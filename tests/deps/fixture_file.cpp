/*
 * Reads a named file from the build's fixture folder in binary mode and returns all of its bytes.
 */
#include "tests/deps/fixture_file.h"

#include <fstream>
#include <iterator>

std::vector<unsigned char> ReadFixture(const std::string& name)
{
    std::ifstream in(std::string(DEPS_FIXTURE_DIR) + "/" + name, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
