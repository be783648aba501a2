#pragma once
#include <string>

#include "platform/core/Log.h"

// The ads manager's trace lines: 70 asterisks, then the step.
inline void AdsSay(const std::string& text) { bf::Log::Info(std::string(70, '*') + text); }
inline const char* TrueFalse(bool b) { return b ? "True" : "False"; }
