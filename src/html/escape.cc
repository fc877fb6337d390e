#include "html/escape.h"

namespace {

// Bytes copied as they are: printable ASCII other than the five escaped,
// line feeds and tabs, and every byte from 0x80 up.
bool plain(unsigned char c) {
  return (c >= 0x20 && c != 0x7f && c != '&' && c != '<' && c != '>' && c != '"' && c != '\'') ||
         c == '\n' || c == '\t';
}

}  // namespace

void append_html_text(std::string& out, std::string_view text) {
  out.reserve(out.size() + text.size());
  size_t k = 0;
  while (k < text.size()) {
    // A run of plain bytes in one copy (a report page is almost all of them).
    size_t run = k;
    while (run < text.size() && plain(static_cast<unsigned char>(text[run]))) ++run;
    out.append(text.data() + k, run - k);
    if (run == text.size()) break;
    k = run + 1;
    const char ch = text[run];
    unsigned char c = static_cast<unsigned char>(ch);
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      case '\n':
      case '\t': out += ch; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          // U+2400 + c (U+2421 for DEL) in UTF-8: E2 90 xx.
          unsigned code = c == 0x7f ? 0x21u : c;
          out += '\xE2';
          out += '\x90';
          out += static_cast<char>(0x80u | code);
        } else {
          out += ch;
        }
    }
  }
}

void append_script_json(std::string& out, std::string_view json) {
  out.reserve(out.size() + json.size());
  size_t k = 0;
  for (size_t lt = json.find('<'); lt != std::string_view::npos; lt = json.find('<', k)) {
    out.append(json.data() + k, lt - k);
    out += "\\u003c";
    k = lt + 1;
  }
  out.append(json.data() + k, json.size() - k);
}
