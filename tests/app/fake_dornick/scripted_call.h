// Inside the scripted library: journals a call and answers as the test
// scripted it, or with otherwise.
#pragma once

#include <string>

long ScriptedCall(const char* function, const std::string& args, long otherwise);
