// The dialogue of the run. When standard input is a terminal, the prompts
// and the two file names use the controlling terminal itself; otherwise (a
// script, a pipe) the replies are read as lines from standard input in the
// order asked and the prompts go to standard output. The replace question
// and its reply always use standard output and standard input.
#pragma once

#include <cstdio>
#include <string>

class Console {
 public:
  Console();
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Writes `prompt` without ending the line and reads one reply line.
  // Returns false at the end of the input.
  bool ask(const char* prompt, std::string& reply);
  // Reads one line of standard input; false at its end.
  static bool read_line(std::FILE* in, std::string& line);

 private:
  std::FILE* in_ = stdin;
  std::FILE* out_ = stdout;
  std::FILE* tty_ = nullptr;
};
