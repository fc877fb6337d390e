// The files written beside the report in the same run (--json, --csv,
// --html, ...): one table of output kinds, read by the option parser, the
// --help text and the run that opens each file and makes its writer. A new
// format is one row here and its writer.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "driver/outputs.h"

struct OutputKind {
  const char* option;  // "--json": given as "--json FILE" or "--json=FILE"
  const char* label;   // "JSON": how the run summary names the file written
  const char* help;    // what the file holds, for --help (one line, after "also write ")
  // The writer of this kind into an open file, which the caller owns, named
  // `name` on the command line ("-": standard output); nullptr for a kind
  // this build cannot write (the option is then refused).
  std::unique_ptr<FileOutput> (*writer)(std::FILE* file, const std::string& name);
};

// Every kind, in the order --help lists them.
const std::vector<OutputKind>& output_kinds();
// The kind whose option is `option`, or nullptr.
const OutputKind* find_output_kind(const std::string& option);

// The folder a named output is written in, links followed: where the
// file layer puts its temporary file. A stream (standard output, a pipe, a
// device) has none: the current folder.
std::string output_folder(const std::string& name);

// One output asked for on the command line.
struct SideOutput {
  const OutputKind* kind;
  std::string name;  // "-": standard output
  // A writer made by the command itself, in place of the kind's (a writer
  // that needs more than the file: `vorbelt sweep`'s table and charts).
  std::function<std::unique_ptr<FileOutput>(std::FILE*)> make = nullptr;
};
