// Writes a benchmark deck of N problems to standard output: the three
// example problems (analysis with draping, design with draping, design with
// debonding) in turn, with varied spans, and every tenth problem an analysis
// under Cooper E80 railroad loading.
//   gen_deck EXAMPLES_DIR [N]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> read_cards(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "gen_deck: cannot read %s\n", path.c_str());
    std::exit(1);
  }
  std::vector<std::string> cards;
  for (std::string line; std::getline(in, line);) cards.push_back(line);
  return cards;
}

// Replaces columns first..first+text.size()-1 (1-based) of a card.
void put(std::string& card, int first, const std::string& text) {
  if (card.size() < static_cast<size_t>(first - 1) + text.size())
    card.resize(static_cast<size_t>(first - 1) + text.size(), ' ');
  card.replace(static_cast<size_t>(first - 1), text.size(), text);
}

std::string span_field(double span) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%6.3f", span);
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: gen_deck EXAMPLES_DIR [N]\n");
    return 2;
  }
  std::string dir = argv[1];
  long n = argc > 2 ? std::atol(argv[2]) : 2000;
  const std::vector<std::string> kinds[3] = {
      read_cards(dir + "/p1_analysis_typeIV.dat"),
      read_cards(dir + "/p2_design_drape_typeV.dat"),
      read_cards(dir + "/p3_design_debond_typeIV.dat"),
  };
  const double spans[3][4] = {{80, 85, 90, 95}, {100, 104, 108, 110}, {76, 80, 82, 85}};
  std::string out;
  for (long k = 0; k < n; ++k) {
    int kind = static_cast<int>(k % 3);
    std::vector<std::string> cards = kinds[kind];
    char number[8];
    std::snprintf(number, sizeof number, "%04ld", k % 10000);
    put(cards[0], 5, number);
    put(cards[1], 10, span_field(spans[kind][(k / 3) % 4]));
    if (k % 10 == 9) {  // railroad: class E80, one rail per beam line
      cards = kinds[0];
      put(cards[0], 5, number);
      put(cards[1], 3, "RR80");
      put(cards[1], 10, span_field(60.0));
      put(cards[1], 16, " 500 500");
    }
    for (const std::string& c : cards) out += c + '\n';
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
