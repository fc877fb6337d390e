#pragma once

#include <cstdio>
#include <ctime>
#include <optional>
#include <string>

// The run without arguments: asks for the deck and the report (and whether
// an existing report is to be replaced), then runs. Exit status 0 at the end
// of the deck or when the replacement is declined, 1 when the run is stopped.
int run_dialogue(const std::optional<std::time_t>& epoch);

// Reads one answer typed at a prompt, its line end (LF or CR LF) removed;
// false at the end of the input before any character.
bool read_line(std::FILE* in, std::string& line);
