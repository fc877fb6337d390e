#include "cli/dialogue.h"

#include <cstdio>
#include <memory>
#include <string>

#include "cli/job.h"
#include "io/card.h"
#include "platform/platform.h"

namespace {


// Where the dialogue is held. At a terminal, the terminal itself (even when
// standard output is redirected); otherwise the replies are lines of
// standard input and the prompts go to standard output, each reply written
// after its prompt so that a log shows it on a line of its own.
class Console {
 public:
  Console() {
    if (platform::stdin_is_terminal()) {
      terminal_ = std::make_unique<platform::Terminal>();
      if (terminal_->is_open()) {
        in_ = terminal_->in();
        out_ = terminal_->out();
        return;
      }
      terminal_.reset();
    }
  }
  bool at_terminal() const { return terminal_ != nullptr; }

  // Writes `prompt` without ending the line and reads one reply line.
  // Returns false at the end of the input.
  bool ask(const char* prompt, std::string& reply) {
    std::fputs(prompt, out_);
    std::fflush(out_);
    bool got = read_line(in_, reply);
    if (!at_terminal()) {
      std::fputs(reply.c_str(), out_);  // NUL-free: a name with a NUL is refused
      std::fputc('\n', out_);
      std::fflush(out_);
    }
    return got;
  }
  // The replace question: on the terminal when there is one, else on
  // standard output with the reply from standard input.
  bool confirm_replace() {
    std::fputs(" OUTPUT FILE ALREADY EXISTS.  DO YOU WISH TO DELETE IT [DEFAULT IS N]? (Y/N) \n", out_);
    std::fflush(out_);
    std::string answer;
    read_line(in_, answer);
    if (!answer.empty() && (answer[0] == 'Y' || answer[0] == 'y')) return true;
    std::fputs(" EXITING PROGRAM\n", out_);
    std::fflush(out_);
    return false;
  }

 private:
  std::unique_ptr<platform::Terminal> terminal_;
  std::FILE* in_ = stdin;
  std::FILE* out_ = stdout;
};

// A file name as typed: trailing blanks are not part of it.
std::string file_name(std::string reply) {
  while (!reply.empty() && reply.back() == ' ') reply.pop_back();
  return reply;
}

// Asks for one file name; false after printing why there is none.
bool ask_name(Console& console, const char* prompt, const char* what, std::string& name) {
  std::string reply;
  if (!console.ask(prompt, reply)) {
    std::fprintf(stderr, "vorbelt: no %s file name was given\n", what);
    return false;
  }
  if (reply.find('\0') != std::string::npos) {
    std::fprintf(stderr, "vorbelt: the %s file name \"%s\" holds a NUL byte\n", what,
                 quoted_card_text(reply).c_str());
    return false;
  }
  name = file_name(reply);
  if (name == "-") name = "./-";  // a file of that name, not a standard stream
  return true;
}

}  // namespace

bool read_line(std::FILE* in, std::string& line) {
  line.clear();
  int c;
  bool any = false;
  while ((c = std::fgetc(in)) != EOF) {
    any = true;
    if (c == '\n') break;
    line += static_cast<char>(c);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

int run_dialogue(const std::optional<std::time_t>& epoch) {
  std::string deck_name, report_name;
  DeckInput deck;
  {
    Console console;
    if (!ask_name(console, " ENTER INPUT FILE NAME:", "input", deck_name)) return 1;
    if (!ask_name(console, " ENTER OUTPUT FILE NAME:", "output", report_name)) return 1;
    if (!deck.open(deck_name)) return 1;
    std::string message = deck_is_report_message(report_name, deck);
    if (message.empty() && platform::is_directory(report_name))
      message = "vorbelt: cannot write the report \"" + file_name_text(report_name) +
                "\": it is a directory";
    if (!message.empty()) {
      std::fprintf(stderr, "%s\n", message.c_str());
      return 1;
    }
    if (platform::exists(report_name) && !console.confirm_replace()) return 0;
  }
  return run_into_report(deck, report_name, epoch, {}, {});
}
