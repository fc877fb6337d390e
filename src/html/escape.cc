#include "html/escape.h"

void append_html_text(std::string& out, std::string_view text) {
  for (char ch : text) {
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
  for (char ch : json) {
    if (ch == '<')
      out += "\\u003c";
    else
      out += ch;
  }
}
