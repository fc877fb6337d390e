/*
 * Asks questions and reads reply lines, through /dev/tty when standard input is a terminal and it
 * opens, else through standard input and output.
 */
#include "driver/console.h"

#include <unistd.h>

Console::Console() {
  if (isatty(fileno(stdin))) {
    tty_ = std::fopen("/dev/tty", "r+");
    if (tty_ != nullptr) in_ = out_ = tty_;
  }
}

Console::~Console() {
  if (tty_ != nullptr) std::fclose(tty_);
}

bool Console::read_line(std::FILE* in, std::string& line) {
  line.clear();
  int c;
  bool any = false;
  while ((c = std::fgetc(in)) != EOF) {
    any = true;
    if (c == '\n') break;
    line += static_cast<char>(c);
  }
  // A CR LF ending loses its CR; an empty line still returns true.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

bool Console::ask(const char* prompt, std::string& reply) {
  std::fputs(prompt, out_);
  std::fflush(out_);
  return read_line(in_, reply);
}
