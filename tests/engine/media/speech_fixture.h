#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The bytes of a file under tests/fixtures/speech/ (made by tools/make-speech-fixtures).
std::vector<uint8_t> read_speech_fixture(const std::string& name);
