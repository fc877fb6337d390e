// Writes the HTML page of a deck's run (and, when asked, its report):
//   html_page DECK PAGE.html [REPORT]
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "html/html_output.h"
#include "tools/deck_run.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: html_page DECK PAGE.html [REPORT]\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "html_page: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::ostringstream deck;
  deck << in.rdbuf();
  std::FILE* out = std::fopen(argv[2], "wb");
  if (out == nullptr) {
    std::cerr << "html_page: cannot write " << argv[2] << "\n";
    return 1;
  }
  HtmlOutput html(out, chart_json);
  DeckRunResult run = run_deck_text(deck.str(), argv[1], &html);
  bool ok = html.ok() && std::fclose(out) == 0;
  if (argc > 3) std::ofstream(argv[3], std::ios::binary) << run.report;
  return ok ? 0 : 1;
}
